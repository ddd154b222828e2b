/*
 * Runs the disk scanner over temporary trees built with the test helpers, then checks both the
 * event stream and the node tree it returns. runScan drains a ScanStream through the blocking
 * next() into a ScanResult. In a completed scan the last event is Finished, carrying the root, and
 * the event before it is the final Progress report with the totals. expectConsistent checks the
 * folder-total and ordering rules over a whole tree. Other cases drive the stream directly to
 * cancel it, abandon it, or drain it through a notifier and tryNext, and the cases that need root
 * either skip or re-run themselves in a child process.
 */
#include "DiskScanner.h"
#include "TempTree.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <condition_variable>
#include <mutex>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quillmore {
namespace {

using test::TempTree;

// Everything one scan produced: its events in order, the stream's error read after the end, and
// the wall time used to judge whether a periodic progress tick could have fired.
struct ScanResult
{
    std::vector<ScanEvent> events;
    std::optional<ScanError> error;
    double seconds = 0;

    // Null unless the last event is Finished, so a cancelled or failed scan gives no root.
    FileNodePtr root() const
    {
        return !events.empty() && events.back().kind == ScanEvent::Kind::Finished ? events.back().root
                                                                                  : nullptr;
    }
    // Used to check that exactly one Finished event arrived and, for fast scans, exactly one
    // Progress event.
    size_t count(ScanEvent::Kind kind) const
    {
        return std::count_if(events.begin(), events.end(), [kind](const ScanEvent& e) { return e.kind == kind; });
    }
};

// earlier offers trees from previous scans for the scanner to reuse, and options overrides
// defaults such as the fallback listing or the worker limit.
ScanResult runScan(const std::string& path, const std::vector<FileNodePtr>& earlier = {},
                   const ScanOptions& options = {})
{
    ScanResult result;
    const auto started = std::chrono::steady_clock::now();
    ScanStream stream = DiskScanner::scan(path, earlier, options);
    // next() blocks until an event arrives or the stream ends; an empty optional ends the loop.
    while (auto event = stream.next())
        result.events.push_back(std::move(*event));
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // Read only after the drain, once the outcome is settled.
    result.error = stream.error();
    return result;
}

// Searches only the direct children, by display name. Null means absent, which the tests use to
// show that links, pipes and mount points were left out.
const FileNode* child(const FileNodePtr& node, std::string_view name)
{
    for (const FileNodePtr& c : node->children())
        if (c->name() == name)
            return c.get();
    return nullptr;
}

// Every folder's totals are the sums over its children, all the way down.
void expectConsistent(const FileNode& node)
{
    if (!node.isDirectory())
        return;
    int64_t size = 0;
    int64_t items = 0;
    // Starting at the largest value lets the first child pass the ordering check.
    int64_t previous = INT64_MAX;
    for (const FileNodePtr& c : node.children()) {
        size += c->size();
        // A child counts itself plus everything below it. For example, a folder holding two files
        // adds 2 + 1 = 3 items.
        items += c->itemCount() + 1;
        // Children must come largest first.
        EXPECT_LE(c->size(), previous) << "children out of order in " << node.id();
        previous = c->size();
        EXPECT_TRUE(c->liesInside(node.id())) << c->id();
        expectConsistent(*c);
    }
    EXPECT_EQ(node.size(), size) << node.id();
    EXPECT_EQ(node.itemCount(), items) << node.id();
}

// A fixture with the kinds of entries a real disk has.
class MixedFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        // Totals are built from writeFile's return values, not from the requested lengths, because
        // the scanner reports space on disk.
        expectedBytes += tree.writeFile("plain.txt", 10000);
        expectedBytes += tree.writeFile("empty", 0);
        // An empty folder counts as one item with nothing below it.
        tree.makeFolder("empty folder");
        tree.makeFolder("docs");
        // docsBytes tracks the docs folder on its own so that its total can be checked apart from
        // the root's.
        docsBytes = tree.writeFile("docs/big.bin", 1 << 20);
        expectedBytes += docsBytes;
        // Two hard links to the same file both count.
        link((tree / "docs/big.bin").c_str(), (tree / "docs/big-link.bin").c_str());
        // The hard link adds the same bytes again, and docsBytes doubles to cover both names.
        expectedBytes += docsBytes;
        docsBytes *= 2;
        // Links, a pipe: nothing.
        symlink((tree / "docs").c_str(), (tree / "link-to-folder").c_str());
        symlink((tree / "docs/big.bin").c_str(), (tree / "link-to-file").c_str());
        mkfifo((tree / "pipe").c_str(), 0644);
        // Names as bytes: not UTF-8, and a newline.
        expectedBytes += tree.writeFile(std::string("bad-\xff\xfe-name"), 3000);
        expectedBytes += tree.writeFile("line\nbreak", 5000);
        // plain, empty, empty folder, docs (+2 links), bad name, newline name
        expectedItems = 8;
    }

    // A fresh temporary folder for each test.
    TempTree tree;
    int64_t expectedBytes = 0;
    int64_t docsBytes = 0;
    int64_t expectedItems = 0;
};

