// Scans, their supersession, reuse of earlier trees, folder rescans, tree replacement and
// notices.
#include "SessionFixture.h"

#ifndef Q_MOC_RUN
#include "ScanChannel.h"
#endif

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

using namespace quillmore;
using namespace quillmore::test;
using namespace std::chrono_literals;

namespace {

// Every root that a finished phase showed, recorded as it is announced.
struct PhaseLog
{
    // Connected with the session as context, so the lambda is disconnected when the session is
    // destroyed; the kind of every phase is logged, a root only for finished phases.
    explicit PhaseLog(ScanSession& session)
    {
        QObject::connect(&session, &ScanSession::phaseChanged, &session, [this, &session] {
            kinds.push_back(session.phase().kind());
            if (session.phase().isFinished())
                roots.push_back(session.phase().root()->id());
        });
    }
    std::vector<ScanPhase::Kind> kinds;
    std::vector<std::string> roots;
};

} // namespace

class ScanSessionTest : public QObject
{
    Q_OBJECT

  private slots:
    void finishedScanShowsTreeAndRecordsIt();
    void supersededScanChangesNothing();
    void supersededStreamIsAbandonedAndItsEventsIgnored();
    void closeScanDropsRunningScan();
    void reusesEarlierTreesAsTheSameObjects();
    void reuseNoticeNamesThreeAndCountsTheRest();
    void enclosingTreeIsNeverReusedButGraftedLater();
    void openLocationInsideAndOutsideTheTree();
    void failedScanKeepsLocationForRetry();
    void refreshFolderGraftsTheNewSubtree();
    void refreshFolderOnRootRescans();
    void secondRefreshWhileOneRunsDoesNothing();
    void refreshAfterCloseScanIsDropped();
    void applyTreeCutsPathAndFiltersSelection();
    void noticeShownTwiceClearsAfterFirst();
    void newerNoticeStaysItsFullTime();
    void chooseFolderScansOnlyWhatWasChosen();
    void sessionGoneWhileWorkRuns();
};

void ScanSessionTest::finishedScanShowsTreeAndRecordsIt()
{
    DiskFixture disk;
    disk.makeFolder("Projects/app");
    disk.writeFile("Projects/app/main.c", 5000);
    disk.writeFile("notes.txt", 100);
    SessionRig rig;
    ScanSession& s = *rig.session;
    // A new session starts idle, with the Rings style.
    QCOMPARE(s.chartStyle(), ChartStyle::Rings);
    QVERIFY(s.phase().isIdle());

    QSignalSpy rootSpy(&s, &ScanSession::rootURLChanged);
    // startScan acts before it returns: the phase switches to scanning, the root location is
    // announced once, and the shown path is emptied.
    s.startScan(disk.path(), std::string("folder:x"));
    // At once: the location with zero counts, and nothing left of an earlier tree.
    QVERIFY(s.phase().isScanning());
    QCOMPARE(s.phase().progress(), (ScanProgress{0, 0, disk.path()}));
    QCOMPARE(s.rootURL(), std::optional(disk.path()));
    QCOMPARE(rootSpy.count(), 1);
    QVERIFY(s.path().empty());
    QVERIFY(s.isScanRunning());

    // waitUntilSettled reports true here and false for the failed scan further down, so it tells
    // whether the scan finished with a tree.
    QVERIFY(rig.waitUntilSettled());
    const FileNodePtr root = s.phase().root();
    QCOMPARE(root->id(), disk.path());
    QCOMPARE(s.path(), ScanSession::NodeList{root});
    // folderName decodes the root's raw name bytes with the local 8-bit file-name decoding.
    QCOMPARE(s.folderName(),
             QFile::decodeName(QByteArray::fromStdString(std::string(root->name()))));
    // The finished tree is kept under its root path, and the recents entry copies its total size
    // and item count.
    QCOMPARE(s.knownTrees().size(), size_t(1));
    QVERIFY(s.knownTrees().at(disk.path()) == root);
    QCOMPARE(s.recents()->locations().size(), 1);
    QCOMPARE(s.recents()->locations().front().path, disk.path());
    QCOMPARE(s.recents()->locations().front().totalSize, root->size());
    QCOMPARE(s.recents()->locations().front().itemCount, root->itemCount());
    QVERIFY(!s.notice()); // nothing was reused
}

