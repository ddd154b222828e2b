// Runs the built quillmore-scan over folders made here and checks what it prints and returns.
#include "CommandLine.h"
#include "Formatting.h"
#include "TextLines.h"
#include "Utf8Text.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <spawn.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Passed to posix_spawn so that the program under test inherits the test's environment.
extern char** environ;

using namespace quillmore;
using namespace quillmore::cli;
using quillmore::cli::testing::linesOf;
using quillmore::cli::testing::utf8;
namespace fs = std::filesystem;

namespace {

// The separator the text report puts between the root's name, size and item count.
constexpr const char* middleDot = " \xC2\xB7 ";

// Reads the whole file as raw bytes. A file that cannot be opened gives an empty string.
std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Fills the file with the given number of bytes. A failing ASSERT here only returns from this
// helper, not from the calling test.
void writeFile(const fs::path& path, size_t bytes)
{
    std::ofstream out(path, std::ios::binary);
    out << std::string(bytes, 'q');
    ASSERT_TRUE(out.good()) << path;
}

// Disk usage as the scanner measures it: the allocated blocks of the regular files.
int64_t allocatedBytes(const fs::path& path)
{
    struct stat status
    {
    };
    // lstat makes a symlink count as itself rather than its target. st_blocks is counted in
    // 512-byte units whatever the file system's block size.
    EXPECT_EQ(lstat(path.c_str(), &status), 0) << path;
    // Folders add up their entries recursively. Symlinks, special files and the folders' own
    // blocks count as zero.
    if (S_ISDIR(status.st_mode)) {
        int64_t total = 0;
        for (const fs::directory_entry& entry : fs::directory_iterator(path))
            total += allocatedBytes(entry.path());
        return total;
    }
    return S_ISREG(status.st_mode) ? int64_t(status.st_blocks) * 512 : 0;
}

// Counts every entry at any depth below path, folders included and path itself excluded, to match
// the program's itemCount.
int64_t itemsBelow(const fs::path& path)
{
    int64_t count = 0;
    for (auto it = fs::recursive_directory_iterator(path); it != fs::recursive_directory_iterator();
         ++it)
        ++count;
    return count;
}

// Where the child's standard output goes: a file read back afterwards, /dev/full so writes fail
// with ENOSPC, or a pipe whose read end is closed so writes fail with EPIPE.
enum class Output { Captured, DevFull, ClosedPipe };

struct Outcome
{
    int exitCode = -1; // -1 when killed by a signal
    std::string out;
    std::string err;
};

// Starts the program under test in the constructor, and finish waits for it and reads its output.
// Standard error always goes to a file in workDirectory, and standard output goes where Output
// says. Two Process objects sharing a work directory overwrite each other's output files.
class Process
{
  public:
    Process(const std::vector<std::string>& arguments, const fs::path& workDirectory,
            Output output = Output::Captured)
        : m_outPath(workDirectory / "stdout"), m_errPath(workDirectory / "stderr")
    {
        // argv borrows the argument strings, which stay alive until posix_spawn has copied them,
        // since it runs within this constructor.
        std::vector<char*> argv{const_cast<char*>(QUILLMORE_SCAN_PROGRAM)};
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        int pipeEnds[2] = {-1, -1};
        // The child's stdout is a dup of the pipe's write end. The test's own copy is closed after
        // spawning, so no reader ever exists.
        if (output == Output::ClosedPipe) {
            EXPECT_EQ(pipe(pipeEnds), 0);
            close(pipeEnds[0]); // nobody will ever read: writes fail with EPIPE
            posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
        } else {
            const char* outPath = output == Output::DevFull ? "/dev/full" : m_outPath.c_str();
            posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath,
                                             O_WRONLY | O_CREAT | O_TRUNC, 0644);
        }
        // Standard error always goes to a file, so its messages, or its silence, can be checked in
        // every mode.
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, m_errPath.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        EXPECT_EQ(posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        if (pipeEnds[1] >= 0)
            close(pipeEnds[1]);
    }

    pid_t pid() const { return m_pid; }