TEST_F(MixedFixture, CountsFilesAndFoldersButNotLinksOrPipes)
{
    const ScanResult result = runScan(tree.path());
    ASSERT_FALSE(result.error);
    const FileNodePtr root = result.root();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->id(), tree.path());
    // The root's name is the last component of the scanned path.
    EXPECT_EQ(root->name(), tree.path().substr(tree.path().rfind('/') + 1));
    EXPECT_EQ(root->size(), expectedBytes);
    EXPECT_EQ(root->itemCount(), expectedItems);
    // Six children: plain.txt, empty, empty folder, docs, and the two odd names.
    EXPECT_EQ(root->children().size(), 6u);
    expectConsistent(*root);

    EXPECT_FALSE(child(root, "link-to-folder"));
    EXPECT_FALSE(child(root, "link-to-file"));
    EXPECT_FALSE(child(root, "pipe"));
    const FileNode* docs = child(root, "docs");
    ASSERT_TRUE(docs);
    EXPECT_EQ(docs->size(), docsBytes);
    EXPECT_EQ(docs->id(), tree / "docs");
    const FileNode* emptyFolder = child(root, "empty folder");
    ASSERT_TRUE(emptyFolder);
    EXPECT_TRUE(emptyFolder->isDirectory());
    EXPECT_EQ(emptyFolder->itemCount(), 0);
    // A readable folder with no entries is empty, not denied.
    EXPECT_FALSE(emptyFolder->isAccessDenied());

    // Names keep their exact bytes, so later operations reach the very file.
    const FileNode* bad = child(root, "bad-\xff\xfe-name");
    ASSERT_TRUE(bad);
    // Both sides measure allocated space. The helper reaches the file through the node's id, which
    // works only if the id keeps the name's exact bytes.
    EXPECT_EQ(test::allocatedSize(bad->id()), bad->size());
    const FileNode* newline = child(root, "line\nbreak");
    ASSERT_TRUE(newline);
    EXPECT_EQ(newline->id(), tree / "line\nbreak");
    EXPECT_EQ(test::allocatedSize(newline->id()), newline->size());
    // Each hard-link name carries the full size of the shared file, which is half the doubled docs
    // total.
    EXPECT_EQ(findNode(root, tree / "docs/big-link.bin")->size(), docsBytes / 2);
}

TEST_F(MixedFixture, FinalProgressCarriesTheTotals)
{
    // The extra trailing slashes check that the root's id is normalised.
    const ScanResult result = runScan(tree.path() + "//");
    ASSERT_GE(result.events.size(), 2u);
    // The final Progress event comes right before Finished.
    const ScanEvent& last = result.events[result.events.size() - 2];
    ASSERT_EQ(last.kind, ScanEvent::Kind::Progress);
    const FileNodePtr root = result.root();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->id(), tree.path()); // trailing slashes are not part of the id
    // Progress counts the scanned root itself, one more than root->itemCount(), which covers only
    // what lies below it.
    EXPECT_EQ(last.progress.itemCount, root->itemCount() + 1);
    EXPECT_EQ(last.progress.byteCount, root->size());
    EXPECT_EQ(result.count(ScanEvent::Kind::Finished), 1u);
    // A scan this small ends before the first 100 ms tick, so the final report is the only one.
    if (result.seconds < 0.1) {
        EXPECT_EQ(result.count(ScanEvent::Kind::Progress), 1u);
    }
}

