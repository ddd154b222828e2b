#include "ChartTooltipPlacement.h"

#include "Formatting.h"

#include <QStringList>
#include <algorithm>

namespace quillmore {

ChartTooltipText chartTooltipText(const FileNode& node, const FileNode& root)
{
    const std::string_view name = node.name();
    // An empty root has no share to speak of; zero reads better than a division by zero.
    const double share =
        root.size() < 1 ? 0.0 : static_cast<double>(node.size()) / static_cast<double>(root.size());
    QStringList parts{formatByteCount(node.size()), formatShare(share)};
    if (node.isDirectory())
        parts.append(formatItemCount(node.itemCount()));
    return {QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())),
            parts.join(QStringLiteral(" \u00B7 "))};
}

QPointF chartTooltipPosition(QPointF pointer, QSizeF tooltipSize, const QRectF& area)
{
    // max before min: when the box is larger than the area, the right and bottom limits fall
    // left of and above the area's corner, and the corner itself wins.
    const double offset = ChartTooltipMetrics::pointerOffset;
    const double x = std::min(std::max(area.left(), area.right() - tooltipSize.width()),
                              std::max(area.left(), pointer.x() + offset));
    const double y = std::min(std::max(area.top(), area.bottom() - tooltipSize.height()),
                              std::max(area.top(), pointer.y() + offset));
    return {x, y};
}

} // namespace quillmore
