// Small on-disk fixtures made by the tests themselves.
#pragma once

#include <cstdint>
#include <string>
#include <sys/types.h>

namespace quillmore::test {

// A temporary folder, world-traversable so that an unprivileged child process can scan it too,
// removed with everything in it (paths longer than PATH_MAX included) when the object goes.
class TempTree
{
public:
    TempTree();
    ~TempTree();
    TempTree(const TempTree&) = delete;
    TempTree& operator=(const TempTree&) = delete;

    const std::string& path() const { return m_path; }
    std::string operator/(const std::string& relative) const { return m_path + "/" + relative; }

    // Each returns the allocated size of what it made (blocks × 512), for expected totals.
    int64_t writeFile(const std::string& relative, size_t bytes) const;
    void makeFolder(const std::string& relative) const;

private:
    std::string m_path;
};

int64_t allocatedSize(const std::string& path);
// Removes a tree with descriptor-relative calls, so that any depth works.
void removeTree(const std::string& path);

// The unprivileged user that refused-access tests run as: "quillmore-test" when the test
// set-up created it, else "nobody".
uid_t unprivilegedUser();
gid_t unprivilegedGroup();

} // namespace quillmore::test