void ScanSessionTest::supersededScanChangesNothing()
{
    DiskFixture disk;
    disk.makeFolder("a/deep");
    disk.writeFile("a/deep/f", 4000);
    disk.makeFolder("b");
    disk.writeFile("b/g", 8000);
    SessionRig rig;
    ScanSession& s = *rig.session;
    PhaseLog log(s);

    // Starting b before a finishes supersedes a, raises the generation by one and resets the
    // progress to b.
    s.startScan(disk.path("a"), std::string("folder:a"));
    const quint64 first = s.scanGeneration();
    s.startScan(disk.path("b"), std::string("folder:b"));
    QCOMPARE(s.scanGeneration(), first + 1);
    QVERIFY(s.phase().isScanning());
    QCOMPARE(s.phase().progress(), (ScanProgress{0, 0, disk.path("b")}));
    QCOMPARE(s.activeLocationID(), std::optional<std::string>("folder:b"));

    QVERIFY(rig.waitUntilSettled());
    // The log must hold b alone: a never shows a finished phase, not even late, and is never
    // recorded.
    QTest::qWait(200); // room for any late event of the first scan
    QCOMPARE(log.roots, std::vector<std::string>{disk.path("b")});
    QCOMPARE(s.phase().root()->id(), disk.path("b"));
    QCOMPARE(s.recents()->locations().size(), 1);
    QCOMPARE(s.recents()->locations().front().path, disk.path("b"));
}

void ScanSessionTest::supersededStreamIsAbandonedAndItsEventsIgnored()
{
    SessionRig rig;
    // With the fake scanner each startScan opens a channel, indexed in call order, whose events
    // the test pushes by hand.
    rig.fakeScanner = std::make_shared<FakeScanner>();
    rig.makeSession();
    ScanSession& s = *rig.session;
    FakeScanner& scanner = *rig.fakeScanner;
    QSignalSpy phaseSpy(&s, &ScanSession::phaseChanged);

    s.startScan("/data/old");
    scanner.channels[0]->push(ScanEvent::makeProgress({5, 500, "/data/old/x"}));
    // The channel's events reach the session asynchronously, so the checks poll with QTRY.
    QTRY_COMPARE(s.phase().progress().itemCount, int64_t(5));
    // Every progress event is announced, also one equal to the last.
    scanner.channels[0]->push(ScanEvent::makeProgress({5, 500, "/data/old/x"}));
    // Three announcements: the start, the first progress and its repeat.
    QTRY_COMPARE(phaseSpy.count(), 3);

    s.startScan("/data/new");
    // Superseding marks the old channel abandoned, and the phase restarts at zero counts for the
    // new location.
    QVERIFY(scanner.channels[0]->isAbandoned());
    QCOMPARE(s.phase().progress(), (ScanProgress{0, 0, "/data/new"}));
    const int announced = phaseSpy.count();
    // Late progress, a finished tree and the end of channel 0 are all given time to arrive and
    // must all be dropped.
    scanner.channels[0]->push(ScanEvent::makeProgress({99, 9900, "/data/old/y"}));
    scanner.channels[0]->push(
        ScanEvent::makeFinished(FileNode::makeDirectory("/data/old", "old", {})));
    scanner.channels[0]->end(std::nullopt);
    QTest::qWait(50);
    QCOMPARE(phaseSpy.count(), announced);
    QCOMPARE(s.phase().progress(), (ScanProgress{0, 0, "/data/new"}));

    // The current scan's cancellation (not asked for by the session) returns to idle.
    s.startScan("/data/third", std::string("volume:/data"));
    // Channel 1 belongs to a superseded scan, so its cancellation is ignored; only the
    // cancellation on channel 2 ends the current scan.
    scanner.channels[1]->end(ScanError{ECANCELED, "/data/new"});
    scanner.channels[2]->end(ScanError{ECANCELED, "/data/third"});
    QTRY_VERIFY(s.phase().isIdle());
    // Going idle after this cancellation drops the location identifier but keeps the root
    // location, and nothing is recorded.
    QVERIFY(!s.activeLocationID());
    QCOMPARE(s.rootURL(), std::optional<std::string>("/data/third"));
    QVERIFY(s.recents()->locations().isEmpty());
}