// forceFallbackListing selects the other way of reading folders. Both ways must give the same
// totals and skip the same entries.
TEST_F(MixedFixture, FallbackListingGivesTheSameTree)
{
    ScanOptions options;
    options.forceFallbackListing = true;
    const ScanResult fallback = runScan(tree.path(), {}, options);
    const ScanResult bulk = runScan(tree.path());
    ASSERT_TRUE(fallback.root() && bulk.root());
    EXPECT_EQ(fallback.root()->size(), bulk.root()->size());
    EXPECT_EQ(fallback.root()->itemCount(), bulk.root()->itemCount());
    EXPECT_FALSE(child(fallback.root(), "pipe"));
    EXPECT_FALSE(child(fallback.root(), "link-to-folder"));
    expectConsistent(*fallback.root());
}

// A regular file as the location gives no Progress event, only Finished with a leaf root.
TEST(DiskScanner, ScanningAFileGivesOneFinishedEvent)
{
    TempTree tree;
    const int64_t size = tree.writeFile("movie.iso", 70000);
    const ScanResult result = runScan(tree / "movie.iso");
    ASSERT_EQ(result.events.size(), 1u);
    const FileNodePtr root = result.root();
    ASSERT_TRUE(root);
    EXPECT_FALSE(root->isDirectory());
    EXPECT_EQ(root->itemCount(), 0);
    EXPECT_EQ(root->size(), size);
    EXPECT_EQ(root->id(), tree / "movie.iso");
    EXPECT_EQ(root->name(), "movie.iso");
}

// displayName drops trailing slashes and works on the text alone, so the path need not exist.
TEST(DiskScanner, DisplayNames)
{
    EXPECT_EQ(displayName("/usr/share/"), "share");
    EXPECT_EQ(displayName("/no/such/folder"), "folder");
    // The start-up disk shows its volume's name: its label where it has one.
    const std::string root = displayName("/");
    EXPECT_FALSE(root.empty());
    EXPECT_NE(root, "/");
}

// A missing location gives no events and an error carrying errno ENOENT, which is distinct from
// cancellation.
TEST(DiskScanner, UnreadableLocationEndsWithTheSystemError)
{
    TempTree tree;
    const ScanResult result = runScan(tree / "does-not-exist");
    EXPECT_TRUE(result.events.empty());
    ASSERT_TRUE(result.error);
    EXPECT_EQ(result.error->code, ENOENT);
    EXPECT_FALSE(result.error->isCancelled());
}

// Three trees are scanned first: Projects, me and their parent. Then me is rescanned with all
// three offered. Only a tree strictly inside the location is reused, so Projects comes back as the
// same object and the file added below it stays unseen.
TEST(DiskScanner, ReusesEarlierTreesInsideTheLocationAsTheSameObject)
{
    TempTree tree;
    tree.makeFolder("me");
    tree.makeFolder("me/Projects");
    tree.writeFile("me/Projects/code.c", 4000);
    tree.writeFile("me/notes.txt", 2000);

    const FileNodePtr projects = runScan(tree / "me/Projects").root();
    const FileNodePtr me = runScan(tree / "me").root();
    const FileNodePtr parent = runScan(tree.path()).root();
    ASSERT_TRUE(projects && me && parent);

    // Change the disk so that a re-read would show; a reused tree does not.
    tree.writeFile("me/Projects/new.c", 50000);
    const ScanResult again = runScan(tree / "me", {parent, me, projects});
    const FileNodePtr root = again.root();
    ASSERT_TRUE(root);
    // This compares pointers, not values: the very object from the first scan is grafted in.
    EXPECT_EQ(findNode(root, tree / "me/Projects"), projects);
    // Equal to the old total because the stale Projects tree is reused and notes.txt is unchanged.
    EXPECT_EQ(root->size(), me->size());
    // The enclosing and the identical tree were not used.
    EXPECT_NE(root, me);
    // Reused items count in progress like read ones.
    EXPECT_EQ(again.events[again.events.size() - 2].progress.itemCount, root->itemCount() + 1);
    expectConsistent(*root);
}

