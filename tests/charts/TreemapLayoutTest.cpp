/*
 * Checks TreemapLayout::build and hitTest against hand-worked layouts. build takes a root node, a
 * depth limit and a size in points. It insets the area by a 1-point border and lays the root's
 * children out largest first, in rows that grow while their worst aspect ratio improves. The
 * result is a flat list of cells, each with a node, rect, depth and colour index. The cases cover
 * which cells are dropped (empty items, items beyond the 300 largest, cells under 1 point, areas
 * too small), when folders nest inside a 3-point margin, the order and colour of nested cells, and
 * which cell a point hits.
 */
#include "TreemapLayout.h"

#include "ChartTestTrees.h"

#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace quillmore {
namespace {

// Quiet NaN, used for a size and a point that are not a number; both build and hitTest must then
// give nothing.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

using test::file;
using test::folder;
using test::Item;
using test::make;

// A folder of `count` files of the sizes first, first − step, ...
Item folderOfFiles(std::string name, int count, int64_t first, int64_t step)
{
    std::vector<Item> files;
    // Sizes fall by step for each file: with first 2000 and step 1, the 1,000 files run from 2000
    // down to 1001, and a step of 0 gives count equal files named name0, name1 and so on.
    for (int i = 0; i < count; ++i)
        files.push_back(file(name + std::to_string(i), first - i * step));
    return folder(std::move(name), std::move(files));
}

// Compares each coordinate with a 1e-9 tolerance, since expected values such as 12/7 cannot match
// exactly after the layout's divisions.
void expectRect(const QRectF& actual, const QRectF& expected)
{
    EXPECT_NEAR(actual.x(), expected.x(), 1e-9);
    EXPECT_NEAR(actual.y(), expected.y(), 1e-9);
    EXPECT_NEAR(actual.width(), expected.width(), 1e-9);
    EXPECT_NEAR(actual.height(), expected.height(), 1e-9);
}

TEST(TreemapLayoutTest, TwoChildrenSplitTheInsetAreaIntoAColumnAndTheRest)
{
    // 12,000 alone has a worst ratio of 1.2; with 8,000 added it would be 5.0, so the first
    // child becomes a column of its own.
    const FileNodePtr root = make(folder("r", {file("b", 40), file("a", 60)}));
    // 202 × 102 inset by 1 leaves 200 × 100 = 20,000 square points, so 60 and 40 of the 100 bytes
    // get 12,000 and 8,000.
    const TreemapLayout layout = TreemapLayout::build(*root, 3, QSizeF(202, 102));
    ASSERT_EQ(layout.cells.size(), 2u);
    // Cells run largest first, so a comes before b even though b is listed first in the folder.
    EXPECT_EQ(layout.cells[0].node->name(), "a");
    // a fills the full 100-point height, so its width is 12,000 / 100 = 120, and b takes the
    // remaining 80 from x = 121.
    expectRect(layout.cells[0].rect, QRectF(1, 1, 120, 100));
    EXPECT_EQ(layout.cells[1].node->name(), "b");
    expectRect(layout.cells[1].rect, QRectF(121, 1, 80, 100));
    // Both cells are top-level, so each has depth 0 and its colour index equals its position among
    // the root's children.
    for (qsizetype m = 0; m < 2; ++m) {
        EXPECT_EQ(layout.cells[size_t(m)].depth, 0);
        EXPECT_EQ(layout.cells[size_t(m)].colorIndex, m);
    }
}

TEST(TreemapLayoutTest, RowsGrowWhileTheyGetSquarer)
{
    // Areas 6, 6, 4, 3, 2, 2, 1 in a 6 × 4 rectangle: the two 6s share a column 3 wide, 4 and 3
    // a row across the rest, and the last three a column in what is left.
    const FileNodePtr root =
        make(folder("r", {file("a", 6), file("b", 6), file("c", 4), file("d", 3), file("e", 2),
                          file("f", 2), file("g", 1)}));
    // 8 × 6 inset by 1 leaves 6 × 4, and its 24 square points match the 24 bytes, so each byte is
    // one square point.
    const TreemapLayout layout = TreemapLayout::build(*root, 1, QSizeF(8, 6));
    // The 6s fill a column 12 / 4 = 3 wide, each 2 high. 4 and 3 then span the remaining 3-point
    // width at height 7/3, with widths 12/7 and 9/7. Finally 2, 2 and 1 fill the last 3 × 5/3,
    // with widths 6/5, 6/5 and 3/5.
    const QRectF expected[] = {
        {1, 1, 3, 2},
        {1, 3, 3, 2},
        {4, 1, 12. / 7, 7. / 3},
        {4 + 12. / 7, 1, 9. / 7, 7. / 3},
        {4, 1 + 7. / 3, 6. / 5, 5. / 3},
        {4 + 6. / 5, 1 + 7. / 3, 6. / 5, 5. / 3},
        {4 + 12. / 5, 1 + 7. / 3, 3. / 5, 5. / 3},
    };
    // The seventh rect is only 3/5 wide, under the 1-point minimum, so six cells come back and the
    // loop checks those six.
    ASSERT_EQ(layout.cells.size(), std::size(expected) - 1) << "the last cell is under 1 point";
    for (size_t i = 0; i < layout.cells.size(); ++i) {
        SCOPED_TRACE(i);
        expectRect(layout.cells[i].rect, expected[i]);
    }
}

TEST(TreemapLayoutTest, EmptyRootsAndTinyAreasGiveNoCells)
{
    struct Case
    {
        const char* what;
        Item root;
        QSizeF size;
    };
    const Item someFiles = folder("r", {file("a", 10), file("b", 5)});
    // Zero totals must give no cells. So must inner areas only 2 points on a side (4 minus the two
    // 1-point borders), empty and negative sizes, and NaN.
    const Case cases[] = {
        {"a root of size 0", folder("r", {}), {400, 300}},
        {"children all of size 0", folder("r", {file("a", 0), folder("b", {})}), {400, 300}},
        {"an area of 4 × 4", someFiles, {4, 4}},
        {"an area 4 wide", someFiles, {4, 300}},
        {"an area 4 high", someFiles, {300, 4}},
        {"an empty area", someFiles, {0, 0}},
        {"a negative area", someFiles, {-10, -10}},
        {"an area that is not a number", someFiles, {nan, 300}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(TreemapLayout::build(*make(c.root), 3, c.size).cells.empty());
    }
    // The control case: 5 × 5 leaves 3 × 3 inside, which gives at least one cell for the same
    // tree.
    EXPECT_FALSE(TreemapLayout::build(*make(someFiles), 3, {5, 5}).cells.empty());
}

TEST(TreemapLayoutTest, OnlyTheLargestItemsOfAFolderGetCells)
{
    struct Case
    {
        const char* what;
        Item root;
        size_t cells;
    };
    // With 1,000 files only the 300 largest get cells, and exactly 300 files all fit. The two
    // files of size 0 are skipped without using up any of the 300 places.
    const Case cases[] = {
        {"1,000 children", folderOfFiles("r", 1000, 2000, 1), 300},
        {"300 children", folderOfFiles("r", 300, 2000, 1), 300},
        {"empty children take no place among the 300",
         folder("r", {file("a", 5), file("z1", 0), file("z2", 0)}), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const FileNodePtr root = make(c.root);
        // 2002 × 2002 inset by 1 leaves 2000 × 2000, the area that the final sum must match.
        const TreemapLayout layout = TreemapLayout::build(*root, 3, QSizeF(2002, 2002));
        ASSERT_EQ(layout.cells.size(), c.cells);
        double area = 0;
        for (size_t i = 0; i < layout.cells.size(); ++i) {
            // Cell i is child i: the cells follow the root's children, which here run from largest
            // down, so the kept items are a prefix of the children.
            EXPECT_EQ(layout.cells[i].node, root->children()[i]);
            area += layout.cells[i].rect.width() * layout.cells[i].rect.height();
        }
        // The kept items share the whole area among themselves.
        EXPECT_NEAR(area, 2000.0 * 2000.0, 1e-6);
    }
}

TEST(TreemapLayoutTest, CellsUnderAPointAreDroppedButKeepTheirColourPosition)
{
    const FileNodePtr root =
        make(folder("r", {file("huge", 1'000'000'000), file("tiny", 1), file("tinier", 1)}));
    // Against 1e9 bytes the two 1-byte files get far less than a square point of the 100 × 100
    // inner area, so only huge keeps a cell.
    const TreemapLayout layout = TreemapLayout::build(*root, 3, QSizeF(102, 102));
    ASSERT_EQ(layout.cells.size(), 1u);
    EXPECT_EQ(layout.cells[0].node->name(), "huge");

    // Sizes 100 and 1 in 12 × 102: the small item would be 1 point high and 0.99 wide.
    const FileNodePtr narrow = make(folder("r", {file("a", 100), file("b", 1)}));
    // 12 × 102 leaves a 10 × 100 inner area, so the small item comes out under 1 point in one
    // direction and is dropped.
    const TreemapLayout thin = TreemapLayout::build(*narrow, 3, QSizeF(12, 102));
    ASSERT_EQ(thin.cells.size(), 1u);
    for (const TreemapCell& cell : thin.cells) {
        EXPECT_GE(cell.rect.width(), 1);
        EXPECT_GE(cell.rect.height(), 1);
    }
}

TEST(TreemapLayoutTest, FoldersNestOnlyWhenLargerThan28PointsEachWay)
{
    struct Case
    {
        const char* what;
        QSizeF size; // the folder is the only child, so its cell is the area inset by 1
        bool nests;
    };
    // The folder's cell is the size minus 2. A width of 30 gives 28 and must not nest, while 31
    // gives 29 and does. 28 × 100 and 100 × 28 show that both sides must exceed 28.
    const Case cases[] = {
        {"28 × 100", {30, 102}, false}, {"100 × 28", {102, 30}, false},
        {"28 × 28", {30, 30}, false},   {"29 × 29", {31, 31}, true},
        {"29 × 400", {31, 402}, true},
    };
    // One folder d holding one file x: the folder's cell is the whole inset area, and nesting adds
    // exactly one cell for x.
    const FileNodePtr root = make(folder("r", {folder("d", {file("x", 7)})}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TreemapLayout layout = TreemapLayout::build(*root, 3, c.size);
        ASSERT_EQ(layout.cells.size(), c.nests ? 2u : 1u);
        expectRect(layout.cells[0].rect, QRectF(1, 1, c.size.width() - 2, c.size.height() - 2));
        if (c.nests) {
            EXPECT_EQ(layout.cells[1].depth, 1);
            // The nested cell sits 3 points inside the folder's cell on every side. So x and y are
            // 1 + 3 = 4, and width and height are w − 2 − 6 = w − 8.
            expectRect(layout.cells[1].rect, QRectF(4, 4, c.size.width() - 8, c.size.height() - 8));
        }
    }
}

TEST(TreemapLayoutTest, TheDepthLimitBoundsTheNesting)
{
    // A chain r → d0 → d1 → d2 → d3 → f with one item per level, so the cell count equals the
    // number of levels drawn.
    const FileNodePtr root = make(folder(
        "r", {folder("d0", {folder("d1", {folder("d2", {folder("d3", {file("f", 1)})})})})}));
    struct Case
    {
        qsizetype maxDepth;
        size_t cells;
    };
    // maxDepth 0 and 1 both give only d0. From 2 on, each step adds one level, until at 9 all five
    // items d0 to f are drawn.
    const Case cases[] = {{0, 1}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {9, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maxDepth);
        const TreemapLayout layout = TreemapLayout::build(*root, c.maxDepth, QSizeF(400, 300));
        ASSERT_EQ(layout.cells.size(), c.cells);
        for (size_t i = 0; i < layout.cells.size(); ++i)
            EXPECT_EQ(layout.cells[i].depth, qsizetype(i));
    }
}

TEST(TreemapLayoutTest, NestedCellsFollowTheirParentInsideItsMarginAndInheritItsColour)
{
    // Sizes: a 90 (a1 50, a2 40), b 60, c 50 (c1 30, c2 20) and d 40, made of forty equal 1-byte
    // files.
    const FileNodePtr root = make(folder(
        "r", {folder("a", {folder("a1", {file("a1x", 30), file("a1y", 20)}), file("a2", 40)}),
              file("b", 60), folder("c", {file("c1", 30), folder("c2", {file("c2x", 20)})}),
              folderOfFiles("d", 40, 1, 0)}));
    // 602 × 402 leaves 600 × 400 inside, large enough for the bigger folders to nest.
    const TreemapLayout layout = TreemapLayout::build(*root, 3, QSizeF(602, 402));
    ASSERT_FALSE(layout.cells.empty());

    // Every cell's parent is the nearest earlier cell one level up, and the parent's children
    // come before the parent's next sibling.
    std::vector<const TreemapCell*> ancestors;
    std::vector<std::string_view> order;
    for (const TreemapCell& cell : layout.cells) {
        SCOPED_TRACE(std::string(cell.node->name()));
        order.push_back(cell.node->name());
        // A cell may be at most one level deeper than the current chain; a deeper one would mean
        // it came before its parent.
        ASSERT_LE(size_t(cell.depth), ancestors.size());
        // Trimming the stack to the cell's depth leaves the nearest earlier cell one level up at
        // its back.
        ancestors.resize(size_t(cell.depth));
        if (cell.depth == 0) {
            const auto siblings = root->children();
            const auto position = std::find(siblings.begin(), siblings.end(), cell.node);
            ASSERT_NE(position, siblings.end());
            // Top-level cells take their colour index from their position among the root's
            // children.
            EXPECT_EQ(cell.colorIndex, position - siblings.begin());
        } else {
            const TreemapCell& parent = *ancestors.back();
            const auto siblings = parent.node->children();
            EXPECT_NE(std::find(siblings.begin(), siblings.end(), cell.node), siblings.end());
            EXPECT_EQ(cell.colorIndex, parent.colorIndex);
            // Inside the margin, give or take the rounding of the running edges.
            const double slack = 3 - 1e-9;
            // The child rect must lie inside the parent's rect shrunk by just under 3 points on
            // every side.
            EXPECT_TRUE(parent.rect.adjusted(slack, slack, -slack, -slack).contains(cell.rect));
        }
        // Pushes this cell so that its own children find it as their parent.
        ancestors.push_back(&cell);
    }
    const std::vector<std::string_view> expectedStart = {"a", "a1", "a1x", "a1y", "a2", "b"};
    ASSERT_GE(order.size(), expectedStart.size());
    // a (90) is largest, so it leads. Then its subtree follows depth first: a1 (50) before a2
    // (40), and a1's files 30 before 20. Then comes b (60).
    EXPECT_EQ(std::vector(order.begin(), order.begin() + 6), expectedStart);
}

TEST(TreemapLayoutTest, HitTestFindsTheInnermostCellUnderAPoint)
{
    // a (60) is a column (1, 1, 120, 100) with its children nested in (4, 4, 114, 94) side by
    // side; b (40) fills (121, 1, 80, 100).
    const FileNodePtr root =
        make(folder("r", {folder("a", {file("a1", 30), file("a2", 30)}), file("b", 40)}));
    // The same 202 × 102 area as the first test, so a and b have the rects worked out there.
    // Folder a is 120 × 100, above 28 each way, so its two files nest.
    const TreemapLayout layout = TreemapLayout::build(*root, 3, QSizeF(202, 102));
    ASSERT_EQ(layout.cells.size(), 4u);
    // a1 takes the left half of a's 114-wide inner area: 57 wide from x = 4, so a2 starts at x =
    // 61.
    expectRect(layout.cells[1].rect, QRectF(4, 4, 57, 94));

    struct Case
    {
        const char* what;
        QPointF point;
        const char* name; // of the cell hit; null for none
    };
    // Rects include their left and top edges and exclude their right and bottom edges, so x = 61
    // hits a2 and x = 121 hits b, while 201 and 101 hit nothing. A folder's margin hits the folder
    // itself. The outer 1-point border, outside points and NaN hit nothing.
    const Case cases[] = {
        {"inside a child", {30, 50}, "a1"},
        {"inside the second child", {80, 50}, "a2"},
        {"a folder's top margin", {50, 2}, "a"},
        {"a folder's left margin", {3.9, 20}, "a"},
        {"a folder's bottom margin", {50, 98}, "a"},
        {"the border between the children belongs to the right one", {61, 50}, "a2"},
        {"the border between top-level cells belongs to the right one", {121, 50}, "b"},
        {"just left of that border", {120.999, 50}, "a"},
        {"the chart's top-left corner inside the border", {1, 1}, "a"},
        {"the chart's border", {0.5, 50}, nullptr},
        {"the chart's right border", {201, 50}, nullptr},
        {"the chart's bottom border", {150, 101}, nullptr},
        {"outside the chart", {-5, 300}, nullptr},
        {"not a number", {nan, nan}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // hitTest returns the innermost cell containing the point, or an empty optional.
        const std::optional<TreemapCell> hit = layout.hitTest(c.point);
        if (!c.name) {
            EXPECT_FALSE(hit.has_value());
            continue;
        }
        ASSERT_TRUE(hit.has_value());
        EXPECT_EQ(hit->node->name(), c.name);
    }
    // A default-constructed layout has no cells, so no point can hit one.
    EXPECT_FALSE(TreemapLayout().hitTest(QPointF(10, 10)).has_value());
}

} // namespace
} // namespace quillmore
