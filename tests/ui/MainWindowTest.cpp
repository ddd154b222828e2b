// Journeys through the real window over a scan session with fake desktop services: which screen,
// title and toolbar each phase shows, the menu commands, the results' wiring to the session,
// the notice banner and the error alert.
#include "MainWindow.h"

#include "ActivityIndicator.h"
#include "BreadcrumbBar.h"
#include "ChartPane.h"
#include "ChartStylePicker.h"
#include "ContentView.h"
#include "DetailPane.h"
#include "FileTreeList.h"
#include "LocationsSidebar.h"
#include "NoticeBanner.h"
#include "ResultsView.h"
#include "RingChartView.h"
#include "ScanErrorView.h"
#include "ScanProgressView.h"
#include "TreemapView.h"
#include "WelcomeView.h"
#include "WindowFixture.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

namespace quillmore {
namespace {

// Drives one MainWindow and its scan session through whole journeys and checks that window and
// session agree after each step. Each WindowRig test starts from the fixture's window at its
// welcome screen; scanFixture scans a folder on disk and must succeed before any results widget is
// checked. Setting scans->hold keeps a started scan running until a held entry is ended, while
// picker and revealer record what they are asked. Steps go in through the session, window actions,
// key presses or signals emitted on child widgets, and outcomes that arrive later are awaited with
// QTest::qWaitFor or eventually.
TEST(WindowTitle, FollowsThePhase)
{
    // A fixed US English locale makes the formatting predictable: 1234 files of 1000 bytes total
    // 1,234,000 bytes, which the expected title rounds to "1.2 MB", and the count gets a comma as
    // "1,234".
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    std::vector<FileNodePtr> files;
    for (int i = 0; i < 1234; ++i)
        files.push_back(
            FileNode::makeFile("/data/Photos/" + std::to_string(i), std::to_string(i), 1000));
    const FileNodePtr photos = FileNode::makeDirectory("/data/Photos", "Photos", std::move(files));
    // Only the finished phase names a folder; idle and failed both fall back to the application
    // name.
    const struct
    {
        ScanPhase phase;
        QString title;
    } cases[] = {
        {ScanPhase::idle(), "Quillmore"},
        {ScanPhase::scanning({}), "Scanning…"},
        {ScanPhase::failed("No such file or directory"), "Quillmore"},
        {ScanPhase::finished(photos), "Photos — 1.2 MB · 1,234 items"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MainWindow::titleFor(c.phase), c.title);
}

TEST_F(WindowRig, EachPhaseShowsItsScreenTitleAndToolbar)
{
    // Before any scan the welcome screen shows and the toolbar has no visible buttons.
    EXPECT_EQ(detail()->currentScreen(), detail()->welcomeView());
    EXPECT_TRUE(detail()->welcomeView()->isVisible());
    EXPECT_EQ(window->windowTitle(), "Quillmore");
    EXPECT_TRUE(visibleToolBar().isEmpty());

    // Holding the scan keeps the session in its scanning phase so that screen, title and toolbar
    // can be checked.
    scans->hold = true;
    session->startScan(folder());
    EXPECT_EQ(detail()->currentScreen(), detail()->progressView());
    EXPECT_TRUE(detail()->progressView()->isVisible());
    EXPECT_EQ(window->windowTitle(), "Scanning…");
    EXPECT_EQ(visibleToolBar(), QStringList{"Cancel Scan"});

    // Cancelling returns the session to idle, which brings the welcome screen back and empties the
    // toolbar again.
    window->cancelScanAction()->trigger();
    EXPECT_TRUE(session->phase().isIdle());
    EXPECT_EQ(detail()->currentScreen(), detail()->welcomeView());
    EXPECT_TRUE(visibleToolBar().isEmpty());

    // Cleared first, or scanFixture's own scan would stay held and never finish.
    scans->hold = false;
    ASSERT_TRUE(scanFixture());
    const FileNodePtr root = session->phase().root();
    EXPECT_EQ(detail()->currentScreen(), detail()->resultsView());
    EXPECT_TRUE(results()->isVisible());
    EXPECT_EQ(window->windowTitle(), MainWindow::titleFor(session->phase()));
    // The title starts with the scanned folder's own name followed by the em dash separator.
    EXPECT_TRUE(window->windowTitle().startsWith(QFileInfo(m_disk.path()).fileName() + " — "));
    EXPECT_EQ(visibleToolBar(), finishedToolBar());

    // The title names the scanned root, not the folder shown.
    session->zoomIn(child("Photos"));
    // Compared with a title built from the root saved before zooming, so a title that followed the
    // zoom would fail here.
    EXPECT_EQ(window->windowTitle(), MainWindow::titleFor(ScanPhase::finished(root)));
}

TEST_F(WindowRig, FailedScanShowsTheErrorScreenAndRetryScansAgain)
{
    // A folder this test never creates, so its scan ends in the failed phase.
    const std::string missing = folder("missing");
    session->startScan(missing);
    // Failure is reported asynchronously, so the test waits up to 20 seconds for it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return session->phase().isFailed(); }, 20000));
    EXPECT_EQ(detail()->currentScreen(), detail()->errorView());
    EXPECT_TRUE(detail()->errorView()->isVisible());
    EXPECT_EQ(detail()->errorView()->message(), session->phase().message());
    // Guards against an error screen that shows a blank reason.
    EXPECT_FALSE(detail()->errorView()->message().isEmpty());
    EXPECT_EQ(window->windowTitle(), "Quillmore");
    EXPECT_TRUE(visibleToolBar().isEmpty());

    // Retry starts the same scan again; Back closes it.
    emit detail()->errorView()->retryRequested();
    ASSERT_TRUE(QTest::qWaitFor([&] { return session->phase().isFailed(); }, 20000));
    // The scanner saw the same path twice, so Retry reused the failed location instead of asking
    // for a new one.
    EXPECT_EQ(scans->locations, (std::vector<std::string>{missing, missing}));
    emit detail()->errorView()->dismissRequested();
    EXPECT_TRUE(session->phase().isIdle());
    EXPECT_EQ(detail()->currentScreen(), detail()->welcomeView());
}

TEST_F(WindowRig, MenuCommandsFollowTheScan)
{
    // With no scan, Rescan and Close Scan are disabled, so the Ctrl+R and Ctrl+Shift+W presses
    // below must not start anything.
    EXPECT_FALSE(window->rescanAction()->isEnabled());
    EXPECT_FALSE(window->closeScanAction()->isEnabled());
    EXPECT_TRUE(window->scanFolderAction()->isEnabled());
    QTest::keyClick(window.get(), Qt::Key_R, Qt::ControlModifier);
    QTest::keyClick(window.get(), Qt::Key_W, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(scans->locations.empty());

    // Ctrl+O opens the folder picker; the folder chosen there is scanned.
    picker->answer = folder();
    QTest::keyClick(window.get(), Qt::Key_O, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return session->phase().isFinished(); }, 20000));
    EXPECT_EQ(picker->calls, 1);
    EXPECT_TRUE(window->rescanAction()->isEnabled());
    EXPECT_TRUE(window->closeScanAction()->isEnabled());

    // Ctrl+R is the menu's and the toolbar's one Rescan.
    QTest::keyClick(window.get(), Qt::Key_R, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return session->phase().isFinished(); }, 20000));
    // A second recorded location shows that Ctrl+R started a new scan rather than doing nothing.
    EXPECT_EQ(scans->locations.size(), 2u);