TEST(DiskScanner, SkipsMountPointsInsideButScansAVolumeRootItself)
{
    // Mounting a tmpfs needs root, so the case skips without it or when the mount call fails.
    if (geteuid() != 0)
        GTEST_SKIP() << "mounting a test volume needs root";
    TempTree tree;
    tree.writeFile("outer.txt", 5000);
    tree.makeFolder("mnt");
    if (mount("quillmore-test", (tree / "mnt").c_str(), "tmpfs", 0, "size=4m") != 0)
        GTEST_SKIP() << "cannot mount tmpfs here: " << std::strerror(errno);
    // Unmounts in its destructor, so the mount goes away even when an assertion returns early.
    // MNT_DETACH detaches it even while it is busy.
    struct Unmount
    {
        std::string path;
        ~Unmount() { umount2(path.c_str(), MNT_DETACH); }
    } unmount{tree / "mnt"};
    tree.writeFile("mnt/inner.bin", 100000);

    const FileNodePtr root = runScan(tree.path()).root();
    ASSERT_TRUE(root);
    // The mount folder is left out entirely, neither node nor item, so only outer.txt counts.
    EXPECT_FALSE(child(root, "mnt"));
    EXPECT_EQ(root->itemCount(), 1);

    // A mount point given as the location itself is scanned.
    const FileNodePtr volume = runScan(tree / "mnt").root();
    ASSERT_TRUE(volume);
    // A volume without a label is named after its mount folder.
    EXPECT_EQ(volume->name(), "mnt");
    EXPECT_EQ(volume->itemCount(), 1);
    EXPECT_GT(volume->size(), 0);
}

// Builds a chain of 200-byte folder names deeper than PATH_MAX using mkdirat and openat relative
// to a held descriptor, because a path that long could not be passed whole to the kernel.
TEST(DiskScanner, ScansPathsLongerThanPathMax)
{
    TempTree tree;
    const std::string component(200, 'd');
    int folder = open(tree.path().c_str(), O_RDONLY | O_DIRECTORY);
    std::string expectedID = tree.path();
    // On Linux PATH_MAX is 4096, so depth is 4096 / 200 + 5 = 25 levels, and the id grows past
    // 5000 bytes.
    const int depth = PATH_MAX / 200 + 5;
    for (int i = 0; i < depth; ++i) {
        ASSERT_EQ(mkdirat(folder, component.c_str(), 0755), 0);
        // Each level is opened through its parent's descriptor and the parent is then closed, so
        // only one folder descriptor is held at a time.
        const int next = openat(folder, component.c_str(), O_RDONLY | O_DIRECTORY);
        close(folder);
        folder = next;
        expectedID += "/" + component;
    }
    const int fd = openat(folder, "deep.txt", O_WRONLY | O_CREAT, 0644);
    ASSERT_EQ(write(fd, "deep", 4), 4);
    // Flushed before fstat so that st_blocks reflects the written data.
    fsync(fd);
    struct stat info;
    fstat(fd, &info);
    close(fd);
    close(folder);
    ASSERT_GT(expectedID.size(), size_t(PATH_MAX));

    const FileNodePtr root = runScan(tree.path()).root();
    ASSERT_TRUE(root);
    // The 25 folders plus deep.txt.
    EXPECT_EQ(root->itemCount(), depth + 1);
    // st_blocks counts 512-byte units. The folders add no size, so the root total is the file's
    // alone.
    EXPECT_EQ(root->size(), info.st_blocks * 512);
    const FileNodePtr deep = findNode(root, expectedID + "/deep.txt");
    ASSERT_TRUE(deep);
    EXPECT_EQ(deep->size(), info.st_blocks * 512);
}

