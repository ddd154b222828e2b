// Zooming, breadcrumbs, selection, hover, reveal and copy on an in-memory tree.
#include "SessionFixture.h"

#include <QSignalSpy>
#include <QTest>

using namespace quillmore;
using namespace quillmore::test;

namespace {

// /r
//   big/            (folder)
//     mid/          (folder)
//       deep/       (folder with one file)
//         d.bin 400
//       m.bin 300
//   empty/          (folder without children)
//   small.txt 50
//   café\xE9        (a name that is not UTF-8)
FileNodePtr sampleTree()
{
    auto deep = FileNode::makeDirectory(
        "/r/big/mid/deep", "deep", {FileNode::makeFile("/r/big/mid/deep/d.bin", "d.bin", 400)});
    auto mid = FileNode::makeDirectory(
        "/r/big/mid", "mid", {deep, FileNode::makeFile("/r/big/mid/m.bin", "m.bin", 300)});
    auto big = FileNode::makeDirectory("/r/big", "big", {mid});
    return FileNode::makeDirectory("/r", "r",
                                   {big, FileNode::makeDirectory("/r/empty", "empty", {}),
                                    FileNode::makeFile("/r/small.txt", "small.txt", 50),
                                    FileNode::makeFile("/r/caf\xE9", "caf\xE9", 10)});
}

} // namespace

// QtTest runs each private slot as a test and calls init before every one, so each test starts
// from a fresh rig showing a fresh sample tree.
class NavigationTest : public QObject
{
    Q_OBJECT

  private slots:
    void init();
    void zoomInPushesTheWholeChainAndZoomOutSelectsWhatItLeft();
    void zoomInOnFileOrEmptyFolderChangesNothing();
    void zoomOutAtRootChangesNothing();
    void breadcrumbCutsTheStack();
    void selectedNodesAreLargestFirstAndOnlyWhenFinished();
    void equalValuesAnnounceNothing();
    void revealAndCopyPassTheExactPaths();

  private:
    std::unique_ptr<SessionRig> m_rig;
    FileNodePtr m_root;
};

void NavigationTest::init()
{
    m_rig = std::make_unique<SessionRig>();
    m_root = sampleTree();
    // Replacing the (absent) tree installs this one, as a finished scan would.
    m_rig->session->applyTree(m_root);
    QVERIFY(m_rig->session->phase().isFinished());
    QCOMPARE(m_rig->session->path(), ScanSession::NodeList{m_root});
}

void NavigationTest::zoomInPushesTheWholeChainAndZoomOutSelectsWhatItLeft()
{
    ScanSession& s = *m_rig->session;
    s.setSelection({"/r/small.txt"});
    s.setHovered(findNode(m_root, "/r/small.txt"));
    // Zooming from [r] onto /r/big/mid pushes both /r/big and /r/big/mid, giving three entries,
    // and clears selection and hover.
    s.zoomIn(findNode(m_root, "/r/big/mid"));
    QCOMPARE(s.path().size(), size_t(3));
    QCOMPARE(s.path()[1]->id(), std::string("/r/big"));
    QCOMPARE(s.path()[2]->id(), std::string("/r/big/mid"));
    QVERIFY(s.selection().empty());
    QVERIFY(!s.hovered());

    // A folder that is not inside the shown folder cannot be zoomed into.
    QSignalSpy pathSpy(&s, &ScanSession::pathChanged);
    // Both the root and /r/big enclose the shown /r/big/mid, so neither counts as inside it.
    s.zoomIn(m_root);
    s.zoomIn(findNode(m_root, "/r/big"));
    QCOMPARE(pathSpy.count(), 0);

    // Zooming out pops /r/big/mid and selects it, so the folder just left stays marked.
    s.zoomOut();
    QCOMPARE(s.path().size(), size_t(2));
    QCOMPARE(s.path().back()->id(), std::string("/r/big"));
    QCOMPARE(s.selection(), ScanSession::Selection{"/r/big/mid"});
}

void NavigationTest::zoomInOnFileOrEmptyFolderChangesNothing()
{
    ScanSession& s = *m_rig->session;
    s.setSelection({"/r/small.txt"});
    QSignalSpy pathSpy(&s, &ScanSession::pathChanged);
    QSignalSpy selectionSpy(&s, &ScanSession::selectionChanged);
    // A file has nothing to zoom into, and neither has a folder without children; the selection
    // stays as it was.
    s.zoomIn(findNode(m_root, "/r/small.txt"));
    s.zoomIn(findNode(m_root, "/r/empty"));
    QCOMPARE(pathSpy.count(), 0);
    QCOMPARE(selectionSpy.count(), 0);
    QCOMPARE(s.selection(), ScanSession::Selection{"/r/small.txt"});
}

void NavigationTest::zoomOutAtRootChangesNothing()
{
    ScanSession& s = *m_rig->session;
    s.setSelection({"/r/small.txt"});
    QSignalSpy pathSpy(&s, &ScanSession::pathChanged);
    QSignalSpy selectionSpy(&s, &ScanSession::selectionChanged);
    // With only the root shown there is nothing to pop.
    s.zoomOut();
    QCOMPARE(pathSpy.count(), 0);
    QCOMPARE(selectionSpy.count(), 0);
}

