/*
 * Tests the ring (sunburst) chart layout: `RingLayout::build` turns a file tree, a ring count and
 * a chart size into a centre, radii and one arc per kept node, `hitTest` maps a point back to an
 * arc, the centre or nothing, and `LayoutKey::of` summarises a root and a size for comparison.
 * Trees come from the `test::Item` builders in ChartTestTrees.h, so node IDs are paths such as
 * "/r/a". The expected geometry follows one rule throughout: the outer radius is half the smaller
 * side less 6, clamped at 0, the centre disc takes 27% of it, and the rest is split evenly among
 * `maxDepth` rings.
 */
#include "RingLayout.h"

#include "ChartTestTrees.h"
#include "LayoutKey.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

namespace quillmore {
namespace {

// Degenerate inputs: NaN sizes and points, and a point at no finite place.
constexpr double pi = std::numbers::pi;
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

using test::file;
using test::folder;
using test::Item;
using test::make;

// Builds `count` files named "f0", "f1", … of one size, so every child gets the same share of its
// parent.
std::vector<Item> equalFiles(int count, int64_t size)
{
    std::vector<Item> files;
    for (int i = 0; i < count; ++i)
        files.push_back(file("f" + std::to_string(i), size));
    return files;
}

// The point at `distance` from the centre in the direction `angle` (0 up, clockwise).
QPointF pointAt(const RingLayout& layout, double angle, double distance)
{
    // Qt's y axis points down, so the cosine is negated: angle π/2 at distance 40 gives centre +
    // (40, 0), straight right.
    return layout.center + QPointF(distance * std::sin(angle), -distance * std::cos(angle));
}

double ringMiddle(const RingLayout& layout, int ring)
{
    // The radial middle of a ring, away from both of its edges; with inner radius 27 and width
    // 18.25, ring 1 is at 27 + 1.5 × 18.25 = 54.375.
    return layout.innerRadius + (ring + 0.5) * layout.ringWidth;
}

TEST(RingLayoutTest, GeometryFollowsTheChartAreaAndDepth)
{
    const FileNodePtr root = make(folder("r", {file("a", 10)}));
    struct Case
    {
        const char* what;
        QSizeF size;
        qsizetype maxDepth;
        QPointF center;
        double innerRadius;
        double ringWidth;
    };
    // For 400 × 300 the smaller side gives (300 − 12) / 2 = 144, of which 27% is the 38.88 inner
    // radius and the other 105.12 splits into six rings of 17.52. A depth of 0 or less keeps the
    // inner radius but gives no ring width.
    const Case cases[] = {
        {"the results screen's rings", {400, 300}, 6, {200, 150}, 38.88, 17.52},
        {"one ring takes the whole band", {400, 300}, 1, {200, 150}, 38.88, 105.12},
        {"no rings", {400, 300}, 0, {200, 150}, 38.88, 0},
        {"a negative depth", {400, 300}, -2, {200, 150}, 38.88, 0},
        {"smaller side of 12 leaves no radius", {12, 500}, 6, {6, 250}, 0, 0},
        {"smaller side under 12 clamps to 0", {4, 3}, 6, {2, 1.5}, 0, 0},
        {"an empty area", {0, 0}, 6, {0, 0}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const RingLayout layout = RingLayout::build(*root, c.maxDepth, c.size);
        EXPECT_DOUBLE_EQ(layout.center.x(), c.center.x());
        EXPECT_DOUBLE_EQ(layout.center.y(), c.center.y());
        EXPECT_NEAR(layout.innerRadius, c.innerRadius, 1e-9);
        EXPECT_NEAR(layout.ringWidth, c.ringWidth, 1e-9);
        EXPECT_EQ(layout.maxDepth, c.maxDepth);
    }
}

TEST(RingLayoutTest, AnAreaThatIsNotANumberGivesNoRadius)
{
    const FileNodePtr root = make(folder("r", {file("a", 10)}));
    // Half a NaN side must not leak into the radii, and no point may hit anything.
    const RingLayout layout = RingLayout::build(*root, 6, QSizeF(nan, 300));
    EXPECT_EQ(layout.innerRadius, 0);
    EXPECT_EQ(layout.ringWidth, 0);
    EXPECT_EQ(layout.hitTest(QPointF(0, 0)).kind, RingLayout::Hit::Kind::none);
}

TEST(RingLayoutTest, TheEmptyLayoutHasNothing)
{
    // A default-constructed layout, as held before any build.
    const RingLayout layout;
    EXPECT_TRUE(layout.arcs.empty());
    EXPECT_EQ(layout.center, QPointF(0, 0));
    EXPECT_EQ(layout.innerRadius, 0);
    EXPECT_EQ(layout.ringWidth, 0);
    EXPECT_EQ(layout.maxDepth, 0);
    EXPECT_EQ(layout.hitTest(QPointF(0, 0)).kind, RingLayout::Hit::Kind::none);
}

TEST(RingLayoutTest, TopLevelArcsShareTheTurnBySize)
{
    const FileNodePtr root = make(folder("r", {file("b", 30), file("c", 20), file("a", 50)}));
    const RingLayout layout = RingLayout::build(*root, 6, QSizeF(400, 300));
    struct Expected
    {
        std::string_view name;
        double start;
        double end;
        qsizetype colorIndex;
    };
    // Arcs are ordered largest first, not in the tree's order: a (50 of 100) takes half a turn
    // from angle 0, b then 0.3 of a turn and c the remaining 0.2. The colour index is the position
    // among the top-level arcs.
    const Expected expected[] = {
        {"a", 0, pi, 0}, {"b", pi, 1.6 * pi, 1}, {"c", 1.6 * pi, 2 * pi, 2}};
    ASSERT_EQ(layout.arcs.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        const RingArc& arc = layout.arcs[i];
        EXPECT_EQ(arc.node->name(), expected[i].name);
        EXPECT_EQ(arc.depth, 0);
        EXPECT_NEAR(arc.startAngle, expected[i].start, 1e-12);
        EXPECT_NEAR(arc.endAngle, expected[i].end, 1e-12);
        EXPECT_EQ(arc.colorIndex, expected[i].colorIndex);
    }
}

TEST(RingLayoutTest, ArcsComeInDepthFirstOrderAndInheritTheirBranchColour)
{
    // Sizes are chosen so that every angle is a multiple of a quarter turn ÷ 4.
    const FileNodePtr root =
        make(folder("r", {folder("a", {folder("a1", {file("a1x", 3), file("a1y", 1)}),
                                       file("a2", 2), folder("a3", {file("a3x", 2)})}),
                          file("b", 4), folder("c", {file("c1", 4)})}));
    // A total of 16 makes each byte one sixteenth of a turn, π / 8, so the expected angles below
    // are whole numbers.
    ASSERT_EQ(root->size(), 16);
    const RingLayout layout = RingLayout::build(*root, 6, QSizeF(400, 300));
    struct Expected
    {
        std::string_view name;
        qsizetype depth;
        double start; // in sixteenths of a turn
        double end;
        qsizetype colorIndex;
    };
    // Each folder's subtree follows it before the next sibling, and within a the 4-byte a1 comes
    // before the 2-byte a2 and a3. Every descendant keeps its top-level ancestor's colour index.
    const Expected expected[] = {
        {"a", 0, 0, 8, 0},   {"a1", 1, 0, 4, 0},   {"a1x", 2, 0, 3, 0}, {"a1y", 2, 3, 4, 0},
        {"a2", 1, 4, 6, 0},  {"a3", 1, 6, 8, 0},   {"a3x", 2, 6, 8, 0}, {"b", 0, 8, 12, 1},
        {"c", 0, 12, 16, 2}, {"c1", 1, 12, 16, 2},
    };
    ASSERT_EQ(layout.arcs.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(expected[i].name);
        const RingArc& arc = layout.arcs[i];
        EXPECT_EQ(arc.node->name(), expected[i].name);
        EXPECT_EQ(arc.depth, expected[i].depth);
        EXPECT_DOUBLE_EQ(arc.startAngle, expected[i].start * pi / 8);
        EXPECT_DOUBLE_EQ(arc.endAngle, expected[i].end * pi / 8);
        EXPECT_EQ(arc.colorIndex, expected[i].colorIndex);
    }
}

TEST(RingLayoutTest, ArcsReferenceTheTreeItself)
{
    const FileNodePtr root = make(folder("r", {folder("a", {file("x", 1)})}));
    const RingLayout layout = RingLayout::build(*root, 6, QSizeF(400, 300));
    ASSERT_EQ(layout.arcs.size(), 2u);
    // The arcs point at the tree's own shared nodes: pointer equality, not equal copies.
    EXPECT_EQ(layout.arcs[0].node, root->children()[0]);
    EXPECT_EQ(layout.arcs[1].node, root->children()[0]->children()[0]);
}

TEST(RingLayoutTest, TheDepthLimitBoundsTheRings)
{
    const FileNodePtr root =
        make(folder("r", {folder("d0", {folder("d1", {folder("d2", {file("d3", 1)})})})}));
    struct Case
    {
        qsizetype maxDepth;
        size_t arcs;
    };
    // A depth of 0 or less still lists the top level: the rings are then only unusable.
    const Case cases[] = {{-1, 1}, {0, 1}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {6, 4}};
    // The tree is one chain, so the arc at position i is the node at depth i, and `maxDepth` n
    // keeps n of the four levels.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maxDepth);
        const RingLayout layout = RingLayout::build(*root, c.maxDepth, QSizeF(400, 300));
        ASSERT_EQ(layout.arcs.size(), c.arcs);
        for (size_t i = 0; i < layout.arcs.size(); ++i)
            EXPECT_EQ(layout.arcs[i].depth, qsizetype(i));
    }
}

TEST(RingLayoutTest, NarrowItemsGetNoArcAndLeaveTheirShareEmpty)
{
    struct Case
    {
        const char* what;
        Item root;
        size_t arcs;
        double coveredTurn; // where the last arc of ring 0 ends, as a fraction of a turn
    };
    // Ring 0 ends where the last kept arc ends: with the 1-byte file dropped, big's 9,999 of
    // 10,000 bytes end at 0.9999 of a turn and the remaining sliver stays empty.
    const Case cases[] = {
        {"1 byte of 10,000", folder("r", {file("big", 9999), file("tiny", 1)}), 1, 0.9999},
        {"a dropped folder's children are dropped too",
         folder("r", {file("big", 9998), folder("tiny", {file("x", 1), file("y", 1)})}), 1, 0.9998},
        // 2π ÷ 1,047 is just over the threshold, 2π ÷ 1,048 just under it.
        {"1,000 equal children all fit", folder("r", equalFiles(1000, 7)), 1000, 1},
        {"1,047 equal children all fit", folder("r", equalFiles(1047, 7)), 1047, 1},
        {"1,048 equal children are all too narrow", folder("r", equalFiles(1048, 7)), 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const RingLayout layout = RingLayout::build(*make(c.root), 6, QSizeF(400, 300));
        ASSERT_EQ(layout.arcs.size(), c.arcs);
        for (size_t i = 0; i < layout.arcs.size(); ++i) {
            // Every case here lists only top-level arcs, so the colour index equals the arc's
            // position.
            EXPECT_EQ(layout.arcs[i].colorIndex, qsizetype(i));
            // Whatever is kept is at least the threshold wide; narrower items are dropped, not
            // widened.
            EXPECT_GE(layout.arcs[i].endAngle - layout.arcs[i].startAngle,
                      RingLayout::minimumArcAngle);
        }
        if (!layout.arcs.empty()) {
            EXPECT_NEAR(layout.arcs.back().endAngle, c.coveredTurn * 2 * pi, 1e-9);
        }
    }
}

TEST(RingLayoutTest, ChildrenKeepTheRootsScaleInsteadOfFillingTheirParent)
{
    // The folder's children cover its whole angle only when they are all kept.
    const FileNodePtr root =
        make(folder("r", {folder("a", {file("a1", 6000), file("a2", 3999), file("a3", 1)})}));
    const RingLayout layout = RingLayout::build(*root, 6, QSizeF(400, 300));
    ASSERT_EQ(layout.arcs.size(), 3u);
    // a fills the whole turn as the root's only child. a1 is 6000 of the root's 10,000 bytes, so
    // it ends at 0.6 of a turn and a2 at 0.9999. The 1-byte a3 is dropped and its share is not
    // spread over its siblings.
    EXPECT_NEAR(layout.arcs[1].endAngle, 0.6 * 2 * pi, 1e-12);
    EXPECT_NEAR(layout.arcs[2].startAngle, 0.6 * 2 * pi, 1e-12);
    EXPECT_NEAR(layout.arcs[2].endAngle, 0.9999 * 2 * pi, 1e-12);
}

TEST(RingLayoutTest, AnEmptyRootKeepsItsGeometryButHasNoArcs)
{
    // A root with no bytes, whether empty or holding only a zero-byte file and an empty folder,
    // has nothing to share out.
    const Item roots[] = {folder("r", {}), folder("r", {file("zero", 0), folder("empty", {})})};
    for (const Item& item : roots) {
        const RingLayout layout = RingLayout::build(*make(item), 6, QSizeF(400, 300));
        EXPECT_TRUE(layout.arcs.empty());
        EXPECT_NEAR(layout.innerRadius, 38.88, 1e-9);
        // The centre disc still answers, but ring 0 is empty everywhere.
        EXPECT_EQ(layout.hitTest(layout.center).kind, RingLayout::Hit::Kind::center);
        EXPECT_EQ(layout.hitTest(pointAt(layout, 1, ringMiddle(layout, 0))).kind,
                  RingLayout::Hit::Kind::none);
    }
}

TEST(RingLayoutTest, HitTestFindsTheArcUnderAPoint)
{
    // 212 × 212 gives whole numbers: centre (106, 106), inner radius 27, rings 18.25 wide. The
    // top level is a (half a turn), b and c (a quarter each); a's children split its half, and a2
    // reaches the outermost ring.
    const FileNodePtr root = make(
        folder("r", {folder("a", {file("a1", 1), folder("a2", {folder("a2x", {file("a2xx", 1)})})}),
                     file("b", 1), file("c", 1)}));
    // Four rings: (212 − 12) / 2 = 100, of which 27 is the disc and 73 / 4 = 18.25 each ring.
    const RingLayout layout = RingLayout::build(*root, 4, QSizeF(212, 212));
    ASSERT_EQ(layout.innerRadius, 27);
    ASSERT_EQ(layout.ringWidth, 18.25);
    // 27 + 73 = 100, the outer edge of ring 3.
    const double outerRadius = layout.innerRadius + 4 * layout.ringWidth;

    using Kind = RingLayout::Hit::Kind;
    struct Case
    {
        const char* what;
        QPointF point;
        Kind kind;
        std::string_view name; // of the arc hit
    };
    // The cases pin the boundary rules: the disc's edge belongs to ring 0 while the outermost edge
    // belongs to no ring, and on the border of two arcs the later one wins. Beyond a file the next
    // ring is empty, because a file has no children.
    const Case cases[] = {
        {"the centre itself", layout.center, Kind::center, {}},
        {"just inside the centre disc", pointAt(layout, 2, 26.999), Kind::center, {}},
        {"on the disc's edge is ring 0", {106, 106 - 27}, Kind::arc, "a"},
        {"straight up is angle 0, the first arc", {106, 66}, Kind::arc, "a"},
        // Its angle rounds up to a full turn, which is the direction of angle 0.
        {"nearest point left of up", {std::nextafter(106.0, 0.0), 66}, Kind::arc, "a"},
        {"a hair further left is the turn's end", {106 - 1e-13, 66}, Kind::arc, "c"},
        {"straight right is a quarter turn", {106 + 40, 106}, Kind::arc, "a"},
        {"straight down is the border of a and b: the later arc", {106, 106 + 40}, Kind::arc, "b"},
        {"straight left is three quarters: the border of b and c", {106 - 40, 106}, Kind::arc, "c"},
        {"ring 1 inside a", pointAt(layout, pi / 4, ringMiddle(layout, 1)), Kind::arc, "a1"},
        {"ring 1 on the border of a1 and a2", {106 + ringMiddle(layout, 1), 106}, Kind::arc, "a2"},
        {"ring 2 inside a2", pointAt(layout, 0.75 * pi, ringMiddle(layout, 2)), Kind::arc, "a2x"},
        {"ring 2 beyond a1, a file",
         pointAt(layout, pi / 4, ringMiddle(layout, 2)),
         Kind::none,
         {}},
        {"ring 1 beyond b, a file",
         pointAt(layout, 1.25 * pi, ringMiddle(layout, 1)),
         Kind::none,
         {}},
        {"the last ring beyond a1", pointAt(layout, pi / 4, ringMiddle(layout, 3)), Kind::none, {}},
        {"inside the outermost edge", {106 + outerRadius - 1e-9, 106 + 1e-9}, Kind::arc, "a2xx"},
        {"on the outermost ring's edge", {106 + outerRadius, 106}, Kind::none, {}},
        {"beyond the rings, in the margin", {106, 106 - outerRadius - 3}, Kind::none, {}},
        {"outside the chart area", {-50, -50}, Kind::none, {}},
        {"far away", {1e300, 1e300}, Kind::none, {}},
        {"at no finite place", {inf, 0}, Kind::none, {}},
        {"not a number", {nan, nan}, Kind::none, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const RingLayout::Hit hit = layout.hitTest(c.point);
        EXPECT_EQ(hit.kind, c.kind);
        // Only an arc hit carries a node; the centre and a miss both leave it null.
        if (c.kind == Kind::arc) {
            ASSERT_TRUE(hit.arc.node);
            EXPECT_EQ(hit.arc.node->name(), c.name);
        } else {
            EXPECT_FALSE(hit.arc.node);
        }
    }
}

TEST(RingLayoutTest, HitTestFindsNothingWithoutUsableRings)
{
    const FileNodePtr root = make(folder("r", {file("a", 1)}));
    struct Case
    {
        const char* what;
        QSizeF size;
        qsizetype maxDepth;
    };
    // Depth 0 leaves no ring width, and a smaller side of 12 or less leaves no radius at all.
    // Unlike a root without arcs, even the exact centre then hits nothing.
    const Case cases[] = {
        {"depth 0", {400, 300}, 0},
        {"smaller side of 12", {12, 300}, 6},
        {"smaller side of 10", {300, 10}, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const RingLayout layout = RingLayout::build(*root, c.maxDepth, c.size);
        // The centre, a point 20 above it, one just beside it, and the area's corner.
        for (const QPointF point : {layout.center, layout.center + QPointF(0, -20),
                                    layout.center + QPointF(-3, 1), QPointF(0, 0)})
            EXPECT_EQ(layout.hitTest(point).kind, RingLayout::Hit::Kind::none);
    }
}

TEST(RingLayoutTest, LayoutKeyChangesWithTheRootsTotalsAndTheExactSize)
{
    const FileNodePtr root = make(folder("r", {file("a", 10), folder("b", {file("x", 5)})}));
    const LayoutKey key = LayoutKey::of(*root, QSizeF(400, 300));
    EXPECT_EQ(key.rootID, "/r");
    EXPECT_EQ(key.rootSize, 15);
    // The root's 15 bytes, and 3 items: a, b and x beneath the root.
    EXPECT_EQ(key.itemCount, 3);

    struct Case
    {
        const char* what;
        FileNodePtr root;
        QSizeF size;
        bool equal;
    };
    // The names of the root and its children do not enter the key, but its ID, byte total, item
    // count and exact size do. A width of 400.000001 already differs.
    const Case cases[] = {
        {"the same root and size", root, {400, 300}, true},
        {"a renamed root",
         FileNode::makeDirectory("/r", "renamed",
                                 {root->children().begin(), root->children().end()}),
         {400, 300},
         true},
        {"another tree with the same totals",
         make(folder("r", {file("c", 10), folder("d", {file("y", 5)})})),
         {400, 300},
         true},
        {"another folder",
         make(folder("s", {file("a", 10), folder("b", {file("x", 5)})})),
         {400, 300},
         false},
        {"another size of the root",
         make(folder("r", {file("a", 11), folder("b", {file("x", 5)})})),
         {400, 300},
         false},
        {"another item count", make(folder("r", {file("a", 10), file("b", 5)})), {400, 300}, false},
        {"a width a hair wider", root, {400.000001, 300}, false},
        {"a height a hair lower", root, {400, 299.999999}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(LayoutKey::of(*c.root, c.size) == key, c.equal);
    }
}

} // namespace
} // namespace quillmore
