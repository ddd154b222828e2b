// The chart widgets under the pointer: which signal a click or a hover gives on the ring chart
// and the treemap, the centre control, the tooltip, what is painted where, and that repaints for
// hover, selection and appearance reuse the cached layout.
#include "ChartTooltip.h"
#include "ChartTooltipPlacement.h"
#include "FileKindSymbols.h"
#include "RingChartView.h"
#include "TreemapView.h"

#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace quillmore;

namespace {

// /r (100 bytes): docs (50: a.txt 30, b.pdf 20), big.mov 30, notes.txt 20.
FileNodePtr fixtureTree()
{
    // The tests take root->children()[0] to be docs and docs' children()[0] to be a.txt, matching
    // the order given here.
    auto docs = FileNode::makeDirectory("/r/docs", "docs",
                                        {FileNode::makeFile("/r/docs/a.txt", "a.txt", 30),
                                         FileNode::makeFile("/r/docs/b.pdf", "b.pdf", 20)});
    return FileNode::makeDirectory("/r", "r",
                                   {docs, FileNode::makeFile("/r/big.mov", "big.mov", 30),
                                    FileNode::makeFile("/r/notes.txt", "notes.txt", 20)});
}

// The middle of the arc of `id` in the ring chart's layout.
QPoint arcMiddle(const RingChartView& view, const std::string& id)
{
    const RingLayout& layout = view.layout();
    for (const RingArc& arc : layout.arcs) {
        if (arc.node->hasID(id)) {
            // The mid angle and the mid radius of the arc's band: ring depth d spans from
            // innerRadius + d·ringWidth outward by one ringWidth, so + 0.5 lands in its middle.
            const double angle = (arc.startAngle + arc.endAngle) / 2;
            const double radius = layout.innerRadius + (double(arc.depth) + 0.5) * layout.ringWidth;
            // Angles run clockwise from 12 o'clock: sin gives x and −cos gives y, since screen y
            // grows downward.
            return (layout.center + QPointF(radius * std::sin(angle), -radius * std::cos(angle)))
                .toPoint();
        }
    }
    // ADD_FAILURE records a non-fatal failure, and the test goes on with the point (0, 0).
    ADD_FAILURE() << "no arc for " << id;
    return {};
}

QPoint cellMiddle(const TreemapView& view, const std::string& id)
{
    // The cell's centre, rounded to whole points for QTest.
    for (const TreemapCell& cell : view.layout().cells)
        if (cell.node->hasID(id))
            return cell.rect.center().toPoint();
    ADD_FAILURE() << "no cell for " << id;
    return {};
}

// A point in the 3-point margin of the cell of `id`, inside its top edge.
QPoint cellMargin(const TreemapView& view, const std::string& id)
{
    for (const TreemapCell& cell : view.layout().cells)
        if (cell.node->hasID(id))
            return QPoint(int(cell.rect.center().x()), int(std::ceil(cell.rect.top())) + 1);
    ADD_FAILURE() << "no cell for " << id;
    return {};
}

template <typename View> std::unique_ptr<View> shownView(const FileNodePtr& root, QSize size)
{
    // The root is set before resizing and showing. EXPECT is used rather than ASSERT because
    // gtest's ASSERT macros only work in functions returning void.
    auto view = std::make_unique<View>();
    view->setRoot(root);
    view->resize(size);
    view->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    return view;
}

// nothing means none of zoom, select or zoom-out fired.
enum class Outcome { zoom, select, zoomOut, nothing };

struct Signals
{
    // The spies connect when constructed, so only emissions after that point are counted.
    explicit Signals(ChartView* view)
        : zoom(view, &ChartView::onZoom), select(view, &ChartView::onSelect),
          hovered(view, &ChartView::hovered)
    {}
    QSignalSpy zoom;
    QSignalSpy select;
    QSignalSpy hovered;
};

// The first argument of emission number call, as a FileNodePtr; hovered carries a null pointer
// when nothing is hovered.
FileNodePtr nodeOf(const QSignalSpy& spy, int call = 0)
{
    return spy.at(call).at(0).value<FileNodePtr>();
}

// zoomOut may be null, as in the treemap tests, and then the zoom-out count goes unchecked.
void expectOutcome(const Signals& spies, const QSignalSpy* zoomOut, Outcome expected,
                   const std::string& id)
{
    EXPECT_EQ(spies.zoom.count(), expected == Outcome::zoom ? 1 : 0);
    EXPECT_EQ(spies.select.count(), expected == Outcome::select ? 1 : 0);
    if (zoomOut) {
        EXPECT_EQ(zoomOut->count(), expected == Outcome::zoomOut ? 1 : 0);
    }
    // The id is read only when exactly one emission arrived, so a failed count does not also index
    // an empty spy.
    if (expected == Outcome::zoom && spies.zoom.count() == 1) {
        EXPECT_EQ(nodeOf(spies.zoom)->id(), id);
    }
    if (expected == Outcome::select && spies.select.count() == 1) {
        EXPECT_EQ(nodeOf(spies.select)->id(), id);
    }
}

} // namespace