    // Waits until the scan is running (its worker threads exist); false if it ended before.
    bool waitUntilScanning()
    {
        // Polls without sleeping until a ten-second deadline. The result is false both when the
        // deadline passes and when the child exits first.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline) {
            std::ifstream status("/proc/" + std::to_string(m_pid) + "/status");
            // The Threads line of /proc/<pid>/status gives the thread count. More than 2 is taken
            // as a sign that the scan's workers have started.
            for (std::string line; std::getline(status, line);)
                if (line.starts_with("Threads:") && std::stoi(line.substr(8)) > 2)
                    return true;
            int waitStatus = 0;
            // A child can be reaped only once, so its status is kept here and finish uses it
            // instead of calling waitpid again.
            if (waitpid(m_pid, &waitStatus, WNOHANG) == m_pid) {
                m_waitStatus = waitStatus;
                return false;
            }
        }
        return false;
    }

    Outcome finish()
    {
        int status = m_waitStatus.value_or(0);
        if (!m_waitStatus) {
            EXPECT_EQ(waitpid(m_pid, &status, 0), m_pid);
        }
        Outcome run;
        // A child killed by a signal gives an exitCode of -1 and is also recorded as a test
        // failure.
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        if (WIFSIGNALED(status))
            ADD_FAILURE() << "killed by signal " << WTERMSIG(status);
        // The files are read only after the child has ended, so they hold its complete output.
        run.out = readFile(m_outPath);
        run.err = readFile(m_errPath);
        return run;
    }

  private:
    fs::path m_outPath;
    fs::path m_errPath;
    pid_t m_pid = -1;
    std::optional<int> m_waitStatus;
};

