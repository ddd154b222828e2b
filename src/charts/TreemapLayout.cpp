#include "TreemapLayout.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <span>

namespace quillmore {

namespace {

constexpr double infinity = std::numeric_limits<double>::infinity();

// The areas of one row being filled, with what `worst` needs of them.
struct Row
{
    qsizetype first = 0; // the row holds the items [first, next item)
    double sum = 0;
    double smallest = infinity; // of the positive areas
    double largest = 0;

    Row adding(double area) const
    {
        Row row = *this;
        row.sum += area;
        if (area > 0) {
            row.smallest = std::min(row.smallest, area);
            row.largest = std::max(row.largest, area);
        }
        return row;
    }
};

// The largest aspect ratio in a row laid along `side`: the largest over the row's positive areas
// a of max(side² × a ÷ s², s² ÷ (side² × a)). The first term grows with a and the second
// shrinks, so the largest and the smallest area decide it, and trying one more area costs the
// same however long the row is (floating-point division and multiplication by positive numbers
// keep that order, so the result is the same as a pass over the row).
double worst(const Row& row, double side)
{
    if (row.sum <= 0 || side <= 0)
        return infinity;
    if (!(row.largest > 0))
        return 0;
    const double side2 = side * side;
    const double sum2 = row.sum * row.sum;
    return std::max(side2 * row.largest / sum2, sum2 / (side2 * row.smallest));
}

struct Item
{
    double area = 0;
    QRectF placed;
};

// Lays the row out along the shorter side of the free rectangle and takes its room from it.
void layOut(const Row& row, std::span<Item> rowItems, QRectF& free)
{
    if (free.width() >= free.height()) {
        // A column at the left edge, filled downward.
        const double thickness = free.height() > 0 ? row.sum / free.height() : 0;
        double y = free.top();
        for (Item& item : rowItems) {
            const double height = thickness > 0 ? item.area / thickness : 0;
            item.placed = QRectF(free.left(), y, thickness, height);
            y += height;
        }
        free = QRectF(free.left() + thickness, free.top(), std::max(0.0, free.width() - thickness),
                      free.height());
    } else {
        // A strip along the top edge, filled rightward.
        const double thickness = free.width() > 0 ? row.sum / free.width() : 0;
        double x = free.left();
        for (Item& item : rowItems) {
            const double width = thickness > 0 ? item.area / thickness : 0;
            item.placed = QRectF(x, free.top(), width, thickness);
            x += width;
        }
        free = QRectF(free.left(), free.top() + thickness, free.width(),
                      std::max(0.0, free.height() - thickness));
    }
}

struct Squarifier
{
    std::vector<TreemapCell>& cells;
    qsizetype maxDepth;

    void squarify(std::span<const FileNodePtr> children, QRectF rect, qsizetype depth,
                  qsizetype inheritedColor, bool isTopLevel)
    {
        // 1. No room for anything visible.
        if (!(rect.width() > 2 && rect.height() > 2))
            return;

        // 2-3. The items are a prefix of the children: they come largest first, so the empty
        // ones close the list and need not be visited, however many there are.
        qsizetype count = 0;
        int64_t total = 0;
        for (const FileNodePtr& child : children) {
            if (count == TreemapLayout::maximumItems || child->size() <= 0)
                break;
            total += child->size();
            ++count;
        }
        if (total < 1)
            return;
        const std::span<const FileNodePtr> nodes = children.first(size_t(count));

        // 4.
        const double scale = rect.width() * rect.height() / double(total);
        std::vector<Item> items(static_cast<size_t>(count));
        for (size_t m = 0; m < items.size(); ++m)
            items[m].area = double(nodes[m]->size()) * scale;

        // 5. Rows grow while adding an area does not make their worst aspect ratio worse.
        QRectF free = rect;
        Row row;
        for (qsizetype m = 0; m < count; ++m) {
            const double area = items[size_t(m)].area;
            if (m > row.first) {
                const double side = std::min(free.width(), free.height());
                const Row grown = row.adding(area);
                if (worst(grown, side) <= worst(row, side)) {
                    row = grown;
                    continue;
                }
                layOut(row, std::span(items).subspan(size_t(row.first), size_t(m - row.first)),
                       free);
                row = Row{m};
            }
            row = row.adding(area);
        }
        layOut(row, std::span(items).subspan(size_t(row.first)), free);

        // 6. A folder's nested cells are appended right after its own cell, before its next
        // sibling's, which keeps the list in depth-first pre-order.
        for (qsizetype m = 0; m < count; ++m) {
            const QRectF& placed = items[size_t(m)].placed;
            // Written so that a rectangle that is not a number gets no cell either.
            if (!(placed.width() >= TreemapLayout::minimumCellSide &&
                  placed.height() >= TreemapLayout::minimumCellSide))
                continue;
            const FileNodePtr& node = nodes[size_t(m)];
            const qsizetype colorIndex = isTopLevel ? m : inheritedColor;
            cells.push_back(TreemapCell{node, placed, depth, colorIndex});
            if (node->isDirectory() && depth + 1 < maxDepth &&
                placed.width() > TreemapLayout::minimumNestingSide &&
                placed.height() > TreemapLayout::minimumNestingSide) {
                const double inset = TreemapLayout::nestingInset;
                squarify(node->children(), placed.adjusted(inset, inset, -inset, -inset), depth + 1,
                         colorIndex, false);
            }
        }
    }
};

} // namespace

TreemapLayout TreemapLayout::build(const FileNode& root, qsizetype maxDepth, QSizeF size)
{
    TreemapLayout layout;
    const QRectF area =
        QRectF(QPointF(0, 0), size).adjusted(chartInset, chartInset, -chartInset, -chartInset);
    Squarifier{layout.cells, maxDepth}.squarify(root.children(), area, 0, 0, true);
    return layout;
}

std::optional<TreemapCell> TreemapLayout::hitTest(QPointF point) const
{
    for (auto cell = cells.rbegin(); cell != cells.rend(); ++cell) {
        const QRectF& r = cell->rect;
        // Half-open, unlike QRectF::contains, so that a point on a shared edge has one owner.
        if (r.left() <= point.x() && point.x() < r.right() && r.top() <= point.y() &&
            point.y() < r.bottom())
            return *cell;
    }
    return std::nullopt;
}

} // namespace quillmore