TEST(RingChartViewTest, ClicksZoomSelectOrGoBackUp)
{
    const FileNodePtr root = fixtureTree();
    struct Case
    {
        const char* what;
        bool canZoomOut;
        std::function<QPoint(const RingChartView&)> point;
        Outcome expected;
        std::string id;
    };
    // Each case computes its click point from the laid-out view. The band case aims 3 points
    // inside innerRadius, between the centre control and ring 0, and must hit neither. The last
    // ring case goes out along big.mov's direction to ring 1, where big.mov, a file, has no
    // children.
    const Case cases[] = {
        {"folder arc opens", false, [](auto& v) { return arcMiddle(v, "/r/docs"); }, Outcome::zoom,
         "/r/docs"},
        {"file arc selects", false, [](auto& v) { return arcMiddle(v, "/r/big.mov"); },
         Outcome::select, "/r/big.mov"},
        {"file in ring 1 selects", false, [](auto& v) { return arcMiddle(v, "/r/docs/b.pdf"); },
         Outcome::select, "/r/docs/b.pdf"},
        {"centre goes up", true, [](auto& v) { return v.layout().center.toPoint(); },
         Outcome::zoomOut, ""},
        {"disabled centre does nothing", false, [](auto& v) { return v.layout().center.toPoint(); },
         Outcome::nothing, ""},
        {"band between centre control and ring 0", true,
         [](auto& v) {
             const double r = v.layout().innerRadius - 3;
             return (v.layout().center + QPointF(r, 0)).toPoint();
         },
         Outcome::nothing, ""},
        {"beyond a file in ring 1", false,
         [](auto& v) {
             QPointF p = arcMiddle(v, "/r/big.mov") - v.layout().center;
             // Rescales the offset from the centre to innerRadius + 1.5 ringWidth, the middle of
             // ring 1.
             p *= (v.layout().innerRadius + 1.5 * v.layout().ringWidth) / std::hypot(p.x(), p.y());
             return (v.layout().center + p).toPoint();
         },
         Outcome::nothing, ""},
        {"corner outside the rings", true, [](auto&) { return QPoint(3, 3); }, Outcome::nothing,
         ""},
    };
    // A fresh view for each case, so spies, hover and the zoom-out setting start clean.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto view = shownView<RingChartView>(root, QSize(400, 300));
        view->setCanZoomOut(c.canZoomOut);
        Signals spies(view.get());
        QSignalSpy zoomOut(view.get(), &RingChartView::onZoomOut);
        // c.point reads the view's layout, so it runs only after shownView has laid the view out.
        QTest::mouseClick(view.get(), Qt::LeftButton, Qt::NoModifier, c.point(*view));
        expectOutcome(spies, &zoomOut, c.expected, c.id);
    }
}

