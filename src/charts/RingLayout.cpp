#include "RingLayout.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <span>

namespace quillmore {

namespace {

constexpr double fullTurn = 2 * std::numbers::pi;

struct ArcPlacer
{
    std::vector<RingArc>& arcs;
    qsizetype maxDepth;
    double radiansPerByte;

    // Places the children that are wide enough side by side from `start`; what is left of the
    // parent's range after them is the empty wedge of the dropped ones. At the top level a child
    // takes its own position as colour index, below it the branch's.
    void placeChildren(std::span<const FileNodePtr> children, qsizetype depth, double start,
                       std::optional<qsizetype> inheritedColor)
    {
        double angle = start;
        qsizetype index = 0;
        for (const FileNodePtr& child : children) {
            const double span = double(child->size()) * radiansPerByte;
            // Children come largest first, so once one is too narrow every later one is too.
            // Stopping here, rather than adding up their spans, keeps the cost proportional to
            // the arcs kept even in a folder of a million files.
            if (!(span >= RingLayout::minimumArcAngle))
                break;
            place(child, depth, angle, span, inheritedColor.value_or(index));
            angle += span;
            ++index;
        }
    }

    void place(const FileNodePtr& node, qsizetype depth, double start, double width,
               qsizetype colorIndex)
    {
        arcs.push_back(RingArc{node, depth, start, start + width, colorIndex});
        if (depth + 1 < maxDepth && node->isDirectory())
            placeChildren(node->children(), depth + 1, start, colorIndex);
    }
};

} // namespace

RingLayout RingLayout::build(const FileNode& root, qsizetype maxDepth, QSizeF size)
{
    RingLayout layout;

    // The geometry is set even when no arc results, so that the centre disc can still be hit.
    layout.center = QPointF(size.width() * 0.5, size.height() * 0.5);
    double outerRadius = std::min(size.width(), size.height()) * 0.5 - outerMargin;
    if (!(outerRadius > 0)) // also a size that is not a number
        outerRadius = 0;
    layout.innerRadius = innerRadiusFraction * outerRadius;
    layout.ringWidth = maxDepth >= 1 ? (outerRadius - layout.innerRadius) / double(maxDepth) : 0;
    layout.maxDepth = maxDepth;

    if (root.size() < 1)
        return layout;
    // One scale for every depth: a child's angle is its share of the root, not of its parent.
    ArcPlacer placer{layout.arcs, maxDepth, fullTurn / double(root.size())};
    placer.placeChildren(root.children(), 0, 0, std::nullopt);
    return layout;
}

RingLayout::Hit RingLayout::hitTest(QPointF point) const
{
    if (!(ringWidth > 0))
        return {};

    const double dx = point.x() - center.x();
    const double dy = point.y() - center.y();
    const double distance = std::hypot(dx, dy);
    if (distance < innerRadius)
        return Hit{Hit::Kind::center, {}};

    const double ring = std::floor((distance - innerRadius) / ringWidth);
    // Also turns away a point at no finite distance, whose ring is no integer at all.
    if (!(ring < double(maxDepth)))
        return {};
    const auto depth = qsizetype(ring);

    // atan2 measures from 3 o'clock, counter-clockwise in y-up terms, which with y pointing down
    // is clockwise on screen; a quarter turn moves its zero to 12 o'clock.
    double angle = std::atan2(dy, dx) + std::numbers::pi / 2;
    if (angle < 0)
        angle += fullTurn;
    // A point a hair left of 12 o'clock rounds up to a full turn, which no half-open arc range
    // contains; it is the same direction as 0.
    if (angle >= fullTurn)
        angle = 0;

    for (const RingArc& arc : arcs) {
        if (arc.depth == depth && arc.startAngle <= angle && angle < arc.endAngle)
            return Hit{Hit::Kind::arc, arc};
    }
    return {};
}

} // namespace quillmore