// Compares the default scan with maxInFlight = 1 over a folder of 100000 entries and 40 nested
// folders. The totals must not depend on how folders are shared among workers.
TEST(DiskScanner, WideFolderAndLowWorkerLimitGiveTheSameTotals)
{
    TempTree tree;
    tree.makeFolder("wide");
    const int fd = open((tree / "wide").c_str(), O_RDONLY | O_DIRECTORY);
    for (int i = 0; i < 100000; ++i) {
        const std::string name = "entry-" + std::to_string(i);
        // Each entry is created empty through the folder descriptor and closed straight away.
        close(openat(fd, name.c_str(), O_WRONLY | O_CREAT, 0644));
    }
    close(fd);
    for (int i = 0; i < 40; ++i) {
        const std::string sub = "sub" + std::to_string(i);
        tree.makeFolder(sub);
        tree.makeFolder(sub + "/inner");
        tree.writeFile(sub + "/inner/f", 100 + i);
    }

    const FileNodePtr dispatched = runScan(tree.path()).root();
    ScanOptions inlineOnly;
    inlineOnly.maxInFlight = 1; // nearly every folder scanned inline
    const FileNodePtr nested = runScan(tree.path(), {}, inlineOnly).root();
    ASSERT_TRUE(dispatched && nested);
    const FileNode* wide = child(dispatched, "wide");
    ASSERT_TRUE(wide);
    EXPECT_EQ(wide->children().size(), 100000u);
    EXPECT_EQ(wide->itemCount(), 100000);
    // 100000 entries, the wide folder itself, and three items for each sub (the sub, inner and f):
    // 100001 + 120.
    EXPECT_EQ(dispatched->itemCount(), 100001 + 40 * 3);
    EXPECT_EQ(nested->itemCount(), dispatched->itemCount());
    EXPECT_EQ(nested->size(), dispatched->size());
    // Among equal sizes, files precede folders found in the same listing.
    bool seenFolder = false;
    // Every entry of wide is an empty file.
    for (const FileNodePtr& c : child(nested, "wide")->children())
        EXPECT_FALSE(c->isDirectory());
    // Among the root's zero-size children, no file may come after a folder.
    for (const FileNodePtr& c : nested->children()) {
        if (c->size() == 0) {
            if (c->isDirectory())
                seenFolder = true;
            else
                EXPECT_FALSE(seenFolder) << "file after a folder of equal size";
        }
    }
    expectConsistent(*nested);
}

// 200 folders of 200 empty files each make the scan long enough for a cancel to land while it
// runs.
TEST(DiskScanner, CancellingOrAbandoningStopsWithoutAFinishedEvent)
{
    TempTree tree;
    for (int d = 0; d < 200; ++d) {
        const std::string folder = "f" + std::to_string(d);
        tree.makeFolder(folder);
        const int fd = open((tree / folder).c_str(), O_RDONLY | O_DIRECTORY);
        for (int i = 0; i < 200; ++i)
            close(openat(fd, std::to_string(i).c_str(), O_WRONLY | O_CREAT, 0644));
        close(fd);
    }

    {
        ScanStream stream = DiskScanner::scan(tree.path());
        // After cancelAndWait the stream yields nothing, reports its end, and carries an error
        // marked as a cancellation.
        stream.cancelAndWait();
        EXPECT_FALSE(stream.next());
        EXPECT_TRUE(stream.atEnd());
        ASSERT_TRUE(stream.error());
        EXPECT_TRUE(stream.error()->isCancelled());
    }
    {
        // Cancel from another thread while the consumer waits.
        ScanStream stream = DiskScanner::scan(tree.path());
        // cancel() from another thread has to end a consumer blocked in next().
        std::thread canceller([&stream] { stream.cancel(); });
        bool finished = false;
        while (auto event = stream.next())
            finished |= event->kind == ScanEvent::Kind::Finished;
        canceller.join();
        // The scan may have been quick enough to finish before the cancel; after it, nothing.
        EXPECT_FALSE(stream.next());
        (void)finished;
    }
    // Abandoned streams: the engine lets go by itself (the sanitizer build checks for leaks).
    for (int i = 0; i < 5; ++i) {
        // Each stream goes out of scope after taking one event, while its scan may still be
        // running.
        ScanStream stream = DiskScanner::scan(tree.path());
        stream.next();
    }
    // The shared pool still works for later scans.
    const FileNodePtr root = runScan(tree.path()).root();
    ASSERT_TRUE(root);
    // 200 folders, each holding 200 files: 200 × 201 = 40200 items.
    EXPECT_EQ(root->itemCount(), 200 * 201);
}

