/*
 * Builds throwaway on-disk trees for scanning tests: a uniquely named folder under TMPDIR or /tmp,
 * filled by writeFile and makeFolder and removed with everything in it on destruction, through
 * descriptor-relative calls. The lookups at the end pick an unprivileged user and group by name.
 */
#include "TempTree.h"

#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace quillmore::test {

TempTree::TempTree()
{
    const char* base = std::getenv("TMPDIR");
    // An unset or empty TMPDIR falls back to /tmp; mkdtemp rewrites the X characters in place,
    // hence the writable copy.
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/quillmore-test-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!mkdtemp(buffer.data()))
        throw std::runtime_error("mkdtemp failed");
    m_path = buffer.data();
    // mkdtemp creates the folder with mode 0700; 0755 lets other users traverse it.
    chmod(m_path.c_str(), 0755);
}

TempTree::~TempTree()
{
    removeTree(m_path);
}

int64_t TempTree::writeFile(const std::string& relative, size_t bytes) const
{
    const std::string full = m_path + "/" + relative;
    const int fd = open(full.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        throw std::runtime_error("cannot create " + full);
    // Chunks are at most 1 MiB: 5000 bytes is one write, 3 MiB is three writes, and 0 bytes makes
    // an empty file.
    std::string chunk(std::min<size_t>(bytes, 1 << 20), 'q');
    for (size_t left = bytes; left > 0;) {
        const size_t n = std::min(left, chunk.size());
        if (write(fd, chunk.data(), n) != static_cast<ssize_t>(n))
            throw std::runtime_error("cannot write " + full);
        left -= n;
    }
    fsync(fd); // so that the allocated size is final
    close(fd);
    return allocatedSize(full);
}

void TempTree::makeFolder(const std::string& relative) const
{
    const std::string full = m_path + "/" + relative;
    if (mkdir(full.c_str(), 0755) != 0 && errno != EEXIST)
        throw std::runtime_error("cannot make " + full);
}

int64_t allocatedSize(const std::string& path)
{
    struct stat info;
    if (lstat(path.c_str(), &info) != 0)
        throw std::runtime_error("cannot stat " + path);
    // st_blocks counts 512-byte units, so 8 blocks report 4096; lstat measures a link itself, not
    // its target.
    return static_cast<int64_t>(info.st_blocks) * 512;
}

namespace {

void removeEntries(int folder)
{
    // closedir closes the descriptor that fdopendir took over, so a duplicate keeps the caller's
    // descriptor open for the unlinkat calls.
    DIR* stream = fdopendir(dup(folder));
    if (!stream)
        return;
    // Names are collected before anything is removed, so deleting never disturbs the reading.
    std::vector<std::string> names;
    while (const dirent* entry = readdir(stream)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    closedir(stream);
    for (const std::string& name : names) {
        if (unlinkat(folder, name.c_str(), 0) == 0)
            continue;
        // Plain unlinkat fails on a folder; making it 0755 lets it be opened and emptied before it
        // is removed.
        fchmodat(folder, name.c_str(), 0755, 0);
        const int child = openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (child >= 0) {
            removeEntries(child);
            close(child);
        }
        unlinkat(folder, name.c_str(), AT_REMOVEDIR);
    }
}

} // namespace

void removeTree(const std::string& path)
{
    chmod(path.c_str(), 0755);
    // What cannot be opened as a folder is removed as a single entry.
    const int folder = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0) {
        unlink(path.c_str());
        return;
    }
    removeEntries(folder);
    close(folder);
    rmdir(path.c_str());
}

uid_t unprivilegedUser()
{
    if (const passwd* user = getpwnam("quillmore-test"))
        return user->pw_uid;
    if (const passwd* user = getpwnam("nobody"))
        return user->pw_uid;
    return 65534;
}

gid_t unprivilegedGroup()
{
    if (const passwd* user = getpwnam("quillmore-test"))
        return user->pw_gid;
    if (const group* nogroup = getgrnam("nogroup"))
        return nogroup->gr_gid;
    return 65534;
}

} // namespace quillmore::test
