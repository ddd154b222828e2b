/*
 * Reads the kernel's mount table and decides which mounts to show and how full they are.
 * parseMountInfo turns mountinfo text into entries and keeps only the last mount on each point;
 * isHiddenMount filters out system, bind and internal mounts; isRemovableBlockDevice inspects a
 * device's sysfs folder. CapacityProbe asks its query on one detached thread per mount and waits
 * until a deadline, so a query that blocks delays the caller no longer than the timeout.
 */
#include "MountTable.h"

#include "FileNode.h"

#include <climits>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <sys/statvfs.h>
#include <thread>
#include <unordered_set>
#include <vector>

namespace quillmore::mounts {

namespace {

// Undoes the octal escapes of mountinfo fields ("\040" for a space, "\134" for a backslash).
std::string unescapeField(std::string_view field)
{
    std::string out;
    out.reserve(field.size());
    for (size_t i = 0; i < field.size(); ++i) {
        // Needs three characters after the backslash. A backslash near the end, or one followed by
        // non-octal characters, is copied as it is. "\040" gives 0*64 + 4*8 + 0 = 32.
        if (field[i] == '\\' && i + 3 < field.size()) {
            const std::string_view digits = field.substr(i + 1, 3);
            if (digits.size() == 3 && digits.find_first_not_of("01234567") == std::string::npos) {
                out.push_back(
                    char(((digits[0] - '0') << 6) | ((digits[1] - '0') << 3) | (digits[2] - '0')));
                i += 3;
                continue;
            }
        }
        out.push_back(field[i]);
    }
    return out;
}

bool isUnder(std::string_view path, std::string_view folder)
{
    return path == folder || liesInside(path, folder);
}

std::string readFirstLine(const std::filesystem::path& file)
{
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

bool isRemovableBlockDevice(const std::string& deviceName, const std::string& sysClassBlock,
                            int depth)
{
    namespace fs = std::filesystem;
    std::error_code error;
    // Resolves the class entry's link to the device's own folder, whose path shows the bus it sits
    // on.
    const fs::path device = fs::canonical(fs::path(sysClassBlock) / deviceName, error);
    if (error)
        return false;
    const bool isPartition = fs::exists(device / "partition", error);
    const fs::path disk = isPartition ? device.parent_path() : device;
    if (disk.string().find("/usb") != std::string::npos)
        return true;
    if (readFirstLine(disk / "removable") == "1")
        return true;
    // An MMC disk is an SD card unless the card says it is soldered-on eMMC.
    if (disk.filename().string().starts_with("mmcblk"))
        return readFirstLine(disk / "device" / "type") != "MMC";
    // A device built on others lists them under slaves, and one removable lower device makes the
    // whole stack count as removable. The recursion stops at depth 8.
    if (depth < 8) {
        for (const fs::directory_entry& lower : fs::directory_iterator(disk / "slaves", error)) {
            if (isRemovableBlockDevice(lower.path().filename().string(), sysClassBlock, depth + 1))
                return true;
        }
    }
    return false;
}

} // namespace

QList<MountEntry> parseMountInfo(const std::string& text)
{
    QList<MountEntry> entries;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string id, parent, deviceNumber, root, mountPoint, options;
        // The fields come in order: id, parent id, major:minor, root within the filesystem, mount
        // point and options. Optional fields follow up to a lone "-", then the type and the
        // source.
        if (!(fields >> id >> parent >> deviceNumber >> root >> mountPoint >> options))
            continue;
        std::string field;
        while (fields >> field && field != "-") {
        }
        std::string type, source;
        // A line with no "-" separator, or with no type and source after it, is dropped.
        if (field != "-" || !(fields >> type >> source))
            continue;
        MountEntry entry;
        entry.mountPath = unescapeField(mountPoint);
        entry.device = unescapeField(source);
        entry.fsType = unescapeField(type);
        entry.subvolume = unescapeField(root);
        // A later mount on the same point covers the earlier one.
        for (qsizetype i = 0; i < entries.size(); ++i) {
            if (entries[i].mountPath == entry.mountPath) {
                // The covered entry is removed and the new one appended, so the list follows the
                // order of the last mounts.
                entries.removeAt(i);
                break;
            }
        }
        entries.append(std::move(entry));
    }
    return entries;
}

bool isHiddenMount(const MountEntry& mount)
{
    static const std::unordered_set<std::string> systemTypes{
        "tmpfs",       "devtmpfs",  "overlay",  "squashfs",        "autofs",
        "proc",        "sysfs",     "cgroup",   "cgroup2",         "devpts",
        "mqueue",      "debugfs",   "tracefs",  "securityfs",      "pstore",
        "bpf",         "fusectl",   "configfs", "fuse.gvfsd-fuse", "fuse.portal",
        "binfmt_misc", "hugetlbfs", "efivarfs", "rpc_pipefs",      "nsfs",
        "ramfs",       "selinuxfs", "nfsd",     "fuse.lxcfs",      "rootfs",
    };
    if (systemTypes.contains(mount.fsType))
        return true;
    // btrfs reports its subvolumes here; everywhere else a root other than "/" is a bind mount.
    if (!mount.subvolume.empty() && mount.subvolume != "/" && mount.fsType != "btrfs")
        return true;
    const std::string path = normalizedPath(mount.mountPath);
    if (isUnder(path, "/boot") || isUnder(path, "/efi") || isUnder(path, "/snap") ||
        isUnder(path, "/var/lib/docker") || isUnder(path, "/var/lib/snapd"))
        return true;
    // isUnder also matches the folder itself, so /run is hidden while /run/media and everything
    // below it stay.
    if (isUnder(path, "/run") && !isUnder(path, "/run/media"))
        return true;
    // Any path component that starts with a dot hides the mount, for example "/home/a/.cache/x".
    return path.find("/.") != std::string::npos;
}

bool isRemovableBlockDevice(const std::string& deviceName, const std::string& sysClassBlock)
{
    return isRemovableBlockDevice(deviceName, sysClassBlock, 0);
}

// Held by shared_ptr, so detached query threads keep the query, the mutex and the in-flight set
// alive after the probe is gone.
struct CapacityProbe::State
{
    Query query;
    std::mutex mutex;
    std::condition_variable answered;
    std::set<std::string> inFlight; // mount points whose query has not returned yet
};

CapacityProbe::CapacityProbe(Query query) : m_state(std::make_shared<State>())
{
    m_state->query = std::move(query);
}

void CapacityProbe::fill(QList<MountEntry>& entries, std::chrono::milliseconds timeout) const
{
    // Shared with the query threads, which may outlive this call.
    struct Batch
    {
        std::vector<std::optional<Capacity>> results;
        size_t pending = 0;
    };
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    auto batch = std::make_shared<Batch>();
    batch->results.reserve(size_t(entries.size()));
    // Marks entries that get no answer: mounts still in flight from an earlier call, and mounts
    // whose thread could not start.
    constexpr size_t noSlot = size_t(-1);
    std::vector<size_t> slotOfEntry(size_t(entries.size()), noSlot);
    std::map<std::string, size_t> slotOfPath;

    // Held while the threads start, so none of them can touch the batch or the in-flight set until
    // wait_until releases the mutex.
    std::unique_lock lock(m_state->mutex);
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const std::string& path = entries[i].mountPath;
        // Duplicate mount points in `entries` share one slot and one query.
        if (auto known = slotOfPath.find(path); known != slotOfPath.end()) {
            slotOfEntry[size_t(i)] = known->second;
            continue;
        }
        // A query from an earlier fill that has not returned is not repeated, so a mount whose
        // query hangs ties up at most one thread. The entry keeps its old sizes.
        if (m_state->inFlight.contains(path))
            continue;
        const size_t slot = batch->results.size();
        batch->results.emplace_back();
        slotOfPath.emplace(path, slot);
        m_state->inFlight.insert(path);
        ++batch->pending;
        try {
            std::thread([state = m_state, batch, slot, path] {
                std::optional<Capacity> capacity = state->query(path);
                const std::lock_guard guard(state->mutex);
                batch->results[slot] = capacity;
                --batch->pending;
                state->inFlight.erase(path);
                state->answered.notify_all();
            }).detach();
            slotOfEntry[size_t(i)] = slot;
        } catch (const std::system_error&) {
            // No thread to spare: the mount counts as not answering.
            m_state->inFlight.erase(path);
            --batch->pending;
        }
    }
    // Waits until every query has answered or the deadline has passed. Late threads still write
    // into the batch, which their copy of the shared_ptr keeps alive, and then clear their
    // in-flight mark.
    m_state->answered.wait_until(lock, deadline, [&] { return batch->pending == 0; });
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const size_t slot = slotOfEntry[size_t(i)];
        // An entry without a slot or without an answer keeps the total and available values it
        // already had.
        if (slot == noSlot || !batch->results[slot])
            continue;
        entries[i].total = batch->results[slot]->total;
        entries[i].available = batch->results[slot]->available;
    }
}

std::optional<Capacity> CapacityProbe::statvfsCapacity(const std::string& mountPath)
{
    struct statvfs info
    {
    };
    if (statvfs(mountPath.c_str(), &info) != 0)
        return std::nullopt;
    // f_frsize is the unit of the block counts; when it is zero, f_bsize is used instead.
    const unsigned long long unit = info.f_frsize ? info.f_frsize : info.f_bsize;
    const auto bytes = [unit](unsigned long long blocks) {
        unsigned long long product = 0;
        // Saturates: a product that overflows 64 bits or exceeds LLONG_MAX becomes LLONG_MAX,
        // rather than wrapping or turning negative in qint64.
        if (__builtin_mul_overflow(blocks, unit, &product) || product > LLONG_MAX)
            return qint64(LLONG_MAX);
        return qint64(product);
    };
    // f_bavail counts only the blocks available to unprivileged users.
    return Capacity{bytes(info.f_blocks), bytes(info.f_bavail)};
}

} // namespace quillmore::mounts
