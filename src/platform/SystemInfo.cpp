/*
 * Reports facts about the running process and its mounts, using POSIX calls, Linux statx and the
 * udev label links. The processor count comes from the scheduler's affinity mask. The home folder
 * comes from the user database. Mount roots are found from statx attributes or by comparing device
 * numbers with the parent folder. A volume label is found by locating the mount's source device in
 * /proc/self/mountinfo and matching it against the canonical targets of the links in
 * /dev/disk/by-label.
 */
#include "SystemInfo.h"

#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <pwd.h>
#include <sched.h>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace quillmore::platform {

int activeProcessorCount()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    // The affinity mask covers only the CPUs this process may use. When that call fails or yields
    // zero, the count falls back to hardware_concurrency, and then to 1, because that function may
    // report 0.
    if (sched_getaffinity(0, sizeof(set), &set) == 0) {
        const int count = CPU_COUNT(&set);
        if (count > 0)
            return count;
    }
    const unsigned hardware = std::thread::hardware_concurrency();
    return hardware > 0 ? static_cast<int>(hardware) : 1;
}

std::optional<std::string> userDatabaseHomeFolder()
{
    // getpwuid_r needs caller-owned storage for the entry's strings. When 16384 bytes are too few,
    // the call fails and the result is nullopt; the call is not retried with a larger buffer.
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* result = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &result) != 0 || !result)
        return std::nullopt;
    // A null or empty pw_dir counts as no home folder, so callers never receive an empty string.
    if (!result->pw_dir || !*result->pw_dir)
        return std::nullopt;
    return std::string(result->pw_dir);
}

void raiseOpenFileLimit()
{
    rlimit limit{};
    // Only the soft limit moves, and only when it is below the hard limit. A failing setrlimit is
    // ignored, and the old limit stays.
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
}

bool isMountRoot(const std::string& path)
{
    struct statx info{};
    // AT_NO_AUTOMOUNT keeps the probe from triggering an automount, and AT_SYMLINK_NOFOLLOW makes
    // a symlink describe itself rather than its target.
    if (statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, STATX_TYPE, &info) != 0)
        return false;
    // When the kernel reports the mount-root attribute, that answer is final. Otherwise the code
    // compares device numbers: a folder whose device differs from its parent's starts a new mount.
    if (info.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT)
        return info.stx_attributes & STATX_ATTR_MOUNT_ROOT;
    // "/" has no parent to compare with, so it always counts as a root here.
    if (path == "/")
        return true;
    struct statx parent{};
    const std::string parentPath = std::filesystem::path(path).parent_path().string();
    if (statx(AT_FDCWD, parentPath.c_str(), AT_NO_AUTOMOUNT, STATX_TYPE, &parent) != 0)
        return false;
    return parent.stx_dev_major != info.stx_dev_major || parent.stx_dev_minor != info.stx_dev_minor;
}

namespace {

// Undoes the octal escapes ("\040" for a space) of /proc/self/mountinfo fields.
std::string unescapeMountField(const std::string& field)
{
    std::string out;
    for (size_t i = 0; i < field.size(); ++i) {
        // Only a backslash followed by three octal digits is decoded. For example, "my\040disk"
        // becomes "my disk". Any other backslash is copied unchanged.
        if (field[i] == '\\' && i + 3 < field.size()) {
            const std::string digits = field.substr(i + 1, 3);
            if (digits.size() == 3 && digits.find_first_not_of("01234567") == std::string::npos) {
                out.push_back(static_cast<char>(std::strtol(digits.c_str(), nullptr, 8)));
                i += 3;
                continue;
            }
        }
        out.push_back(field[i]);
    }
    return out;
}

// The source device of the file system mounted at `mountPath` (the last mount there wins).
std::optional<std::string> mountSource(const std::string& mountPath)
{
    std::ifstream in("/proc/self/mountinfo");
    std::string line;
    std::optional<std::string> source;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string id, parent, device, root, mountPoint;
        // The first five whitespace-separated fields are the mount id, parent id, device, root
        // within the file system and mount point. Only the mount point is compared.
        fields >> id >> parent >> device >> root >> mountPoint;
        if (unescapeMountField(mountPoint) != mountPath)
            continue;
        std::string field;
        // Optional fields vary in number, so the loop skips to the "-" separator; the file system
        // type and the mount source follow it.
        while (fields >> field && field != "-") {
        }
        std::string type, mountSourceField;
        fields >> type >> mountSourceField;
        // There is no break, so a later line for the same mount point overwrites an earlier one
        // and the topmost mount decides.
        source = unescapeMountField(mountSourceField);
    }
    return source;
}

} // namespace

std::optional<std::string> volumeLabel(const std::string& mountPath)
{
    const std::optional<std::string> source = mountSource(mountPath);
    // Only sources that are absolute paths, such as device nodes, can match a by-label link.
    // Pseudo sources like "tmpfs" end the search here.
    if (!source || source->empty() || (*source)[0] != '/')
        return std::nullopt;
    std::error_code error;
    const auto device = std::filesystem::canonical(*source, error);
    if (error)
        return std::nullopt;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/disk/by-label", error)) {
        std::error_code linkError;
        // Each label link is resolved to its device node and compared with the canonical source.
        // Links that fail to resolve are skipped.
        if (std::filesystem::canonical(entry.path(), linkError) == device && !linkError) {
            // udev escapes unusual bytes in label links as \xNN.
            std::string name = entry.path().filename().string();
            std::string label;
            for (size_t i = 0; i < name.size(); ++i) {
                if (name[i] == '\\' && i + 3 < name.size() && name[i + 1] == 'x') {
                    // Takes the two hex digits after "\x" and skips the escape's four bytes; for
                    // example, "my\x20disk" gives "my disk".
                    label.push_back(static_cast<char>(std::strtol(name.substr(i + 2, 2).c_str(), nullptr, 16)));
                    i += 3;
                } else {
                    label.push_back(name[i]);
                }
            }
            if (!label.empty())
                return label;
        }
    }
    return std::nullopt;
}

} // namespace quillmore::platform