// The suite shares one temporary folder, made once before its first test and removed after its
// last. The folder holds a fixture tree of files with known byte counts and awkward names.
class ScanCommandTest : public ::testing::Test
{
  protected:
    static void SetUpTestSuite()
    {
        // mkdtemp replaces the X's in place with a unique suffix and creates the folder with mode
        // 0700.
        char pattern[] = "/tmp/quillmore-scan-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        s_work = pattern;
        s_root = s_work / "fixture";
        fs::create_directories(s_root / "docs" / "nested");
        writeFile(s_root / "big.bin", 200'000);
        writeFile(s_root / "medium.txt", 30'000);
        // A name with an invalid byte, one with a newline, one with control bytes, and an empty
        // file exercise escaping and zero sizes in every output form.
        writeFile(s_root / "\xFF-raw.bin", 5'000);
        writeFile(s_root / "two\nlines", 10);
        writeFile(s_root / "empty", 0);
        writeFile(s_root / "ctl\x01\x7f", 10);
        writeFile(s_root / "docs" / "a.md", 9'000);
        writeFile(s_root / "docs" / "b.md", 100);
        writeFile(s_root / "docs" / "nested" / "deep.txt", 70'000);
    }
    static void TearDownTestSuite() { fs::remove_all(s_work); }

    // Runs the program to completion. Every call writes to the same stdout and stderr files in
    // s_work, so runs must not overlap.
    static Outcome scan(const std::vector<std::string>& arguments, Output output = Output::Captured)
    {
        return Process(arguments, s_work, output).finish();
    }

    struct Child
    {
        std::string name; // raw bytes
        int64_t size;
        int64_t itemCount;
        bool isDirectory;
        // The defaulted comparison orders by name first, then by the other fields. Sorting both
        // lists makes the comparison independent of the order the program printed them in.
        friend auto operator<=>(const Child&, const Child&) = default;
    };
    // Builds the expected top-level children from the file system itself. It uses the same
    // block-based sizes and recursive item counts the program is meant to report, with 0 items for
    // files.
    static std::vector<Child> expectedChildren()
    {
        std::vector<Child> children;
        for (const fs::directory_entry& entry : fs::directory_iterator(s_root))
            children.push_back({entry.path().filename().string(), allocatedBytes(entry.path()),
                                entry.is_directory() ? itemsBelow(entry.path()) : 0,
                                entry.is_directory()});
        // directory_iterator yields entries in no set order, so the list is sorted before use.
        std::sort(children.begin(), children.end());
        return children;
    }

    static inline fs::path s_work;
    static inline fs::path s_root;
};

TEST_F(ScanCommandTest, TextReportListsTheLargestChildren)
{
    const Outcome run = scan({s_root});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "") << "stderr is not a terminal: no progress display";
    const std::vector<std::string> lines = linesOf(run.out);
    const std::vector<Child> children = expectedChildren();
    // The fixture has 7 top-level entries, fewer than the default limit of 10, so every child gets
    // a line after the header.
    ASSERT_EQ(lines.size(), 1 + children.size()) << run.out;
    EXPECT_EQ(lines[0], "fixture" + std::string(middleDot) +
                            utf8(formatByteCount(allocatedBytes(s_root))) + middleDot +
                            utf8(formatItemCount(itemsBelow(s_root))));

    // Each child once, on its own line, largest first (equal sizes in any order).
    std::vector<Child> listed;
    for (size_t i = 1; i < lines.size(); ++i) {
        const auto child = std::find_if(children.begin(), children.end(), [&](const Child& c) {
            // Each child line ends with two spaces and the terminal-safe form of the name. The
            // name with a newline therefore stays on one line and is still matched.
            return lines[i].ends_with("  " + terminalSafe(c.name));
        });
        ASSERT_NE(child, children.end()) << lines[i];
        EXPECT_NE(lines[i].find(utf8(formatByteCount(child->size))), std::string::npos) << lines[i];
        if (!listed.empty()) {
            // Sizes must not grow down the list, though children of equal size may appear in
            // either order.
            EXPECT_LE(child->size, listed.back().size) << lines[i];
        }
        listed.push_back(*child);
    }
    std::sort(listed.begin(), listed.end());
    // Sorted and compared with the expectation, the list shows that each child appears exactly
    // once and none is missing.
    EXPECT_EQ(listed, children);
}

TEST_F(ScanCommandTest, JsonSummaryMatchesTheFolder)
{
    const Outcome run = scan({"--json", s_root});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const QJsonObject summary =
        QJsonDocument::fromJson(QByteArray::fromStdString(run.out)).object();
    EXPECT_EQ(summary["path"].toString().toStdString(), s_root.string());
    EXPECT_EQ(summary["name"].toString(), "fixture");
    EXPECT_EQ(summary["size"].toInteger(), allocatedBytes(s_root));
    EXPECT_EQ(summary["itemCount"].toInteger(), itemsBelow(s_root));
    // Defaulting to -1 makes a missing key fail rather than pass as zero.
    EXPECT_EQ(summary["deniedFolders"].toInteger(-1), 0);
    // The time must be positive and plausible for a small fixture.
    EXPECT_GT(summary["seconds"].toDouble(), 0);
    EXPECT_LT(summary["seconds"].toDouble(), 60);

    std::vector<Child> listed;
    for (const QJsonValue& value : summary["children"].toArray()) {
        const QJsonObject child = value.toObject();
        listed.push_back({child["name"].toString().toStdString(), child["size"].toInteger(),
                          child["itemCount"].toInteger(), child["isDirectory"].toBool()});
        if (listed.size() > 1) {
            EXPECT_LE(listed.back().size, listed[listed.size() - 2].size);
        }
    }
    std::vector<Child> expected = expectedChildren();
    // The JSON summary replaces invalid bytes in names, so the raw file-system names get the same
    // replacement before comparison.
    for (Child& child : expected)
        child.name = withInvalidBytesReplaced(child.name);
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, expected);
}

TEST_F(ScanCommandTest, TopLimitsTheChildren)
{
    struct Case
    {
        std::vector<std::string> options;
        size_t children;
    };
    // --top limits text lines and JSON children alike, in both value forms. Without it, JSON lists
    // all 7 children, because the default of 10 exceeds them.
    const Case cases[] = {{{"--top", "2"}, 2},
                          {{"--top=0"}, 0},
                          {{"--json", "--top", "1"}, 1},
                          {{"--json"}, expectedChildren().size()}};
    for (const Case& c : cases) {
        std::vector<std::string> arguments = c.options;
        arguments.push_back(s_root);
        const Outcome run = scan(arguments);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const bool json =
            std::find(arguments.begin(), arguments.end(), "--json") != arguments.end();
        const size_t listed =
            json ? size_t(QJsonDocument::fromJson(QByteArray::fromStdString(run.out))
                              .object()["children"]
                              .toArray()
                              .size())
                 : linesOf(run.out).size() - 1;
        EXPECT_EQ(listed, c.children) << ::testing::PrintToString(c.options);
    }
}

TEST_F(ScanCommandTest, ExitStatusAndMessages)
{
    struct Case
    {
        std::vector<std::string> arguments;
        int exitCode;
        std::string inStandardError;
        std::string inStandardOutput;
    };
    const std::string missing = (s_work / "no-such-folder").string();
    // A folder that cannot be scanned, or an export file that cannot be created, gives exit code 1
    // with the path on stderr. Usage errors give 2 with the usage line on stderr and nothing on
    // stdout. --help prints the usage line on stdout and exits 0.
    const Case cases[] = {
        {{missing}, 1, "no-such-folder", ""},
        {{"--export", (s_work / "no-such-folder" / "x.json").string(), s_root}, 1, "x.json", ""},
        {{}, 2, usageLine, ""},
        {{"--bogus", s_root}, 2, usageLine, ""},
        {{"--top", "-3", s_root}, 2, usageLine, ""},
        {{"--top"}, 2, usageLine, ""},
        {{s_root, s_root}, 2, usageLine, ""},
        {{"--help"}, 0, "", usageLine},
    };
    for (const Case& c : cases) {
        const Outcome run = scan(c.arguments);
        const std::string label = ::testing::PrintToString(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << label;
        // An empty expectation means the stream must be completely empty, not merely missing some
        // text.
        if (c.inStandardError.empty()) {
            EXPECT_EQ(run.err, "") << label;
        } else {
            EXPECT_NE(run.err.find(c.inStandardError), std::string::npos) << label << run.err;
        }
        if (c.inStandardOutput.empty()) {
            EXPECT_EQ(run.out, "") << label;
        } else {
            EXPECT_NE(run.out.find(c.inStandardOutput), std::string::npos) << label << run.out;
        }
    }
}

TEST_F(ScanCommandTest, FailedWritesEndWithAMessage)
{
    // Text, JSON and export-to-stdout must each turn a failed write on stdout into exit code 1.
    // The system's message for the error must appear on stderr.
    const std::pair<Output, int> cases[] = {{Output::DevFull, ENOSPC}, {Output::ClosedPipe, EPIPE}};
    for (const auto& [output, error] : cases) {
        for (const std::vector<std::string>& options :
             {std::vector<std::string>{}, {"--json"}, {"--export", "-"}}) {
            std::vector<std::string> arguments = options;
            arguments.push_back(s_root);
            const Outcome run = scan(arguments, output);
            EXPECT_EQ(run.exitCode, 1) << std::strerror(error);
            EXPECT_NE(run.err.find(std::strerror(error)), std::string::npos) << run.err;
        }
    }
}

TEST_F(ScanCommandTest, ExportGoesToItsFileBesideTheReport)
{
    const fs::path exportPath = s_work / "export.json";
    // Writing an export to a file must leave the report on stdout byte for byte the same as a
    // plain run.
    const Outcome plain = scan({s_root});
    const Outcome run = scan({"--export", exportPath, s_root});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, plain.out);

    const std::string text = readFile(exportPath);
    // The first line holds the build's version string and then a timestamp that differs between
    // runs.
    EXPECT_TRUE(text.starts_with("[1,2,{\"progname\":\"quillmore\",\"progver\":\"" QUILLMORE_VERSION
                                 "\",\"timestamp\":"))
        << text;
    EXPECT_NE(text.find("[{\"name\":\"" + s_root.string() + "\"}"), std::string::npos);
    // A nested folder starts with its own info object. Entries follow one another separated by a
    // comma and a newline, and the folder's array closes after its last child.
    EXPECT_NE(text.find("[{\"name\":\"nested\"},\n{\"name\":\"deep.txt\",\"dsize\":" +
                        std::to_string(allocatedBytes(s_root / "docs" / "nested" / "deep.txt")) +
                        "}]"),
              std::string::npos)
        << text;
    // Unlike the JSON summary, the export keeps the invalid byte as it is, while the newline in a
    // name is written as the escape \n.
    EXPECT_NE(text.find("{\"name\":\"\xFF-raw.bin\",\"dsize\":" +
                        std::to_string(allocatedBytes(s_root / "\xFF-raw.bin")) + "}"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("{\"name\":\"two\\nlines\""), std::string::npos) << text;

    const Outcome toStandardOutput = scan({"--json", "--export", "-", s_root});
    ASSERT_EQ(toStandardOutput.exitCode, 0) << toStandardOutput.err;
    // Same tree, written at a different second perhaps: compare after the header line.
    EXPECT_EQ(toStandardOutput.out.substr(toStandardOutput.out.find('\n')),
              text.substr(text.find('\n')));
}

TEST_F(ScanCommandTest, NcduReadsTheExport)
{
    // This check with the real ncdu runs only where that binary is installed.
    const char* ncdu = "/usr/bin/ncdu";
    if (access(ncdu, X_OK) != 0)
        GTEST_SKIP() << "ncdu is not installed";
    const fs::path exportPath = s_work / "for-ncdu.json";
    const fs::path reexportPath = s_work / "from-ncdu.json";
    ASSERT_EQ(scan({"--export", exportPath, s_root}).exitCode, 0);

    // ncdu 1.18 exits 0 even when it rejects a file, with a message on stderr and no output;
    // re-exporting shows what it understood.
    const std::string command = std::string(ncdu) + " -0 -f '" + exportPath.string() + "' -o '" +
                                reexportPath.string() + "' 2>'" +
                                (s_work / "ncdu-errors").string() + "'";
    // The shell runs the command. The paths are wrapped in single quotes, and ncdu's stderr goes
    // to a file that is checked next.
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    EXPECT_EQ(readFile(s_work / "ncdu-errors"), "");
    const std::string ours = readFile(exportPath);
    const std::string theirs = readFile(reexportPath);
    ASSERT_FALSE(theirs.empty());
    // The exports are compared from the first newline on, skipping the header line with its
    // program name, version and timestamp. ncdu's export lacks the trailing newline ours ends
    // with, so one is appended to it.
    EXPECT_EQ(theirs.substr(theirs.find('\n')) + "\n", ours.substr(ours.find('\n')));
}

// Uses its own folder rather than the shared fixture, because the scan must last long enough to be
// interrupted.
TEST(ScanCommandInterruption, SignalCancelsTheScanWithoutOutput)
{
    char pattern[] = "/tmp/quillmore-scan-signal-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path work = pattern;
    const fs::path root = work / "many";
    // Large enough that the scan runs for a while after its workers start.
    for (int folder = 0; folder < 100; ++folder) {
        const fs::path dir = root / ("d" + std::to_string(folder));
        fs::create_directories(dir);
        // 100 folders of 200 empty files each gives 20,000 files. Opening with O_CREAT and closing
        // at once is enough to create each file.
        for (int file = 0; file < 200; ++file)
            close(open((dir / ("f" + std::to_string(file))).c_str(), O_CREAT | O_WRONLY, 0644));
    }
    // Each signal gets a fresh run. Both SIGINT and SIGTERM must give exit code 130 with nothing
    // at all on either stream.
    for (int signal : {SIGINT, SIGTERM}) {
        Process process({"--json", root}, work);
        // Signalling only once the workers exist makes the signal land during the scan rather than
        // before it has started.
        ASSERT_TRUE(process.waitUntilScanning()) << "the scan ended before it could be interrupted";
        ASSERT_EQ(kill(process.pid(), signal), 0);
        const Outcome run = process.finish();
        EXPECT_EQ(run.exitCode, 130) << strsignal(signal) << run.out;
        EXPECT_EQ(run.out, "") << strsignal(signal);
        EXPECT_EQ(run.err, "") << strsignal(signal);
    }
    fs::remove_all(work);
}

// Refused access has to be the kernel's own refusal, and as root every check passes: the program
// then runs as an unprivileged user, from a copy that user may execute.
TEST(ScanCommandAccess, UnreadableLocationFailsAndUnreadableFoldersAreCounted)
{
    char pattern[] = "/tmp/quillmore-scan-access-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path work = pattern;
    // mkdtemp made the folder 0700. Opening it to 0755 lets the unprivileged user reach the tree
    // and the program copy inside.
    chmod(work.c_str(), 0755);
    fs::create_directories(work / "tree" / "locked");
    writeFile(work / "tree" / "visible.bin", 20'000);
    writeFile(work / "tree" / "locked" / "hidden.bin", 20'000);
    fs::create_directories(work / "closed");
    // locked sits inside the scanned tree, so it must be counted as denied. closed is given as the
    // scan root itself, so that scan must fail.
    ASSERT_EQ(chmod((work / "tree" / "locked").c_str(), 0), 0);
    ASSERT_EQ(chmod((work / "closed").c_str(), 0), 0);
    fs::path program = QUILLMORE_SCAN_PROGRAM;
    if (geteuid() == 0) {
        program = work / "quillmore-scan";
        fs::copy_file(QUILLMORE_SCAN_PROGRAM, program);
        // The copy is made executable by everyone, so the user switched to in the child can run
        // it.
        chmod(program.c_str(), 0755);
    }

    // Unlike Process, this runs the program through fork and execv, so the child can drop root
    // between the two calls.
    auto run = [&](std::vector<std::string> arguments) {
        const fs::path out = work / "out";
        const fs::path err = work / "err";
        const pid_t pid = fork();
        if (pid == 0) {
            const int outFd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
            const int errFd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
            dup2(outFd, STDOUT_FILENO);
            dup2(errFd, STDERR_FILENO);
            // Groups and the group id are changed before the user id, because without root they
            // can no longer be changed. Any failure exits 126 instead of running the scan with the
            // same privileges.
            if (geteuid() == 0) {
                const passwd* user = getpwnam("quillmore-test");
                // Falls back to id 65534 for both user and group when no quillmore-test account
                // exists.
                const uid_t uid = user ? user->pw_uid : 65534;
                const gid_t gid = user ? user->pw_gid : 65534;
                if (setgroups(0, nullptr) != 0 || setgid(gid) != 0 || setuid(uid) != 0)
                    _exit(126);
            }
            std::vector<char*> argv{const_cast<char*>(program.c_str())};
            for (std::string& argument : arguments)
                argv.push_back(argument.data());
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            // Reached only when execv fails, and reported as exit code 127.
            _exit(127);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        return Outcome{WIFEXITED(status) ? WEXITSTATUS(status) : -1, readFile(out), readFile(err)};
    };

    const Outcome closed = run({(work / "closed").string()});
    EXPECT_EQ(closed.exitCode, 1);
    EXPECT_EQ(closed.out, "");
    // The error for an unreadable root must mention permission, and the run must produce no
    // report.
    EXPECT_NE(closed.err.find("permission"), std::string::npos) << closed.err;

    const Outcome tree = run({"--json", (work / "tree").string()});
    EXPECT_EQ(tree.exitCode, 0) << tree.err;
    const QJsonObject summary =
        QJsonDocument::fromJson(QByteArray::fromStdString(tree.out)).object();
    // Only locked is denied. itemCount 2 counts visible.bin and locked itself, since hidden.bin
    // cannot be listed. The size is visible.bin's blocks alone.
    EXPECT_EQ(summary["deniedFolders"].toInt(), 1);
    EXPECT_EQ(summary["itemCount"].toInt(), 2);
    EXPECT_EQ(summary["size"].toInteger(), allocatedBytes(work / "tree" / "visible.bin"));

    // Permissions are restored so remove_all can enter the folders and delete them.
    chmod((work / "tree" / "locked").c_str(), 0755);
    chmod((work / "closed").c_str(), 0755);
    fs::remove_all(work);
}

} // namespace