    QTest::keyClick(window.get(), Qt::Key_W, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(session->phase().isIdle());
    EXPECT_FALSE(window->rescanAction()->isEnabled());
    EXPECT_FALSE(window->closeScanAction()->isEnabled());
}

TEST_F(WindowRig, EnclosingFolderOnlyBelowTheRoot)
{
    ASSERT_TRUE(scanFixture());
    // At the root there is no enclosing folder, so Ctrl+Up is disabled and the path keeps its
    // single entry.
    EXPECT_FALSE(window->enclosingFolderAction()->isEnabled());
    QTest::keyClick(window.get(), Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(session->path().size(), 1u);

    const FileNodePtr photos = child("Photos");
    session->zoomIn(photos);
    ASSERT_EQ(session->path().size(), 2u);
    EXPECT_TRUE(window->enclosingFolderAction()->isEnabled());
    // From two levels deep Ctrl+Up goes back one, and at the root the action disables itself
    // again.
    QTest::keyClick(window.get(), Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(session->path().size(), 1u);
    EXPECT_FALSE(window->enclosingFolderAction()->isEnabled());
}

TEST_F(WindowRig, RevealShowsTheSelectionElseTheFolderShown)
{
    ASSERT_TRUE(scanFixture());
    session->zoomIn(child("Photos"));
    const std::string photos = session->path().back()->id();
    // With nothing selected, Reveal falls back to the folder shown; after selecting two files it
    // reveals exactly those, in that order.
    window->revealAction()->trigger();
    session->setSelection({photos + "/a.jpg", photos + "/b.jpg"});
    window->revealAction()->trigger();
    EXPECT_EQ(revealer->calls, (std::vector<std::vector<std::string>>{
                                   {photos}, {photos + "/a.jpg", photos + "/b.jpg"}}));
}

TEST_F(WindowRig, FolderRescanShowsTheSpinnerAndItsErrorInTheAlert)
{
    ASSERT_TRUE(scanFixture());
    scans->hold = true;
    session->refreshFolder(child("Photos"));
    // A refresh of one folder is in progress while the held scan stays open.
    ASSERT_TRUE(session->refreshingID().has_value());
    // finishedToolBar(true) is the toolbar list expected while a refresh runs; after it ends,
    // finishedToolBar(false) must match.
    EXPECT_EQ(visibleToolBar(), finishedToolBar(true));
    EXPECT_TRUE(eventually([&] { return window->refreshIndicator()->isAnimating(); }));
    EXPECT_TRUE(window->enclosingFolderAction()->isVisible());

    // Ends the held refresh with a permission error for the folder being refreshed, which must
    // clear refreshingID and set the session's error message.
    scans->held.back()->end(ScanError{EACCES, session->refreshingID().value()});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !session->refreshingID(); }, 5000));
    EXPECT_EQ(visibleToolBar(), finishedToolBar(false));
    EXPECT_TRUE(eventually([&] { return !window->refreshIndicator()->isAnimating(); }));