void NavigationTest::breadcrumbCutsTheStack()
{
    ScanSession& s = *m_rig->session;
    // One call from [r] gives [r, big, mid, deep].
    s.zoomIn(findNode(m_root, "/r/big/mid/deep"));
    QCOMPARE(s.path().size(), size_t(4));

    // The last index keeps the stack but clears selection and hover.
    s.setSelection({"/r/big/mid/deep/d.bin"});
    s.setHovered(findNode(m_root, "/r/big/mid/deep/d.bin"));
    QSignalSpy pathSpy(&s, &ScanSession::pathChanged);
    // Index 3 is the shown folder itself.
    s.navigateToBreadcrumb(3);
    QCOMPARE(pathSpy.count(), 0);
    QVERIFY(s.selection().empty());
    QVERIFY(!s.hovered());

    // Index 1 keeps entries 0 and 1: [r, big].
    s.navigateToBreadcrumb(1);
    QCOMPARE(s.path().size(), size_t(2));
    QCOMPARE(s.path().back()->id(), std::string("/r/big"));

    // Indices past the end or below zero are ignored.
    s.navigateToBreadcrumb(5);
    s.navigateToBreadcrumb(-1);
    QCOMPARE(s.path().size(), size_t(2));
}

void NavigationTest::selectedNodesAreLargestFirstAndOnlyWhenFinished()
{
    ScanSession& s = *m_rig->session;
    // Paths that match no node (/r/gone, /elsewhere) drop out; the rest come largest first: the
    // root, then m.bin at 300, then small.txt at 50.
    s.setSelection({"/r/small.txt", "/r/big/mid/m.bin", "/r", "/r/gone", "/elsewhere"});
    const ScanSession::NodeList nodes = s.selectedNodes();
    QCOMPARE(nodes.size(), size_t(3));
    QVERIFY(nodes[0] == m_root);
    QCOMPARE(nodes[1]->id(), std::string("/r/big/mid/m.bin"));
    QCOMPARE(nodes[2]->id(), std::string("/r/small.txt"));

    DiskFixture disk;
    // While this scan runs the phase is no longer finished, so no selection resolves to nodes.
    s.startScan(disk.path());
    s.setSelection({"/r/small.txt"});
    QVERIFY(s.selectedNodes().empty());
    // The scan is awaited so that it settles within this test.
    m_rig->waitUntilSettled();
}

void NavigationTest::equalValuesAnnounceNothing()
{
    ScanSession& s = *m_rig->session;
    QSignalSpy styleSpy(&s, &ScanSession::chartStyleChanged);
    // Rings is the style already set, so only the change to Treemap announces.
    s.setChartStyle(ChartStyle::Rings);
    QCOMPARE(styleSpy.count(), 0);
    s.setChartStyle(ChartStyle::Treemap);
    QCOMPARE(styleSpy.count(), 1);
    // Raw values map to styles; an unknown one such as pie gives nothing.
    QCOMPARE(chartStyleFromRawValue("treemap"), std::optional(ChartStyle::Treemap));
    QCOMPARE(chartStyleFromRawValue("pie"), std::nullopt);

    // Hover compares by node equality: a different object with equal values is no change.
    QSignalSpy hoveredSpy(&s, &ScanSession::hoveredChanged);
    // From no hover to a node: one announcement.
    s.setHovered(FileNode::makeFile("/r/small.txt", "small.txt", 50));
    QCOMPARE(hoveredSpy.count(), 1);
    // The tree's own node has the same values as the node just hovered, so this is no change.
    s.setHovered(findNode(m_root, "/r/small.txt"));
    QCOMPARE(hoveredSpy.count(), 1);
    // Only the size differs, which is enough to announce.
    s.setHovered(FileNode::makeFile("/r/small.txt", "small.txt", 51));
    QCOMPARE(hoveredSpy.count(), 2);

    // The path too: an equal tree in place of the shown one announces no path change, while
    // the phase announces every assignment.
    QSignalSpy pathSpy(&s, &ScanSession::pathChanged);
    QSignalSpy phaseSpy(&s, &ScanSession::phaseChanged);
    // sampleTree builds new objects equal to the shown ones.
    s.applyTree(sampleTree());
    QCOMPARE(pathSpy.count(), 0);
    QCOMPARE(phaseSpy.count(), 1);
    // The shown path nonetheless starts at the newly applied root.
    QVERIFY(s.path().front() == s.phase().root());
}

void NavigationTest::revealAndCopyPassTheExactPaths()
{
    ScanSession& s = *m_rig->session;
    const FileNodePtr odd = findNode(m_root, "/r/caf\xE9");
    const FileNodePtr big = findNode(m_root, "/r/big");
    // Empty lists reach neither the revealer nor the clipboard.
    s.reveal({});
    s.copyPaths({});
    QVERIFY(m_rig->revealer->calls.empty());
    QVERIFY(m_rig->clipboard->texts.empty());

    // All nodes go to the revealer in one call, in the order given, with the name's non-UTF-8 byte
    // unchanged.
    s.reveal({odd, big});
    QCOMPARE(m_rig->revealer->calls.size(), size_t(1));
    QCOMPARE(m_rig->revealer->calls[0], (std::vector<std::string>{"/r/caf\xE9", "/r/big"}));

    // Copied paths are joined with newlines, without a trailing one.
    s.copyPaths({big, findNode(m_root, "/r/small.txt")});
    QCOMPARE(m_rig->clipboard->texts, std::vector<QString>{QStringLiteral("/r/big\n/r/small.txt")});
}

// Hands out the test as a plain QObject; the moc include below supplies the meta-object for this
// class, which is declared in a .cpp file.
QObject* makeNavigationTest()
{
    return new NavigationTest;
}

#include "NavigationTest.moc"