TEST(TreemapViewTest, ClicksZoomOrSelect)
{
    const FileNodePtr root = fixtureTree();
    struct Case
    {
        const char* what;
        std::function<QPoint(const TreemapView&)> point;
        Outcome expected;
        std::string id;
    };
    const Case cases[] = {
        {"nested file selects", [](auto& v) { return cellMiddle(v, "/r/docs/a.txt"); },
         Outcome::select, "/r/docs/a.txt"},
        {"top-level file selects", [](auto& v) { return cellMiddle(v, "/r/notes.txt"); },
         Outcome::select, "/r/notes.txt"},
        {"folder margin opens the folder", [](auto& v) { return cellMargin(v, "/r/docs"); },
         Outcome::zoom, "/r/docs"},
        {"outer 1-point border does nothing", [](auto&) { return QPoint(0, 50); }, Outcome::nothing,
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto view = shownView<TreemapView>(root, QSize(400, 300));
        Signals spies(view.get());
        QTest::mouseClick(view.get(), Qt::LeftButton, Qt::NoModifier, c.point(*view));
        expectOutcome(spies, nullptr, c.expected, c.id);
    }
}

TEST(ChartViewTest, ClickPassesModifiersToSelect)
{
    auto view = shownView<TreemapView>(fixtureTree(), QSize(400, 300));
    Signals spies(view.get());
    QTest::mouseClick(view.get(), Qt::LeftButton, Qt::ControlModifier,
                      cellMiddle(*view, "/r/big.mov"));
    ASSERT_EQ(spies.select.count(), 1);
    // select's second argument carries the keyboard modifiers held during the click.
    EXPECT_EQ(spies.select.at(0).at(1).value<Qt::KeyboardModifiers>(), Qt::ControlModifier);
}

TEST(RingChartViewTest, HoverShowsTooltipAndCentreFollowsIt)
{
    const FileNodePtr root = fixtureTree();
    auto view = shownView<RingChartView>(root, QSize(400, 300));
    view->setCanZoomOut(true);
    Signals spies(view.get());
    // With zoom-out allowed and nothing hovered, the centre shows the up arrow and has help text.
    EXPECT_EQ(view->centerSymbol(), "arrow.up");
    EXPECT_EQ(view->centerControlHelpText(), "Go to the enclosing folder");

    const QPoint onMovie = arcMiddle(*view, "/r/big.mov");
    QTest::mouseMove(view.get(), onMovie);
    // One move emits hovered once, with the node under the pointer.
    ASSERT_EQ(spies.hovered.count(), 1);
    EXPECT_EQ(nodeOf(spies.hovered)->id(), "/r/big.mov");
    EXPECT_EQ(view->hoveredNode()->id(), "/r/big.mov");
    ASSERT_TRUE(view->tooltip()->isVisible());
    EXPECT_EQ(view->tooltip()->text().name, "big.mov");
    // The tooltip is placed by chartTooltipPosition from the pointer, the reserved tooltip size
    // and the view's rect, so the same call predicts its position.
    EXPECT_EQ(
        view->tooltip()->pos(),
        chartTooltipPosition(onMovie, ChartTooltipMetrics::reservedSize, QRectF(0, 0, 400, 300))
            .toPoint());
    // The tooltip passes mouse events to the chart below; the click-through test depends on this.
    EXPECT_TRUE(view->tooltip()->testAttribute(Qt::WA_TransparentForMouseEvents));
    // While an item is hovered, the centre shows that item's symbol instead of the arrow.
    EXPECT_EQ(view->centerSymbol(), symbolName(*nodeOf(spies.hovered)));

    // Into the centre disc: nothing is hovered and the centre shows the folder again.
    QTest::mouseMove(view.get(), view->layout().center.toPoint());
    ASSERT_EQ(spies.hovered.count(), 2);
    EXPECT_FALSE(nodeOf(spies.hovered, 1));
    EXPECT_FALSE(view->tooltip()->isVisible());
    EXPECT_EQ(view->centerSymbol(), "arrow.up");

    // Without zoom-out the centre shows the current root's symbol and gives no help text.
    view->setCanZoomOut(false);
    EXPECT_EQ(view->centerSymbol(), symbolName(*root));
    EXPECT_TRUE(view->centerControlHelpText().isEmpty());
}

TEST(ChartViewTest, ClicksOnTheTooltipReachTheChartBelow)
{
    auto view = shownView<TreemapView>(fixtureTree(), QSize(400, 300));
    Signals spies(view.get());
    // Hover the top-left of the large docs folder, so that the tooltip opens over a.txt.
    const QPoint hover = cellMargin(*view, "/r/docs") + QPoint(0, 2);
    QTest::mouseMove(view->windowHandle(), hover);
    ASSERT_TRUE(view->tooltip()->isVisible());
    // The tooltip's centre lies over chart items, so a click there must reach the chart rather
    // than the tooltip.
    const QPoint underTooltip = view->tooltip()->geometry().center();
    ASSERT_TRUE(view->tooltip()->geometry().contains(underTooltip));
    // Through the window, so that Qt picks the widget under the point as it does for the user.
    QTest::mouseClick(view->windowHandle(), Qt::LeftButton, Qt::NoModifier, underTooltip);
    // Exactly one of zoom or select must fire, depending on the item below; neither would mean the
    // tooltip took the click.
    EXPECT_EQ(spies.zoom.count() + spies.select.count(), 1);
}

TEST(ChartViewTest, LeavingClearsHoverAndTooltip)
{
    using Make = std::function<std::pair<std::unique_ptr<ChartView>, QPoint>()>;
    const Make cases[] = {
        [] {
            auto view = shownView<RingChartView>(fixtureTree(), QSize(400, 300));
            const QPoint point = arcMiddle(*view, "/r/docs/a.txt");
            return std::pair<std::unique_ptr<ChartView>, QPoint>(std::move(view), point);
        },
        [] {
            auto view = shownView<TreemapView>(fixtureTree(), QSize(400, 300));
            const QPoint point = cellMiddle(*view, "/r/docs/a.txt");
            return std::pair<std::unique_ptr<ChartView>, QPoint>(std::move(view), point);
        },
    };
    for (const Make& make : cases) {
        auto [owner, point] = make();
        ChartView* view = owner.get();
        SCOPED_TRACE(view->metaObject()->className());
        Signals spies(view);
        QTest::mouseMove(view, point);
        ASSERT_EQ(spies.hovered.count(), 1);
        EXPECT_EQ(nodeOf(spies.hovered)->id(), "/r/docs/a.txt");
        EXPECT_TRUE(view->tooltip()->isVisible());

        // A synthetic Leave event, as when the pointer leaves the widget, sent directly so that no
        // real pointer motion is needed.
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(view, &leave);
        // Leaving emits hovered a second time, with null, and clears the hovered node, the hover
        // location and the tooltip.
        ASSERT_EQ(spies.hovered.count(), 2);
        EXPECT_FALSE(nodeOf(spies.hovered, 1));
        EXPECT_FALSE(view->hoveredNode());
        EXPECT_FALSE(view->hoverLocation());
        EXPECT_FALSE(view->tooltip()->isVisible());
    }
}

TEST(ChartViewTest, OnlyANewFolderOrSizeRebuildsTheLayout)
{
    const FileNodePtr root = fixtureTree();
    auto ring = shownView<RingChartView>(root, QSize(400, 300));
    auto treemap = shownView<TreemapView>(root, QSize(400, 300));
    for (ChartView* view :
         {static_cast<ChartView*>(ring.get()), static_cast<ChartView*>(treemap.get())}) {
        SCOPED_TRACE(view->metaObject()->className());
        // grab paints the widget, which builds the layout for the first time.
        view->grab();
        ASSERT_EQ(view->layoutBuildCount(), 1);

        // Hover moves, a selection, a set hovered node, an appearance change and an equal new tree
        // must all repaint from the cached layout.
        QTest::mouseMove(view, QPoint(200, 100));
        QTest::mouseMove(view, QPoint(120, 160));
        view->setSelection({"/r/big.mov"});
        view->setHoveredNode(root->children()[0]);
        view->setAppearance(Appearance::Dark);
        // An equal tree made anew (a rescan that changed nothing) keeps the layout too.
        view->setRoot(fixtureTree());
        view->grab();
        EXPECT_EQ(view->layoutBuildCount(), 1);

        // A size one point wider forces a rebuild, and so does a different root, here docs.
        view->resize(401, 300);
        view->grab();
        EXPECT_EQ(view->layoutBuildCount(), 2);
        view->setRoot(root->children()[0]);
        view->grab();
        EXPECT_EQ(view->layoutBuildCount(), 3);
    }
}

TEST(ChartViewTest, AppearanceFollowsThePaletteUntilSet)
{
    // Only the Window role is set: light is (240, 240, 240) and dark is (30, 30, 32).
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(30, 30, 32));
    QPalette light;
    light.setColor(QPalette::Window, QColor(240, 240, 240));
    auto view = shownView<RingChartView>(fixtureTree(), QSize(400, 300));
    view->setPalette(light);
    view->grab();
    // The build count after the first paint; the appearance changes below must not add to it.
    const int builds = view->layoutBuildCount();
    EXPECT_EQ(view->appearance(), Appearance::Light);
    view->setPalette(dark);
    EXPECT_EQ(view->appearance(), Appearance::Dark);

    // An explicit appearance wins over later palette changes until followPalette hands control
    // back. After that, the very dark (20, 20, 20) palette reads as dark.
    view->setAppearance(Appearance::Light);
    view->setPalette(QPalette(QColor(20, 20, 20)));
    EXPECT_EQ(view->appearance(), Appearance::Light);
    view->followPalette();
    EXPECT_EQ(view->appearance(), Appearance::Dark);
    view->grab();
    EXPECT_EQ(view->layoutBuildCount(), builds);
}