    ASSERT_TRUE(session->errorMessage().has_value());
    QMessageBox* alert = results()->errorAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_TRUE(alert->isVisible());
    EXPECT_EQ(alert->windowTitle(), "Couldn’t Move to Trash");
    EXPECT_EQ(alert->text(), "Couldn’t Move to Trash");
    // The alert's detail text is the session's message word for word.
    EXPECT_EQ(alert->informativeText(), *session->errorMessage());
}

TEST_F(WindowRig, ErrorAlertShowsTheMessageAndOkOrClearingEndsIt)
{
    // Setting a message alone opens the alert; no scan is needed.
    session->setErrorMessage(QString("“a.jpg”: Permission denied"));
    QPointer<QMessageBox> alert = results()->errorAlert();
    ASSERT_TRUE(alert);
    EXPECT_TRUE(alert->isVisible());
    EXPECT_EQ(alert->informativeText(), "“a.jpg”: Permission denied");
    ASSERT_EQ(alert->buttons().size(), 1);
    EXPECT_EQ(alert->buttons().front()->text(), "OK");

    // A newer message replaces the text of the open alert.
    session->setErrorMessage(QString("second"));
    // A second message reuses the open alert rather than stacking another one.
    EXPECT_EQ(results()->errorAlert(), alert.data());
    EXPECT_EQ(alert->informativeText(), "second");

    // OK clears the session's message; the alert may be deleted or only hidden, so the QPointer
    // check accepts either.
    alert->buttons().front()->click();
    EXPECT_FALSE(session->errorMessage().has_value());
    EXPECT_TRUE(!alert || !alert->isVisible());

    // Cleared by someone else: the alert goes, and the next message opens a new one.
    session->setErrorMessage(QString("third"));
    alert = results()->errorAlert();
    ASSERT_TRUE(alert);
    // Clearing from the session side closes the alert and leaves the results view with no alert at
    // all.
    session->setErrorMessage(std::nullopt);
    EXPECT_TRUE(!alert || !alert->isVisible());
    EXPECT_EQ(results()->errorAlert(), nullptr);
}

TEST_F(WindowRig, ResultsWireTheListAndBreadcrumbsToTheSession)
{
    ASSERT_TRUE(scanFixture());
    FileTreeList* list = results()->fileList();
    // The list's root follows the last entry of the session path.
    EXPECT_EQ(list->root(), session->path().back());

    const FileNodePtr photos = child("Photos");
    // Opening a folder in the list zooms the session, and list, breadcrumbs and chart all follow
    // the new path.
    emit list->openRequested(photos);
    ASSERT_EQ(session->path().size(), 2u);
    EXPECT_EQ(list->root(), session->path().back());
    EXPECT_EQ(results()->breadcrumbs()->path(), session->path());
    EXPECT_EQ(results()->chartPane()->node(), session->path().back());

    const std::string a = session->path().back()->id() + "/a.jpg";
    emit list->selectionEdited({a});
    EXPECT_EQ(session->selection(), std::set<std::string>{a});

    // Only an earlier crumb navigates; the last one (shown now) and bad indexes do nothing, so
    // the selection stays.
    for (qsizetype index : {qsizetype(1), qsizetype(-1), qsizetype(7)}) {
        // With a path of two, index 1 is the crumb already shown, while -1 and 7 lie outside the
        // path.
        emit results()->breadcrumbs()->crumbSelected(index);
        EXPECT_EQ(session->path().size(), 2u) << index;
        EXPECT_EQ(session->selection(), std::set<std::string>{a}) << index;
    }
    emit results()->breadcrumbs()->crumbSelected(0);
    EXPECT_EQ(session->path().size(), 1u);

    // The list hands over nodes; the revealer receives their ids.
    emit list->revealRequested({photos});
    EXPECT_EQ(revealer->calls, (std::vector<std::vector<std::string>>{{photos->id()}}));
}