void ScanSessionTest::closeScanDropsRunningScan()
{
    DiskFixture disk;
    disk.writeFile("f", 100);
    SessionRig rig;
    ScanSession& s = *rig.session;
    s.startScan(disk.path(), std::string("folder:x"));
    QSignalSpy phaseSpy(&s, &ScanSession::phaseChanged);
    QSignalSpy activeSpy(&s, &ScanSession::activeLocationIDChanged);
    // closeScan announces the phase and the location identifier once each, and clears the root and
    // the folder name.
    s.closeScan();
    QCOMPARE(phaseSpy.count(), 1);
    QCOMPARE(activeSpy.count(), 1);
    QVERIFY(s.phase().isIdle());
    QVERIFY(!s.rootURL());
    QCOMPARE(s.folderName(), QString());
    // Enough time for the dropped scan to have finished: no later phase and no recents entry.
    QTest::qWait(300);
    QCOMPARE(phaseSpy.count(), 1);
    QVERIFY(s.recents()->locations().isEmpty());
    QVERIFY(!s.isScanRunning());
}

void ScanSessionTest::reusesEarlierTreesAsTheSameObjects()
{
    DiskFixture disk;
    disk.makeFolder("me/Projects/src");
    disk.writeFile("me/Projects/src/a.c", 3000);
    disk.writeFile("me/other.txt", 100);
    SessionRig rig;
    ScanSession& s = *rig.session;
    QVERIFY(rig.scan(disk.path("me/Projects")));
    const FileNodePtr projects = s.phase().root();

    QVERIFY(rig.scan(disk.path("me")));
    const FileNodePtr me = s.phase().root();
    // The earlier Projects tree is spliced into the new one as the very same object, and the
    // notice names it.
    QVERIFY(findNode(me, disk.path("me/Projects")) == projects);
    QCOMPARE(s.notice(),
             std::optional<QString>(QString::fromUtf8("Reused your earlier scans of “Projects”")));
    // The enclosing tree replaced the one inside it.
    QCOMPARE(s.knownTrees().size(), size_t(1));
    QVERIFY(s.knownTrees().at(disk.path("me")) == me);

    // A rescan of the root reads everything again: nothing strictly inside it is known.
    s.rescan();
    QVERIFY(rig.waitUntilSettled());
    // After the rescan, Projects is a freshly read object.
    QVERIFY(findNode(s.phase().root(), disk.path("me/Projects")) != projects);
}

void ScanSessionTest::reuseNoticeNamesThreeAndCountsTheRest()
{
    DiskFixture disk;
    const std::vector<std::string> names = {"A", "B", "C", "D", "E"};
    for (const std::string& name : names) {
        disk.makeFolder("top/" + name);
        disk.writeFile("top/" + name + "/f", 1000);
    }
    SessionRig rig;
    ScanSession& s = *rig.session;
    for (const std::string& name : names)
        QVERIFY(rig.scan(disk.path("top/" + name)));
    QCOMPARE(s.knownTrees().size(), names.size());
    QVERIFY(rig.scan(disk.path("top")));
    // The notice names the first three reused trees and counts the other 5 − 3 = 2.
    QCOMPARE(s.notice(), std::optional<QString>(QString::fromUtf8(
                             "Reused your earlier scans of “A”, “B”, “C” and 2 more")));
}

void ScanSessionTest::enclosingTreeIsNeverReusedButGraftedLater()
{
    DiskFixture disk;
    disk.makeFolder("me/Projects");
    disk.writeFile("me/Projects/a", 3000);
    SessionRig rig;
    ScanSession& s = *rig.session;
    // Scanning me first makes it the known tree that encloses Projects.
    QVERIFY(rig.scan(disk.path("me")));
    const FileNodePtr oldProjects = findNode(s.phase().root(), disk.path("me/Projects"));

    disk.writeFile("me/Projects/b", 20000);
    // The Projects scan reuses nothing from the enclosing tree and reads both files, a and the new
    // b.
    QVERIFY(rig.scan(disk.path("me/Projects")));
    const FileNodePtr projects = s.phase().root();
    QVERIFY(projects != oldProjects);
    QVERIFY(!s.notice());
    QCOMPARE(projects->children().size(), size_t(2));

    // Remembering the finished tree grafted it into the known tree of the enclosing folder.
    QCOMPARE(s.knownTrees().size(), size_t(1));
    const FileNodePtr known = s.knownTrees().at(disk.path("me"));
    // The enclosing known tree now holds the new Projects object in place of the old one.
    QVERIFY(findNode(known, disk.path("me/Projects")) == projects);

    // Scanning the enclosing folder again reuses nothing: the known tree is the folder itself.
    QVERIFY(rig.scan(disk.path("me")));
    QVERIFY(!s.notice());
}

