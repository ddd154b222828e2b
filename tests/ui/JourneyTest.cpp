// Journeys a user takes through the real window, over a real folder on disk: open a folder, move
// through it from the list, the chart, the breadcrumbs and the keyboard, copy paths, rescan a
// folder, choose places in the sidebar, cancel a scan and retry one that failed.
#include "BreadcrumbBar.h"
#include "ChartPane.h"
#include "ChartStylePicker.h"
#include "FileTreeList.h"
#include "FileTreeModel.h"
#include "Formatting.h"
#include "LocationsSidebar.h"
#include "LocationsSidebarModel.h"
#include "NoticeBanner.h"
#include "RingChartView.h"
#include "ScanErrorView.h"
#include "ScanProgressView.h"
#include "TreemapView.h"
#include "WelcomeView.h"
#include "WindowFixture.h"

#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <algorithm>
#include <cmath>

namespace quillmore {
namespace {

// The window's fixture folder grown to hold a nested folder and an empty one:
//   Photos/ (a.jpg 40 kB, b.jpg 30 kB, 2024/trip.mov 120 kB), loose.bin 20 kB,
//   Notes/ (n.txt 9 kB), Empty/.
class Journey : public WindowRig
{
  protected:
    void SetUp() override
    {
        WindowRig::SetUp();
        write("Photos/2024/trip.mov", 120000);
        ASSERT_TRUE(QDir(m_disk.path()).mkpath("Empty"));
    }

    FileTreeList* list() const { return results()->fileList(); }

    QStringList topLevelNames() const
    {
        QStringList names;
        const QAbstractItemModel* model = list()->model();
        for (int row = 0; row < model->rowCount(); ++row)
            names << model->index(row, FileTreeModel::NameColumn).data().toString();
        return names;
    }

    QModelIndex topLevelRow(const QString& name, int column = FileTreeModel::NameColumn) const
    {
        const QAbstractItemModel* model = list()->model();
        for (int row = 0; row < model->rowCount(); ++row)
            if (model->index(row, FileTreeModel::NameColumn).data().toString() == name)
                return model->index(row, column);
        ADD_FAILURE() << "no row " << name.toStdString();
        return {};
    }

    void clickRow(const QString& name, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, modifiers,
                          list()->visualRect(topLevelRow(name)).center());
    }

    // Triggers the entry `text` of the list's context menu for `ids`.
    void chooseFromContextMenu(const std::set<std::string>& ids, const QString& text)
    {
        const std::unique_ptr<QMenu> menu = list()->contextMenuFor(ids);
        ASSERT_NE(menu, nullptr);
        for (QAction* action : menu->actions())
            if (action->text() == text) {
                action->trigger();
                return;
            }
        ADD_FAILURE() << "no menu entry " << text.toStdString();
    }