TEST_F(WindowRig, ChartFollowsStyleAndKeepsSelectionAndHover)
{
    ASSERT_TRUE(scanFixture());
    ChartPane* pane = results()->chartPane();
    auto* rings = qobject_cast<RingChartView*>(pane->chart());
    ASSERT_NE(rings, nullptr);
    // Rings start six levels deep, and at the root there is nowhere to zoom out to.
    EXPECT_EQ(rings->maxDepth(), 6);
    EXPECT_FALSE(rings->canZoomOut());
    EXPECT_EQ(rings->focusPolicy(), Qt::StrongFocus);

    const FileNodePtr photos = child("Photos");
    const FileNodePtr notes = child("Notes");
    session->setSelection({notes->id()});
    session->setHovered(photos);
    EXPECT_EQ(rings->selection(), std::set<std::string>{notes->id()});
    EXPECT_EQ(rings->hoveredNode(), photos);

    // Clicking the picker sets the session's style, and the pane builds a treemap three levels
    // deep that takes root, selection and hover from the session.
    QTest::mouseClick(window->chartStylePicker()->button(ChartStyle::Treemap), Qt::LeftButton);
    EXPECT_EQ(session->chartStyle(), ChartStyle::Treemap);
    auto* treemap = qobject_cast<TreemapView*>(pane->chart());
    ASSERT_NE(treemap, nullptr);
    EXPECT_EQ(treemap->maxDepth(), 3);
    EXPECT_EQ(treemap->root(), session->path().back());
    EXPECT_EQ(treemap->selection(), std::set<std::string>{notes->id()});
    EXPECT_EQ(treemap->hoveredNode(), photos);
    // Replacing the chart widget leaves the session's hover as it was.
    EXPECT_EQ(session->hovered(), photos);

    // The session's style is mirrored back into the picker.
    session->setChartStyle(ChartStyle::Rings);
    EXPECT_EQ(window->chartStylePicker()->style(), ChartStyle::Rings);
    // Switching style replaces the chart widget, so the rings view is fetched again before use.
    rings = qobject_cast<RingChartView*>(pane->chart());
    ASSERT_NE(rings, nullptr);

    // The chart's own signals reach the session.
    emit rings->onSelect(photos, Qt::NoModifier);
    EXPECT_EQ(session->selection(), std::set<std::string>{photos->id()});
    emit rings->onZoom(photos);
    ASSERT_EQ(session->path().size(), 2u);
    // Another folder gets a new chart, which can lead back out.
    auto* inner = qobject_cast<RingChartView*>(pane->chart());
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->root(), session->path().back());
    EXPECT_TRUE(inner->canZoomOut());
    emit inner->onZoomOut();
    EXPECT_EQ(session->path().size(), 1u);
}

TEST_F(WindowRig, FolderOfSizeZeroShowsNothingToShow)
{
    // Empty holds only an empty subfolder, so it has an item but a total size of 0.
    QDir(m_disk.path()).mkpath("Empty/Inner");
    ASSERT_TRUE(scanFixture("Empty"));
    ASSERT_EQ(session->phase().root()->size(), 0);
    ChartPane* pane = results()->chartPane();
    // With no data the pane holds no chart widget, only its empty state.
    EXPECT_EQ(pane->chart(), nullptr);
    ASSERT_TRUE(pane->emptyState()->isVisible());
    QStringList texts;
    for (QLabel* label : pane->emptyState()->findChildren<QLabel*>())
        texts << label->text();
    EXPECT_TRUE(texts.contains("Nothing to Show"));
    EXPECT_TRUE(texts.contains("This folder doesn’t contain any data."));

    // A folder with data shows a chart again.
    window->closeScanAction()->trigger();
    ASSERT_TRUE(scanFixture());
    EXPECT_NE(pane->chart(), nullptr);
    EXPECT_FALSE(pane->emptyState()->isVisible());
}