void ScanSessionTest::openLocationInsideAndOutsideTheTree()
{
    DiskFixture disk;
    disk.makeFolder("root/sub/deeper");
    disk.writeFile("root/sub/deeper/f", 2000);
    disk.writeFile("root/file.txt", 100);
    disk.makeFolder("outside");
    SessionRig rig;
    ScanSession& s = *rig.session;
    QVERIFY(rig.scan(disk.path("root"), std::string("folder:root")));
    const FileNodePtr root = s.phase().root();
    s.setSelection({disk.path("root/file.txt")});
    s.setHovered(root);
    const quint64 generation = s.scanGeneration();

    QSignalSpy phaseSpy(&s, &ScanSession::phaseChanged);
    QSignalSpy pathSpy(&s, &ScanSession::pathChanged);
    QSignalSpy activeSpy(&s, &ScanSession::activeLocationIDChanged);
    // A folder inside, with a trailing slash: navigation only.
    s.openLocation(disk.path("root/sub/deeper") + "/", std::string("recent:deeper"));
    QCOMPARE(phaseSpy.count(), 0);
    QCOMPARE(pathSpy.count(), 1);
    QCOMPARE(activeSpy.count(), 1);
    // Navigation alone: the generation stays, and only the path and the location identifier
    // announce.
    QCOMPARE(s.scanGeneration(), generation);
    // The trailing slash is ignored: the path runs root, sub, deeper.
    QCOMPARE(s.path().size(), size_t(3));
    QCOMPARE(s.path().back()->id(), disk.path("root/sub/deeper"));
    QVERIFY(s.selection().empty());
    QVERIFY(!s.hovered());
    QCOMPARE(s.activeLocationID(), std::optional<std::string>("recent:deeper"));

    // The root itself: the stack goes back to [root].
    s.openLocation(disk.path("root"), std::string("folder:root"));
    QCOMPARE(s.path(), ScanSession::NodeList{root});
    QCOMPARE(phaseSpy.count(), 0);

    // A file inside the tree starts a scan.
    s.openLocation(disk.path("root/file.txt"));
    QVERIFY(s.phase().isScanning());
    QCOMPARE(s.scanGeneration(), generation + 1);
    // Only settling matters here; the result of this scan is not checked.
    rig.waitUntilSettled();

    // So does a location outside it.
    QVERIFY(rig.scan(disk.path("root")));
    s.openLocation(disk.path("outside"), std::string("volume:/x"));
    QVERIFY(s.phase().isScanning());
    QCOMPARE(s.phase().progress().currentPath, disk.path("outside"));
    QCOMPARE(s.activeLocationID(), std::optional<std::string>("volume:/x"));
    QVERIFY(rig.waitUntilSettled());
}

void ScanSessionTest::failedScanKeepsLocationForRetry()
{
    DiskFixture disk;
    SessionRig rig;
    ScanSession& s = *rig.session;
    // A recent location whose folder is gone.
    const std::string gone = disk.path("Old");
    s.openLocation(gone, "recent:" + gone);
    // The scan fails, so waitUntilSettled reports false.
    QVERIFY(!rig.waitUntilSettled());
    QVERIFY(s.phase().isFailed());
    // The failure is shown in the phase, naming the folder by its last component; the root
    // location and identifier stay, so a retry knows what to scan, and errorMessage stays empty.
    QCOMPARE(s.phase().message(), QString::fromUtf8("The folder “Old” doesn’t exist."));
    QCOMPARE(s.rootURL(), std::optional(gone));
    QCOMPARE(s.activeLocationID(), std::optional("recent:" + gone));
    QVERIFY(!s.errorMessage());
    // A failed scan is not recorded.
    QVERIFY(s.recents()->locations().isEmpty());

    // Retry scans the same location again with the same identifier; now it is there.
    disk.makeFolder("Old");
    disk.writeFile("Old/f", 100);
    s.rescan();
    QCOMPARE(s.activeLocationID(), std::optional("recent:" + gone));
    QVERIFY(rig.waitUntilSettled());
    QCOMPARE(s.phase().root()->id(), gone);
}