TEST(DiskScanner, NotifierWakesAConsumerThatDrainsWithoutBlocking)
{
    TempTree tree;
    tree.writeFile("a", 100);
    // Declared before the stream: the stream's end waits for a notifier call in progress, so
    // what the notifier touches must outlive it.
    std::mutex mutex;
    std::condition_variable wake;
    int notifications = 0;
    ScanStream stream = DiskScanner::scan(tree.path());
    stream.setNotifier([&] {
        std::lock_guard lock(mutex);
        ++notifications;
        wake.notify_all();
    });
    std::vector<ScanEvent> events;
    // The 50 ms timeout bounds each wait, in case a notification lands between a drain and the
    // next wait.
    while (!stream.atEnd()) {
        std::unique_lock lock(mutex);
        wake.wait_for(lock, std::chrono::milliseconds(50), [&] { return notifications > 0; });
        // The count is reset under the lock before draining, so any later notification wakes the
        // next wait.
        notifications = 0;
        lock.unlock();
        while (auto event = stream.tryNext())
            events.push_back(std::move(*event));
    }
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().kind, ScanEvent::Kind::Finished);
    EXPECT_FALSE(stream.error());
}

// Lays out a start-up disk in a temporary folder, with a data volume below it and a tab-separated
// firmlinks file. Top-level data-volume entries that are missing from the disk are merged in with
// their data-volume ids. Entries that are firmlinked or already present are not merged.
TEST(DiskScanner, MergesTheDataVolumeUnderTheStartupDisk)
{
    TempTree tree;
    const std::string disk = tree / "disk";
    const std::string data = disk + "/System/Volumes/Data";
    tree.makeFolder("disk");
    for (const char* folder : {"disk/System", "disk/System/Volumes", "disk/System/Volumes/Data",
                               "disk/Users", "disk/Applications", "disk/System/Volumes/Data/Users",
                               "disk/System/Volumes/Data/Applications",
                               "disk/System/Volumes/Data/private", "disk/System/Volumes/Data/Library"})
        tree.makeFolder(folder);
    tree.writeFile("disk/top.txt", 1000);
    tree.writeFile("disk/System/Volumes/Data/top.txt", 3000);
    tree.writeFile("disk/System/Volumes/Data/extra.txt", 2000);
    tree.writeFile("disk/System/Volumes/Data/private/secret", 4000);
    tree.writeFile("disk/System/Volumes/Data/Users/u", 8000);
    tree.writeFile("disk/System/Volumes/Data/Library/l", 8000);
    const std::string firmlinks = tree / "firmlinks";
    {
        const int fd = open(firmlinks.c_str(), O_WRONLY | O_CREAT, 0644);
        // Besides the two usable lines there are a blank line, a single-field line and a
        // three-field line. The /Library line with a doubled tab still takes effect.
        const std::string text = "/Users\tUsers\n\n/Library\t\tLibrary\none-field\n/a\tb\tc\n";
        ASSERT_EQ(write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
        close(fd);
    }

    ScanOptions options;
    options.startupDiskPath = disk;
    options.dataVolumePath = data;
    options.firmlinksPath = firmlinks;
    // When this is off, a plain folder is accepted as the data volume without being a mount root.
    options.dataVolumeMustBeMountRoot = false;
    const ScanResult result = runScan(disk, {}, options);
    const FileNodePtr root = result.root();
    ASSERT_TRUE(root);

    // Present at the top already: dropped. Missing at the top: merged, keeping their ids.
    std::vector<std::string> names;
    for (const FileNodePtr& c : root->children())
        names.emplace_back(c->name());
    std::sort(names.begin(), names.end());
    // Library is firmlinked, so the data volume's copy is not read at all and nothing merges.
    EXPECT_EQ(names, (std::vector<std::string>{"Applications", "System", "Users", "extra.txt",
                                               "private", "top.txt"}));
    // Merged entries keep their real ids under the data volume, not ids under the disk.
    EXPECT_EQ(child(root, "private")->id(), data + "/private");
    EXPECT_EQ(child(root, "extra.txt")->id(), data + "/extra.txt");
    EXPECT_EQ(child(root, "top.txt")->id(), disk + "/top.txt");
    EXPECT_EQ(child(root, "Users")->id(), disk + "/Users");
    EXPECT_EQ(child(root, "Applications")->id(), disk + "/Applications");
    const FileNodePtr secret = findNode(root, data + "/private/secret");
    ASSERT_TRUE(secret);
    // The merged folder sits directly under the root, so the path to its file starts there rather
    // than at System.
    EXPECT_EQ(pathTo(root, data + "/private/secret")->front().get(), child(root, "private"));

    // Without the firmlinks file the step ends silently.
    options.firmlinksPath = tree / "missing";
    const FileNodePtr plain = runScan(disk, {}, options).root();
    ASSERT_TRUE(plain);
    // With no firmlinks file nothing is merged.
    EXPECT_FALSE(child(plain, "private"));
}

// Refused access has to be the kernel's own refusal: as root every check passes, so the scan runs
// in a child process that has given up root for an unprivileged user.
TEST(DiskScannerAccess, UnreadableFolderBecomesADeniedNode)
{
    // The variable being set means this process is the re-executed child.
    const char* fixture = std::getenv("QUILLMORE_TEST_FIXTURE");
    // As root without the variable: build the tree, then fork and re-run this binary filtered to
    // this one test. The child gets the unprivileged ids and the tree path through the
    // environment.
    if (!fixture && geteuid() == 0) {
        TempTree tree;
        tree.writeFile("visible.txt", 6000);
        tree.makeFolder("locked");
        tree.writeFile("locked/hidden.bin", 100000);
        // Mode 0 removes every permission, which only a non-root process is refused by.
        ASSERT_EQ(chmod((tree / "locked").c_str(), 0), 0);
        const pid_t pid = fork();
        if (pid == 0) {
            const std::string uid = std::to_string(test::unprivilegedUser());
            const std::string gid = std::to_string(test::unprivilegedGroup());
            setenv("QUILLMORE_TEST_AS_UID", uid.c_str(), 1);
            setenv("QUILLMORE_TEST_AS_GID", gid.c_str(), 1);
            setenv("QUILLMORE_TEST_FIXTURE", tree.path().c_str(), 1);
            // /proc/self/exe re-runs the same test binary.
            execl("/proc/self/exe", "scanning-tests",
                  "--gtest_filter=DiskScannerAccess.UnreadableFolderBecomesADeniedNode", nullptr);
            // _exit skips the atexit handlers and static destructors of the forked copy.
            _exit(127);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFEXITED(status));
        // The child's exit status carries its own gtest result.
        EXPECT_EQ(WEXITSTATUS(status), 0) << "the unprivileged scan failed; see its output above";
        return;
    }
    std::string path;
    // Set only when a non-root process runs without the fixture variable and builds its own tree.
    std::unique_ptr<TempTree> own;
    if (fixture) {
        // A child still running as root would pass the permission checks and prove nothing.
        ASSERT_NE(geteuid(), 0u) << "the child did not give up root";
        path = fixture;
    } else {
        own = std::make_unique<TempTree>();
        own->writeFile("visible.txt", 6000);
        own->makeFolder("locked");
        own->writeFile("locked/hidden.bin", 100000);
        ASSERT_EQ(chmod((*own / "locked").c_str(), 0), 0);
        path = own->path();
    }
    const ScanResult result = runScan(path);
    const FileNodePtr root = result.root();
    ASSERT_TRUE(root);
    const FileNode* locked = child(root, "locked");
    ASSERT_TRUE(locked);
    EXPECT_TRUE(locked->isAccessDenied());
    EXPECT_TRUE(locked->isDirectory());
    // A denied folder has no size and no children but still counts as an item, so the root's count
    // of 2 is visible.txt plus locked.
    EXPECT_EQ(locked->size(), 0);
    EXPECT_TRUE(locked->children().empty());
    EXPECT_EQ(root->itemCount(), 2);
    EXPECT_EQ(root->size(), test::allocatedSize(path + "/visible.txt"));
    // The denied folder counts as one item in progress.
    EXPECT_EQ(result.events[result.events.size() - 2].progress.itemCount, 3);
}

} // namespace
} // namespace quillmore