TEST_F(WindowRig, NoticeBannerComesAndGoesWithTheNotice)
{
    // The window is rebuilt with a 900 ms setting; the notice then clears without any further
    // call, which the last two checks wait for.
    makeWindow(std::chrono::milliseconds(900));
    ASSERT_TRUE(scanFixture());
    NoticeBanner* banner = results()->noticeBanner();
    EXPECT_FALSE(banner->isVisible());
    session->showNotice("Updated “Photos”");
    EXPECT_TRUE(banner->isVisible());
    EXPECT_EQ(banner->text(), "Updated “Photos”");
    EXPECT_EQ(banner->shownText(), banner->text()); // nothing cut off
    // It settles 18 pixels above the bottom edge, centred.
    EXPECT_TRUE(eventually([&] { return banner->progress() == 1.0; }));
    // QRect::bottom() is top + height − 1, so adding 1 gives the banner's lower edge.
    EXPECT_EQ(banner->geometry().bottom() + 1, results()->height() - NoticeBanner::bottomGap);
    // Allows one pixel because an odd width cannot be centred exactly.
    EXPECT_NEAR(banner->geometry().center().x(), results()->rect().center().x(), 1);
    EXPECT_TRUE(eventually([&] { return !session->notice().has_value(); }));
    EXPECT_TRUE(eventually([&] { return !banner->isVisible(); }));
}

TEST_F(WindowRig, EscapeCancelsAScanWhereverTheFocusIs)
{
    scans->hold = true;
    session->startScan(folder());
    // Focus is put in the sidebar so Escape must work without the progress view holding focus.
    window->contentView()->sidebar()->setFocus();
    // Sent to whichever widget has focus, falling back to the window if none does.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window.get(),
                    Qt::Key_Escape);
    // A button's shortcut clicks it after a short visible press.
    EXPECT_TRUE(eventually([&] { return session->phase().isIdle(); }));
}

TEST_F(WindowRig, ActivationRefreshesAccessAndVolumesOffTheWindowThread)
{
    const QList<VolumeInfo> activationVolumes = {volumeAt("/", "Computer"),
                                                 volumeAt("/media/usb", "USB")};
    setVolumes(activationVolumes);
    // volumeReads counts reads of the volume list; one activation must add exactly one.
    const int before = volumeReads;
    window->contentView()->applicationBecameActive();
    // Polled because the volumes are read off the window thread and reach the session later.
    EXPECT_TRUE(eventually([&] { return session->volumes() == activationVolumes; }));
    EXPECT_EQ(volumeReads, before + 1);
}

// The widgets that Tab reaches, in order, starting after `from`.
QList<QWidget*> tabStops(QWidget* from)
{
    QList<QWidget*> stops;
    // Walks the focus chain once round until it is back at from, keeping only widgets that are
    // visible, enabled and accept Tab focus.
    for (QWidget* next = from->nextInFocusChain(); next != from; next = next->nextInFocusChain())
        if (next->isVisible() && next->isEnabled() && (next->focusPolicy() & Qt::TabFocus))
            stops << next;
    return stops;
}

TEST_F(WindowRig, TabGoesFromTheSidebarToTheListAndThenTheChart)
{
    ASSERT_TRUE(scanFixture());
    // Another folder and another style both make a new chart widget.
    session->zoomIn(child("Photos"));
    session->setChartStyle(ChartStyle::Treemap);
    // Starts from the sidebar and looks up both positions in the same list of stops.
    const QList<QWidget*> stops = tabStops(window->contentView()->sidebar());
    const qsizetype list = stops.indexOf(results()->fileList());
    const qsizetype chart = stops.indexOf(results()->chartPane()->chart());
    ASSERT_GE(list, 0);
    // The freshly made chart must sit right after the list, not wherever the new widget landed in
    // the chain.
    EXPECT_EQ(chart, list + 1);
}

TEST_F(WindowRig, LayoutSizes)
{
    EXPECT_EQ(window->contentView()->minimumSize(), QSize(960, 600));
    LocationsSidebar* sidebar = window->contentView()->sidebar();
    EXPECT_EQ(sidebar->minimumWidth(), 220);
    EXPECT_EQ(sidebar->maximumWidth(), 340);
    // The sidebar opens at 260 pixels, between its 220 minimum and 340 maximum.
    EXPECT_EQ(sidebar->width(), 260);
}

} // namespace
} // namespace quillmore