void ScanSessionTest::refreshFolderGraftsTheNewSubtree()
{
    DiskFixture disk;
    disk.makeFolder("root/sub/inner");
    disk.writeFile("root/sub/inner/a", 3000);
    disk.makeFolder("root/keep");
    disk.writeFile("root/keep/k", 9000);
    SessionRig rig;
    ScanSession& s = *rig.session;
    QVERIFY(rig.scan(disk.path("root")));
    const FileNodePtr root = s.phase().root();
    const FileNodePtr keep = findNode(root, disk.path("root/keep"));
    s.zoomIn(findNode(root, disk.path("root/sub/inner")));
    QCOMPARE(s.path().size(), size_t(3));
    const quint64 generation = s.scanGeneration();

    disk.writeFile("root/sub/inner/b", 50000);
    QSignalSpy refreshingSpy(&s, &ScanSession::refreshingIDChanged);
    // Refreshing a folder below the root reads only that folder, and its path is announced as
    // refreshingID until the refresh is done.
    s.refreshFolder(findNode(root, disk.path("root/sub")));
    QCOMPARE(s.refreshingID(), std::optional(disk.path("root/sub")));
    QTRY_VERIFY_WITH_TIMEOUT(!s.refreshingID(), 20000);
    // Two announcements: set at the start, cleared at the end.
    QCOMPARE(refreshingSpy.count(), 2);

    // A folder refresh is not a whole scan, so the generation stays.
    QCOMPARE(s.scanGeneration(), generation);
    const FileNodePtr newRoot = s.phase().root();
    // The refreshed subtree is grafted into a new root object, while untouched subtrees keep their
    // identity.
    QVERIFY(newRoot != root);
    QVERIFY(findNode(newRoot, disk.path("root/keep")) == keep); // untouched subtrees are shared
    QCOMPARE(findNode(newRoot, disk.path("root/sub/inner"))->children().size(), size_t(2));
    // The shown path survives with the same ids, now starting at the new root.
    QCOMPARE(s.path().size(), size_t(3));
    QVERIFY(s.path().front() == newRoot);
    QCOMPARE(s.path().back()->id(), disk.path("root/sub/inner"));
    QCOMPARE(s.notice(), std::optional<QString>(QString::fromUtf8("Updated “sub”")));
    // Only whole scans are recorded.
    QCOMPARE(s.recents()->locations().size(), 1);
    // The recents entry still holds the size from the whole scan, without the 50000 added bytes.
    QCOMPARE(s.recents()->locations().front().totalSize, root->size());
    // The known tree becomes the grafted root.
    QVERIFY(s.knownTrees().at(disk.path("root")) == newRoot);
}

void ScanSessionTest::refreshFolderOnRootRescans()
{
    DiskFixture disk;
    disk.makeFolder("root/sub");
    SessionRig rig;
    ScanSession& s = *rig.session;
    QVERIFY(rig.scan(disk.path("root"), std::string("folder:r")));
    const quint64 generation = s.scanGeneration();
    // Refreshing the root itself is a whole rescan: a new generation, no refreshingID and the same
    // location identifier.
    s.refreshFolder(s.phase().root());
    QVERIFY(s.phase().isScanning());
    QCOMPARE(s.scanGeneration(), generation + 1);
    QVERIFY(!s.refreshingID());
    QCOMPARE(s.activeLocationID(), std::optional<std::string>("folder:r"));
    QVERIFY(rig.waitUntilSettled());
    // The second whole scan of the same path still leaves one recents entry.
    QCOMPARE(s.recents()->locations().size(), 1);
}

