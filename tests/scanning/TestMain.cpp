// Runs the scanning tests. With QUILLMORE_TEST_AS_UID set, the process first gives up root for
// that user, before any thread exists, so that refused access is the kernel's own refusal.
#include <cstdio>
#include <cstdlib>
#include <grp.h>
#include <gtest/gtest.h>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (const char* uid = std::getenv("QUILLMORE_TEST_AS_UID")) {
        const char* gid = std::getenv("QUILLMORE_TEST_AS_GID");
        if (setgroups(0, nullptr) != 0 || (gid && setgid(static_cast<gid_t>(std::atoi(gid))) != 0) ||
            setuid(static_cast<uid_t>(std::atoi(uid))) != 0) {
            std::perror("dropping privileges");
            return 3;
        }
    }
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
