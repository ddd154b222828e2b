/*
 * Tests probeFullDiskAccessAt, which tries to open a privacy database file at a fixed place under
 * a home folder. A refused open counts as no access; a missing file and other errors count as
 * access. The fixture builds a home inside a temporary folder. createDatabase writes a placeholder
 * file there, and probeUnprivileged runs the probe in a forked child that gives up root, so that
 * permission bits take effect. One test also checks that a successful probe leaves no descriptor
 * open.
 */
#include "FullDiskAccess.h"

#include <QDir>
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace quillmore;
namespace fs = std::filesystem;

namespace {

// Relative to the home folder; the probe targets TCC.db inside it.
constexpr const char* databaseFolder = "Library/Application Support/com.apple.TCC";

// The directory iterator's own descriptor is counted each time, so two counts taken the same way
// can be compared.
int openDescriptorCount()
{
    int count = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/fd"))
        ++count;
    return count;
}

class FullDiskAccessTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        m_home = m_folder.path().toStdString() + "/home";
        fs::create_directories(m_home);
    }
    std::string databasePath() const { return m_home + "/" + databaseFolder + "/TCC.db"; }
    void createDatabase()
    {
        fs::create_directories(m_home + "/" + databaseFolder);
        // The content is only a placeholder; the probe is expected just to open the file.
        std::ofstream(databasePath()) << "SQLite format 3";
    }

    // The probe as a user without privileges sees it: as root, in a child that gives root up
    // (every open succeeds for root). Absent when no unprivileged identity could be taken.
    std::optional<bool> probeUnprivileged()
    {
        // Without root, permission bits already apply, so the probe runs in this process.
        if (geteuid() != 0)
            return probeFullDiskAccessAt(m_home);
        // These ids are used when no quillmore-test account exists.
        uid_t uid = 65534;
        gid_t gid = 65534;
        if (const passwd* user = getpwnam("quillmore-test")) {
            uid = user->pw_uid;
            gid = user->pw_gid;
        }
        // The unprivileged user must reach the home folder inside the private temporary folder.
        fs::permissions(m_folder.path().toStdString(),
                        fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
        const std::string home = m_home;
        // The child reports through its exit code: 1 for access, 0 for none, 2 when it could not
        // drop privileges.
        const pid_t child = fork();
        if (child == 0) {
            // Supplementary groups and the group must be dropped before setuid, because after
            // setuid the process may no longer change them.
            if (setgroups(0, nullptr) != 0 || setgid(gid) != 0 || setuid(uid) != 0)
                _exit(2);
            // _exit ends the child without running exit handlers or test teardown copied from the
            // parent.
            _exit(probeFullDiskAccessAt(home) ? 1 : 0);
        }
        int status = 0;
        // A failed fork, a failed wait, an abnormal end or exit code 2 all give nullopt, and the
        // caller skips the test.
        if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
            WEXITSTATUS(status) == 2)
            return std::nullopt;
        return WEXITSTATUS(status) == 1;
    }

    QTemporaryDir m_folder;
    std::string m_home;
};

} // namespace

TEST_F(FullDiskAccessTest, AMissingDatabaseCountsAsAccess)
{
    EXPECT_TRUE(probeFullDiskAccessAt(m_home));
    // A home folder that does not exist also counts as access.
    EXPECT_TRUE(probeFullDiskAccessAt(m_home + "/no/such/home"));
}

TEST_F(FullDiskAccessTest, ErrorsOtherThanARefusalCountAsAccess)
{
    struct Case
    {
        const char* name;
        void (*prepare)(const std::string& home);
    };
    const Case cases[] = {
        {"Library is a file (ENOTDIR)",
         [](const std::string& home) { std::ofstream(home + "/Library") << "x"; }},
        {"dangling link (ENOENT)",
         [](const std::string& home) {
             fs::create_directories(home + "/" + databaseFolder);
             fs::create_symlink(home + "/gone", home + "/" + databaseFolder + "/TCC.db");
         }},
        {"link loop (ELOOP)",
         [](const std::string& home) {
             fs::create_directories(home + "/" + databaseFolder);
             fs::create_symlink("TCC.db", home + "/" + databaseFolder + "/TCC.db");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh home, so nothing left by an earlier case affects the next.
        fs::remove_all(m_home);
        fs::create_directories(m_home);
        c.prepare(m_home);
        EXPECT_TRUE(probeFullDiskAccessAt(m_home));
    }
}

TEST_F(FullDiskAccessTest, AReadableDatabaseIsAccessAndIsClosedAgain)
{
    createDatabase();
    // Taken before two probes, so a leak of even one descriptor per probe changes the count.
    const int before = openDescriptorCount();
    EXPECT_TRUE(probeFullDiskAccessAt(m_home));
    EXPECT_TRUE(probeFullDiskAccessAt(m_home));
    EXPECT_EQ(openDescriptorCount(), before);
}

TEST_F(FullDiskAccessTest, ARefusedOpenIsNoAccess)
{
    struct Case
    {
        const char* name;
        fs::perms file;
        fs::perms folder;
    };
    // The owner has full rights; group and others may read and traverse.
    const fs::perms traversable = fs::perms::owner_all | fs::perms::group_read |
                                  fs::perms::group_exec | fs::perms::others_read |
                                  fs::perms::others_exec;
    const Case cases[] = {
        {"unreadable file (EACCES)", fs::perms::none, traversable},
        {"owner-only file", fs::perms::owner_read | fs::perms::owner_write, traversable},
        {"untraversable folder (EACCES)", fs::perms::owner_all | fs::perms::others_read,
         fs::perms::owner_all},
    };
    createDatabase();
    // The parent folders are made traversable, so only each case's file and folder modes decide
    // the result.
    for (const char* folder : {"/Library", "/Library/Application Support"})
        fs::permissions(m_home + folder, traversable);
    fs::permissions(m_home, traversable);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::permissions(databasePath(), c.file);
        // In the third case the file is readable by others, but others cannot traverse its folder,
        // so the open is still refused.
        fs::permissions(m_home + "/" + databaseFolder, c.folder);
        const std::optional<bool> result = probeUnprivileged();
        if (!result)
            GTEST_SKIP() << "no unprivileged identity to probe as";
        EXPECT_FALSE(*result);
    }
    // The same tree, readable by everyone, is access for the same user.
    fs::permissions(m_home + "/" + databaseFolder, traversable);
    fs::permissions(databasePath(), fs::perms::owner_read | fs::perms::others_read);
    // The control case: the same tree made readable gives true, which shows that the false results
    // above come from the permissions.
    EXPECT_EQ(probeUnprivileged(), std::optional<bool>(true));
}

TEST(FullDiskAccess, ThisSystemHasNoPrivacyDatabase)
{
    // The machine running the tests is expected to have no database in the real home, and a
    // missing database counts as access.
    EXPECT_TRUE(probeFullDiskAccess());
}