void ScanSessionTest::secondRefreshWhileOneRunsDoesNothing()
{
    DiskFixture disk;
    disk.makeFolder("root/one");
    disk.makeFolder("root/two");
    disk.writeFile("root/one/a", 1000);
    disk.writeFile("root/two/b", 1000);
    SessionRig rig;
    ScanSession& s = *rig.session;
    QVERIFY(rig.scan(disk.path("root")));
    const FileNodePtr root = s.phase().root();
    // The first refresh runs; the second is ignored without any announcement.
    s.refreshFolder(findNode(root, disk.path("root/one")));
    QSignalSpy refreshingSpy(&s, &ScanSession::refreshingIDChanged);
    s.refreshFolder(findNode(root, disk.path("root/two")));
    QCOMPARE(refreshingSpy.count(), 0);
    QCOMPARE(s.refreshingID(), std::optional(disk.path("root/one")));
    // Files and folders of other trees are never refreshed.
    s.refreshFolder(findNode(root, disk.path("root/one/a")));
    s.refreshFolder(FileNode::makeDirectory("/elsewhere", "elsewhere", {}));
    QCOMPARE(refreshingSpy.count(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(!s.refreshingID(), 20000);
    // Only the first refresh ran, so the notice names only it.
    QCOMPARE(s.notice(), std::optional<QString>(QString::fromUtf8("Updated “one”")));
}

void ScanSessionTest::refreshAfterCloseScanIsDropped()
{
    DiskFixture disk;
    disk.makeFolder("root/sub");
    disk.writeFile("root/sub/a", 1000);
    SessionRig rig;
    ScanSession& s = *rig.session;
    QVERIFY(rig.scan(disk.path("root")));
    s.refreshFolder(findNode(s.phase().root(), disk.path("root/sub")));
    QVERIFY(s.refreshingID());
    // closeScan drops the running refresh and clears its id at once.
    s.closeScan();
    QVERIFY(!s.refreshingID());
    QSignalSpy phaseSpy(&s, &ScanSession::phaseChanged);
    QSignalSpy noticeSpy(&s, &ScanSession::noticeChanged);
    // Time for the refresh to have finished: it must neither change the phase nor show a notice.
    QTest::qWait(500);
    QCOMPARE(phaseSpy.count(), 0);
    QCOMPARE(noticeSpy.count(), 0);
    QVERIFY(s.phase().isIdle());
    QVERIFY(!s.refreshingID());
}

void ScanSessionTest::applyTreeCutsPathAndFiltersSelection()
{
    DiskFixture disk;
    disk.makeFolder("root/a/b/c");
    disk.writeFile("root/a/b/c/f", 4000);
    disk.writeFile("root/a/x", 2000);
    disk.writeFile("root/y", 1000);
    SessionRig rig;
    ScanSession& s = *rig.session;
    QVERIFY(rig.scan(disk.path("root")));
    const FileNodePtr root = s.phase().root();
    // The path is [root, a, b, c].
    s.zoomIn(findNode(root, disk.path("root/a/b/c")));
    QCOMPARE(s.path().size(), size_t(4));
    // root/never never existed, and root/a/b/c/f leaves the tree with b.
    s.setSelection({disk.path("root/a/b/c/f"), disk.path("root/a/x"), disk.path("root"),
                    disk.path("root/never")});
    s.setHovered(findNode(root, disk.path("root/y")));

    // The folder "b" (with the shown folder inside it) and the file "f" leave the tree.
    const FileNodePtr pruned = removingIDs(root, {disk.path("root/a/b")});
    QSignalSpy phaseSpy(&s, &ScanSession::phaseChanged);
    QSignalSpy pathSpy(&s, &ScanSession::pathChanged);
    QSignalSpy hoveredSpy(&s, &ScanSession::hoveredChanged);
    // One announcement each for phase, path and hover.
    s.applyTree(pruned);
    QCOMPARE(phaseSpy.count(), 1);
    QCOMPARE(pathSpy.count(), 1);
    QCOMPARE(hoveredSpy.count(), 1);
    QVERIFY(s.phase().root() == pruned);
    // The path is cut at the deepest folder still present, a, and now holds the pruned tree's node
    // for it.
    QCOMPARE(s.path().size(), size_t(2));
    QVERIFY(s.path()[0] == pruned);
    QCOMPARE(s.path()[1]->id(), disk.path("root/a"));
    QCOMPARE(s.path()[1]->size(), findNode(pruned, disk.path("root/a"))->size());
    // The selection keeps only ids still found in the pruned tree.
    QCOMPARE(s.selection(), (ScanSession::Selection{disk.path("root"), disk.path("root/a/x")}));
    // Hover is cleared although root/y remains in the pruned tree.
    QVERIFY(!s.hovered());
    // The known tree follows the applied one.
    QVERIFY(s.knownTrees().at(disk.path("root")) == pruned);
}

void ScanSessionTest::noticeShownTwiceClearsAfterFirst()
{
    // The timing checks below show notices lasting 400 ms here.
    SessionRig rig(400ms);
    ScanSession& s = *rig.session;
    QSignalSpy noticeSpy(&s, &ScanSession::noticeChanged);
    QElapsedTimer clock;
    clock.start();
    s.showNotice(QStringLiteral("Saved"));
    QTest::qWait(200);
    s.showNotice(QStringLiteral("Saved")); // equal: no announcement, but a timer of its own
    QCOMPARE(noticeSpy.count(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(!s.notice(), 2000);
    const qint64 elapsed = clock.elapsed();
    // Cleared about 400 ms after the first call, not after the second: the equal notice did not
    // extend it.
    QVERIFY2(elapsed >= 390 && elapsed < 580, qPrintable(QString::number(elapsed)));
    QCOMPARE(noticeSpy.count(), 2);
    QTest::qWait(300); // the second timer finds nothing to clear
    QCOMPARE(noticeSpy.count(), 2);
}

void ScanSessionTest::newerNoticeStaysItsFullTime()
{
    SessionRig rig(400ms);
    ScanSession& s = *rig.session;
    QElapsedTimer clock;
    clock.start();
    s.showNotice(QStringLiteral("First"));
    QTest::qWait(200);
    // A different notice replaces the first and gets its own full 400 ms.
    s.showNotice(QStringLiteral("Second"));
    QTest::qWait(300); // past the first notice's end
    QCOMPARE(s.notice(), std::optional<QString>(QStringLiteral("Second")));
    QTRY_VERIFY_WITH_TIMEOUT(!s.notice(), 2000);
    // Cleared no earlier than about 200 + 400 = 600 ms, with 10 ms of slack.
    QVERIFY2(clock.elapsed() >= 590, qPrintable(QString::number(clock.elapsed())));
}

void ScanSessionTest::chooseFolderScansOnlyWhatWasChosen()
{
    DiskFixture disk;
    disk.writeFile("f", 100);
    SessionRig rig;
    ScanSession& s = *rig.session;

    std::optional<bool> result;
    QSignalSpy phaseSpy(&s, &ScanSession::phaseChanged);
    // The picker has no answer yet, so the callback gets false at once and nothing starts; the
    // picker still received the proposed start folder.
    s.chooseFolder(disk.path(), std::string("folder:x"), [&](bool started) { result = started; });
    QCOMPARE(result, std::optional(false));
    QCOMPARE(rig.picker->lastStart, std::optional(disk.path()));
    QCOMPARE(phaseSpy.count(), 0);

    rig.picker->answer = disk.path();
    // Now the picker answers with the folder: the callback gets true, and a scan starts without a
    // location identifier.
    s.chooseFolder(std::nullopt, std::nullopt, [&](bool started) { result = started; });
    QCOMPARE(result, std::optional(true));
    QVERIFY(s.phase().isScanning());
    QVERIFY(!s.activeLocationID());
    QVERIFY(rig.waitUntilSettled());
}

void ScanSessionTest::sessionGoneWhileWorkRuns()
{
    DiskFixture disk;
    disk.makeFolder("root/sub");
    disk.writeFile("root/sub/a", 1000);
    SessionRig rig(100ms, 50ms);
    QVERIFY(rig.scan(disk.path("root")));
    rig.session->refreshFolder(findNode(rig.session->phase().root(), disk.path("root/sub")));
    rig.session->showNotice(QStringLiteral("x"));
    rig.session->refreshVolumesLater();
    rig.session->startScan(disk.path("root"));
    // The session is destroyed while the refresh, the notice timer, the delayed volume refresh and
    // the new scan are all pending.
    rig.session.reset();
    // Nothing may run against the destroyed session (the sanitizer build watches this).
    QTest::qWait(400);
    QVERIFY(!rig.session);
}

// Hands out the test as a plain QObject.
QObject* makeScanSessionTest()
{
    return new ScanSessionTest;
}

#include "ScanSessionTest.moc"
