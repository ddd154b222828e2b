// The nested rectangles of the treemap of one folder, and which of them lies under a point.
//
// A pure function of the folder, the nesting depth and the chart's size, laid out with the
// squarified treemap algorithm so that rectangles stay close to square. The view builds one
// layout per LayoutKey and draws and hit-tests from it. The limits (300 items per folder, no
// cell under 1 point, nesting only into folders over 28 points each way) bound the work however
// large the tree is.
#pragma once

#include "FileNode.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QtGlobal>
#include <optional>
#include <vector>

namespace quillmore {

struct TreemapCell
{
    // Shares the scanned tree, so a cell stays valid after the view has moved on.
    FileNodePtr node;
    // In the chart's coordinates; covers its left and top edges but not its right and bottom
    // ones, so that neighbouring cells never both contain a point.
    QRectF rect;
    // 0 for the children of the root.
    qsizetype depth = 0;
    // The position of the cell's top-level ancestor (or itself) among the items laid out at the
    // top level.
    qsizetype colorIndex = 0;
};

struct TreemapLayout
{
    // Items beyond this many in one folder get no cell: past it they are too small to see, and
    // the squarifying stays cheap.
    static constexpr qsizetype maximumItems = 300;
    static constexpr double minimumCellSide = 1;
    // A folder shows its children only when larger than this each way, so that the children
    // have room beside the folder's own margin and label.
    static constexpr double minimumNestingSide = 28;
    static constexpr double nestingInset = 3;
    static constexpr double chartInset = 1;

    // Depth-first pre-order: every cell precedes the cells nested in it, so the last cell that
    // contains a point is the innermost one.
    std::vector<TreemapCell> cells;

    static TreemapLayout build(const FileNode& root, qsizetype maxDepth, QSizeF size);

    std::optional<TreemapCell> hitTest(QPointF point) const;
};

} // namespace quillmore
