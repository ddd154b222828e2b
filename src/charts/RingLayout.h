// The geometry of the sunburst chart of one folder, and what lies under a point of it.
//
// A pure function of the folder, the number of rings and the chart's size: the view builds one
// layout per LayoutKey and draws and hit-tests from it. Angles are in radians, 0 at 12 o'clock,
// growing clockwise on screen (y grows downward). Every descendant's angular width is its size
// times one scale for the whole chart, so children are never stretched to fill their parent and
// the share of dropped small items stays an empty gap.
#pragma once

#include "FileNode.h"

#include <QPointF>
#include <QSizeF>
#include <QtGlobal>
#include <vector>

namespace quillmore {

struct RingArc
{
    // Shares the scanned tree, so an arc (or a hit carrying it) stays valid after the view has
    // moved on to another tree.
    FileNodePtr node;
    // 0 for the children of the root.
    qsizetype depth = 0;
    // The arc covers [startAngle, endAngle).
    double startAngle = 0;
    double endAngle = 0;
    // The position of the arc's top-level ancestor (or itself) among the root's children,
    // counting dropped children too.
    qsizetype colorIndex = 0;
};

struct RingLayout
{
    // Items narrower than this get no arc: about a third of a degree, so a ring holds at most
    // 1,047 arcs, which bounds both the layout and the linear hit test.
    static constexpr double minimumArcAngle = 0.006;
    // Keeps the outermost ring off the edge of the chart area.
    static constexpr double outerMargin = 6;
    static constexpr double innerRadiusFraction = 0.27;

    struct Hit
    {
        enum class Kind { none, center, arc };
        Kind kind = Kind::none;
        // The arc under the point when kind is arc; an empty arc otherwise.
        RingArc arc;
    };

    // Depth-first pre-order: every arc precedes the arcs of its descendants.
    std::vector<RingArc> arcs;
    QPointF center;
    double innerRadius = 0;
    double ringWidth = 0;
    qsizetype maxDepth = 0;

    static RingLayout build(const FileNode& root, qsizetype maxDepth, QSizeF size);

    // `point` is in the chart's coordinates, as `center` is.
    Hit hitTest(QPointF point) const;
};

} // namespace quillmore