namespace {

// The chart drawn on a transparent image at `ratio` device pixels per point.
QImage render(ChartView& view, qreal ratio)
{
    // view.size() in points times ratio gives the image size in device pixels; with the pixel
    // ratio set, the view paints on it in points.
    QImage image(view.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    // A transparent fill, so unpainted parts keep alpha 0 and faded items show their own alpha.
    image.fill(Qt::transparent);
    // DrawChildren draws child widgets too. Without DrawWindowBackground no background is filled.
    view.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

QColor pixelAt(const QImage& image, QPointF point)
{
    const qreal ratio = image.devicePixelRatio();
    // Converts a point to a device pixel by scaling with the image's ratio and truncating: (10.5,
    // 3) at ratio 2 reads pixel (21, 6).
    return image.pixelColor(int(point.x() * ratio), int(point.y() * ratio));
}

void expectNear(const QColor& actual, const QColor& expected)
{
    // Each colour channel may be off by 2; alpha is not compared here.
    EXPECT_NEAR(actual.red(), expected.red(), 2) << actual.name().toStdString();
    EXPECT_NEAR(actual.green(), expected.green(), 2) << actual.name().toStdString();
    EXPECT_NEAR(actual.blue(), expected.blue(), 2) << actual.name().toStdString();
}

} // namespace

TEST(ChartViewTest, PaintsBranchColoursAndFadesOutsideTheHoveredBranch)
{
    const FileNodePtr root = fixtureTree();
    auto ring = shownView<RingChartView>(root, QSize(400, 300));
    auto treemap = shownView<TreemapView>(root, QSize(400, 300));
    // Pairs each chart with a helper that gives the sampling point of an item in it.
    const std::pair<ChartView*, std::function<QPoint(const std::string&)>> views[] = {
        {ring.get(), [&](const std::string& id) { return arcMiddle(*ring, id); }},
        // Below the label band of the cell, so that text does not cover the sample.
        {treemap.get(),
         [&](const std::string& id) { return cellMiddle(*treemap, id) + QPoint(0, 10); }},
    };
    for (const auto& [view, at] : views) {
        for (const Appearance appearance : {Appearance::Light, Appearance::Dark}) {
            for (const qreal ratio : {1.0, 2.0}) {
                SCOPED_TRACE(std::string(view->metaObject()->className()) +
                             (appearance == Appearance::Dark ? " dark " : " light ") +
                             std::to_string(ratio));
                view->setAppearance(appearance);
                // The hover is reset each round, since the previous round leaves a.txt hovered.
                view->setHoveredNode(nullptr);
                QImage image = render(*view, ratio);
                // b.pdf's colour before the hover, kept to compare with its faded look.
                const QColor siblingBefore = pixelAt(image, at("/r/docs/b.pdf"));
                // big.mov is the root's second item at depth 0 and b.pdf sits under the first at
                // depth 1; each must match paletteColor for these arguments within 2 per channel.
                expectNear(pixelAt(image, at("/r/big.mov")), paletteColor(1, 0, false, appearance));
                expectNear(pixelAt(image, at("/r/docs/b.pdf")),
                           paletteColor(0, 1, false, appearance));
                EXPECT_EQ(pixelAt(image, at("/r/big.mov")).alpha(), 255);

                // Hovering a.txt keeps its folder at full strength and fades its sibling and
                // the other branches. A nested treemap cell fades over its opaque parent, so
                // its sibling shows the fade as a change of colour rather than of alpha.
                view->setHoveredNode(root->children()[0]->children()[0]);
                image = render(*view, ratio);
                EXPECT_EQ(pixelAt(image, at("/r/docs")).alpha(), 255);
                // big.mov lies outside the hovered branch and is drawn at 55% alpha, about 140 of
                // 255.
                EXPECT_NEAR(pixelAt(image, at("/r/big.mov")).alpha(), 0.55 * 255, 2);
                EXPECT_NE(pixelAt(image, at("/r/docs/b.pdf")), siblingBefore);
            }
        }
    }
}

// The items are drawn in bands on several threads; the seams between bands must not show, and a
// repaint without a change draws the same picture. One thread in the pool means one band.
TEST(ChartViewTest, BandsDrawTheSamePictureAsOnePass)
{
    const FileNodePtr root = fixtureTree();
    auto ring = shownView<RingChartView>(root, QSize(400, 300));
    auto treemap = shownView<TreemapView>(root, QSize(400, 300));
    // The pool's thread limit is saved here and restored after the loop, so later tests keep it.
    QThreadPool* pool = QThreadPool::globalInstance();
    const int threads = pool->maxThreadCount();
    for (ChartView* view :
         {static_cast<ChartView*>(ring.get()), static_cast<ChartView*>(treemap.get())}) {
        SCOPED_TRACE(view->metaObject()->className());
        view->setHoveredNode(root->children()[0]);
        view->setSelection({"/r/notes.txt"});
        for (const qreal ratio : {1.0, 2.0}) {
            // Drawn in dark first, so that the light picture is drawn anew each time.
            const auto drawnWith = [&](int threadCount) {
                pool->setMaxThreadCount(threadCount);
                view->setAppearance(Appearance::Dark);
                render(*view, ratio);
                view->setAppearance(Appearance::Light);
                return render(*view, ratio);
            };
            // A limit of 1 gives one band and 8 splits the drawing into bands; the two pictures
            // must match pixel for pixel.
            const QImage onePass = drawnWith(1);
            const QImage bands = drawnWith(8);
            EXPECT_TRUE(onePass == bands) << "ratio " << ratio;
            // A third render with nothing changed must repeat the banded picture.
            EXPECT_TRUE(render(*view, ratio) == bands) << "ratio " << ratio;
        }
    }
    pool->setMaxThreadCount(threads);
}

TEST(ChartViewTest, SelectedItemsGetAnOutlineInThePrimaryColour)
{
    const FileNodePtr root = fixtureTree();
    auto ring = shownView<RingChartView>(root, QSize(400, 300));
    auto treemap = shownView<TreemapView>(root, QSize(400, 300));
    // Half a point inside the outer edge of big.mov's arc (1 point inside its band) and inside
    // notes.txt's left edge (0.5 point inside its cell): under the 2-point outline only.
    QPointF ringEdge = arcMiddle(*ring, "/r/big.mov") - ring->layout().center;
    ringEdge *= (ring->layout().innerRadius + ring->layout().ringWidth - 1.5) /
                std::hypot(ringEdge.x(), ringEdge.y());
    QPointF treemapEdge;
    for (const TreemapCell& cell : treemap->layout().cells)
        if (cell.node->hasID("/r/notes.txt"))
            treemapEdge = QPointF(cell.rect.left() + 1.0, cell.rect.center().y());
    const std::pair<ChartView*, QPointF> cases[] = {
        {ring.get(), ring->layout().center + ringEdge},
        {treemap.get(), treemapEdge},
    };
    for (const auto& [view, edge] : cases) {
        for (const Appearance appearance : {Appearance::Light, Appearance::Dark}) {
            SCOPED_TRACE(view->metaObject()->className());
            view->setAppearance(appearance);
            view->setSelection({});
            // The same point is sampled before and after selecting, both at ratio 2.
            const QColor before = pixelAt(render(*view, 2), edge);
            view->setSelection({"/r/big.mov", "/r/notes.txt"});
            const QColor after = pixelAt(render(*view, 2), edge);
            const QColor primary = primaryColor(appearance);
            // Summed channel distance to the primary colour. Selecting must more than halve it,
            // which shows the outline covers the sample.
            const auto distance = [&](const QColor& c) {
                return std::abs(c.red() - primary.red()) + std::abs(c.green() - primary.green()) +
                       std::abs(c.blue() - primary.blue());
            };
            EXPECT_LT(distance(after), distance(before) / 2)
                << before.name().toStdString() << " -> " << after.name().toStdString();
        }
    }
}

TEST(TreemapViewTest, LabelAndCornerRules)
{
    struct Case
    {
        QRectF rect;
        bool label;
        double radius;
    };
    // The 64/65 widths and the 22/23 heights fall on either side of the label rule. The radius
    // drops to 3 for a 9-wide cell and to 2 for a 6-high one, while 16 × 16 keeps 5.
    const Case cases[] = {
        {{0, 0, 64, 40}, false, 5}, {{0, 0, 65, 23}, true, 5},  {{0, 0, 65, 22}, false, 5},
        {{0, 0, 9, 30}, false, 3},  {{0, 0, 16, 16}, false, 5}, {{0, 0, 300, 6}, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rect.width());
        EXPECT_EQ(TreemapView::hasLabel(c.rect), c.label) << c.rect.height();
        EXPECT_DOUBLE_EQ(TreemapView::cornerRadius(c.rect), c.radius);
    }
}

TEST(RingChartViewTest, TinyViewHasNoRingsAndNoCentreControl)
{
    auto view = shownView<RingChartView>(fixtureTree(), QSize(12, 40));
    view->setCanZoomOut(true);
    Signals spies(view.get());
    QSignalSpy zoomOut(view.get(), &RingChartView::onZoomOut);
    view->grab();
    // After a paint at 12 × 40 the centre control has diameter 0.
    EXPECT_EQ(view->centerControlDiameter(), 0);
    // Centre, left edge and bottom-right corner: moving and clicking at each must give no hover
    // and no signal, even though zoom-out is allowed.
    for (const QPoint point : {QPoint(6, 20), QPoint(1, 20), QPoint(11, 39)}) {
        QTest::mouseMove(view.get(), point);
        QTest::mouseClick(view.get(), Qt::LeftButton, Qt::NoModifier, point);
    }
    EXPECT_EQ(spies.hovered.count(), 0);
    expectOutcome(spies, &zoomOut, Outcome::nothing, "");
}