    bool scanFinished() const
    {
        return eventually([&] { return session->phase().isFinished(); }, 20000);
    }
};

// The middle of the arc of `node` in the ring chart, laid out for the chart's current size.
QPoint arcMiddle(RingChartView& rings, const FileNodePtr& node)
{
    rings.grab(); // lays the chart out as a paint would
    const RingLayout& layout = rings.layout();
    for (const RingArc& arc : layout.arcs)
        if (arc.node->hasID(node->id())) {
            const double angle = (arc.startAngle + arc.endAngle) / 2;
            const double radius = layout.innerRadius + (double(arc.depth) + 0.5) * layout.ringWidth;
            return (layout.center + QPointF(radius * std::sin(angle), -radius * std::cos(angle)))
                .toPoint();
        }
    ADD_FAILURE() << "no arc for " << node->id();
    return {};
}

// A point of the treemap cell of `node` that no nested cell covers: just inside its top edge.
QPoint cellEdge(TreemapView& treemap, const FileNodePtr& node)
{
    treemap.grab();
    for (const TreemapCell& cell : treemap.layout().cells)
        if (cell.node->hasID(node->id()))
            return QPoint(int(cell.rect.center().x()), int(std::ceil(cell.rect.top())) + 1);
    ADD_FAILURE() << "no cell for " << node->id();
    return {};
}

TEST_F(Journey, OpeningAFolderShowsItsTitleListAndChart)
{
    session->startScan(folder());
    ASSERT_TRUE(scanFinished());
    const FileNodePtr root = session->phase().root();

    EXPECT_EQ(detail()->currentScreen(), results());
    // Photos, Photos/2024, 4 files in all, Notes, Empty and loose.bin: 9 items below the root.
    EXPECT_EQ(window->windowTitle(), QFileInfo(m_disk.path()).fileName() + " — " +
                                         formatByteCount(root->size()) + " · 9 items");
    EXPECT_EQ(topLevelNames(), (QStringList{"Photos", "loose.bin", "Notes", "Empty"}));
    ASSERT_NE(results()->chartPane()->chart(), nullptr);
    EXPECT_EQ(results()->chartPane()->chart()->root(), root);
    EXPECT_TRUE(results()->chartPane()->chart()->isVisible());
    ASSERT_EQ(results()->breadcrumbs()->crumbs().size(), 1);
    EXPECT_EQ(results()->breadcrumbs()->crumbs().front()->text(),
              QFileInfo(m_disk.path()).fileName());
}

TEST_F(Journey, ZoomInFromListAndChartAndBackOut)
{
    session->startScan(folder());
    ASSERT_TRUE(scanFinished());
    const FileNodePtr photos = child("Photos");
    const QStringList inPhotos{"2024", "a.jpg", "b.jpg"};

    // Double-clicking a folder's row opens it.
    clickRow("Photos");
    QTest::mouseDClick(list()->viewport(), Qt::LeftButton, {},
                       list()->visualRect(topLevelRow("Photos")).center());
    ASSERT_EQ(session->path().size(), 2u);
    EXPECT_EQ(session->path().back(), photos);
    EXPECT_EQ(topLevelNames(), inPhotos);
    EXPECT_EQ(results()->chartPane()->chart()->root(), photos);
    ASSERT_EQ(results()->breadcrumbs()->crumbs().size(), 2);
    EXPECT_EQ(results()->breadcrumbs()->crumbs().back()->text(), "Photos");

    // The root's crumb leads back.
    QTest::mouseClick(results()->breadcrumbs()->crumbs().front(), Qt::LeftButton);
    ASSERT_EQ(session->path().size(), 1u);
    EXPECT_EQ(topLevelNames().front(), "Photos");

    // A click on the folder's arc opens it; Ctrl+Up goes to the enclosing folder.
    auto* rings = qobject_cast<RingChartView*>(results()->chartPane()->chart());
    ASSERT_NE(rings, nullptr);
    QTest::mouseClick(rings, Qt::LeftButton, {}, arcMiddle(*rings, photos));
    ASSERT_EQ(session->path().size(), 2u);
    EXPECT_EQ(session->path().back(), photos);
    EXPECT_EQ(topLevelNames(), inPhotos);
    QTest::keyClick(window.get(), Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(session->path().size(), 1u);

    // The same through the treemap.
    QTest::mouseClick(window->chartStylePicker()->button(ChartStyle::Treemap), Qt::LeftButton);
    auto* treemap = qobject_cast<TreemapView*>(results()->chartPane()->chart());
    ASSERT_NE(treemap, nullptr);
    QTest::mouseClick(treemap, Qt::LeftButton, {}, cellEdge(*treemap, photos));
    ASSERT_EQ(session->path().size(), 2u);
    EXPECT_EQ(session->path().back(), photos);
    QTest::keyClick(window.get(), Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(session->path().size(), 1u);
    EXPECT_EQ(topLevelNames().front(), "Photos");
}

TEST_F(Journey, CopyPathsOfTwoSelectedRows)
{
    session->startScan(folder());
    ASSERT_TRUE(scanFinished());
    clickRow("loose.bin");
    clickRow("Notes", Qt::ControlModifier);
    const std::string loose = child("loose.bin")->id();
    const std::string notes = child("Notes")->id();
    EXPECT_EQ(session->selection(), (std::set<std::string>{loose, notes}));

    chooseFromContextMenu(list()->selectedIDs(), "Copy Paths");
    ASSERT_EQ(clipboard->texts.size(), 1u);
    QStringList lines = clipboard->texts.front().split('\n');
    lines.sort();
    QStringList expected{QFile::decodeName(QByteArray::fromStdString(loose)),
                         QFile::decodeName(QByteArray::fromStdString(notes))};
    expected.sort();
    EXPECT_EQ(lines, expected);
}

TEST_F(Journey, RescanningAFolderShowsItsNewSize)
{
    session->startScan(folder());
    ASSERT_TRUE(scanFinished());
    write("Notes/big.dat", 300000);

    chooseFromContextMenu({child("Notes")->id()}, "Rescan Folder");
    NoticeBanner* banner = results()->noticeBanner();
    ASSERT_TRUE(eventually([&] { return banner->isVisible(); }, 20000));
    EXPECT_EQ(banner->text(), "Updated “Notes”");
    EXPECT_EQ(banner->shownText(), banner->text()); // nothing cut off

    // Notes now outweighs Photos: it moves to the top, with its new size, and the title counts
    // the new file.
    EXPECT_GE(child("Notes")->size(), 300000);
    EXPECT_EQ(topLevelNames(), (QStringList{"Notes", "Photos", "loose.bin", "Empty"}));
    EXPECT_EQ(topLevelRow("Notes", FileTreeModel::SizeColumn).data().toString(),
              formatByteCount(child("Notes")->size()));
    EXPECT_TRUE(window->windowTitle().endsWith(" · 10 items"))
        << window->windowTitle().toStdString();
    EXPECT_EQ(results()->chartPane()->chart()->root(), session->phase().root());
}

TEST_F(Journey, SidebarVolumeAndRecentEntryOpenTheirPlaces)
{
    setVolumes({volumeAt(folder(), "Fixture Disk")});
    makeWindow();
    // A first scan puts Photos among the recents.
    session->startScan(folder("Photos"));
    ASSERT_TRUE(scanFinished());

    auto* rows = window->contentView()->sidebar()->findChild<QListView*>("locationsList");
    ASSERT_NE(rows, nullptr);
    auto* model = qobject_cast<LocationsSidebarModel*>(rows->model());
    ASSERT_NE(model, nullptr);
    const auto clickSidebarRow = [&](const std::string& identifier) {
        ASSERT_TRUE(eventually([&] { return model->rowOf(identifier) >= 0; }));
        QTest::mouseClick(rows->viewport(), Qt::LeftButton, {},
                          rows->visualRect(model->index(model->rowOf(identifier))).center());
    };

    // The volume scans the whole fixture.
    const std::string volume = "volume:" + folder();
    clickSidebarRow(volume);
    ASSERT_TRUE(eventually([&] { return scans->locations.size() == 2u; }));
    ASSERT_TRUE(scanFinished());
    EXPECT_EQ(session->path().front()->id(), folder());
    EXPECT_EQ(topLevelNames().front(), "Photos");
    EXPECT_EQ(session->activeLocationID(), volume);
    EXPECT_EQ(window->contentView()->sidebar()->selectedIdentifier(), volume);

    // The recent Photos lies inside the tree shown: it opens there without another scan.
    const std::string recent = "recent:" + folder("Photos");
    clickSidebarRow(recent);
    ASSERT_EQ(session->path().size(), 2u);
    EXPECT_EQ(session->path().back()->name(), "Photos");
    EXPECT_EQ(topLevelNames(), (QStringList{"2024", "a.jpg", "b.jpg"}));
    EXPECT_EQ(scans->locations.size(), 2u);
    EXPECT_EQ(window->contentView()->sidebar()->selectedIdentifier(), recent);
}

TEST_F(Journey, EscapeCancelsARunningScan)
{
    scans->hold = true;
    session->startScan(folder());
    ScanProgressView* progress = detail()->progressView();
    EXPECT_EQ(detail()->currentScreen(), progress);
    ASSERT_EQ(scans->held.size(), 1u);
    scans->held.back()->push(ScanEvent::makeProgress({12, 34000, folder("Photos")}));
    EXPECT_TRUE(eventually([&] {
        return progress->countsText() == "12 items · " + formatByteCount(34000);
    })) << progress->countsText().toStdString();

    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_TRUE(eventually([&] { return session->phase().isIdle(); }));
    EXPECT_EQ(detail()->currentScreen(), detail()->welcomeView());
    EXPECT_EQ(window->windowTitle(), "Quillmore");
    // The scan itself stops, not only the screen.
    EXPECT_TRUE(scans->held.back()->isAbandoned());
}

TEST_F(Journey, UnreadableLocationShowsTheErrorAndTryAgainScansIt)
{
    const std::string later = folder("Later");
    session->startScan(later);
    ASSERT_TRUE(eventually([&] { return session->phase().isFailed(); }, 20000));
    ScanErrorView* error = detail()->errorView();
    EXPECT_EQ(detail()->currentScreen(), error);
    EXPECT_TRUE(error->isVisible());
    EXPECT_FALSE(error->message().isEmpty());
    EXPECT_EQ(window->windowTitle(), "Quillmore");

    write("Later/found.bin", 5000);
    QTest::mouseClick(error->retryButton(), Qt::LeftButton);
    ASSERT_TRUE(scanFinished());
    EXPECT_EQ(detail()->currentScreen(), results());
    EXPECT_EQ(session->path().front()->id(), later);
    EXPECT_EQ(topLevelNames(), QStringList{"found.bin"});
    EXPECT_TRUE(window->windowTitle().startsWith("Later — "));
}

} // namespace
} // namespace quillmore
