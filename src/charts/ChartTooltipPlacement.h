// What the chart tooltip says and where it goes, without any widget: the views build the panel
// from these texts and move it to the computed corner.
#pragma once

#include "FileNode.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

namespace quillmore {

// The tooltip's box model, in points: the views lay the panel out with these.
struct ChartTooltipMetrics
{
    static constexpr double horizontalPadding = 12;
    static constexpr double verticalPadding = 8;
    static constexpr double symbolSpacing = 10; // between the symbol and the text column
    static constexpr double lineSpacing = 2;    // between the name and the details line
    static constexpr double maxWidth = 280;
    static constexpr double cornerRadius = 12;
    // How far right of and below the pointer the tooltip's corner sits.
    static constexpr double pointerOffset = 18;
    // The box kept inside the chart area when the tooltip's own size is not known yet.
    static constexpr QSizeF reservedSize{280, 48};
};

// The two lines of the tooltip for `node` in a chart of `root`.
struct ChartTooltipText
{
    QString name;
    // Size · share of the root [· item count, for folders], e.g. "1.2 GB · 34.5% · 1,024 items".
    QString details;

    friend bool operator==(const ChartTooltipText&, const ChartTooltipText&) = default;
};

ChartTooltipText chartTooltipText(const FileNode& node, const FileNode& root);

// The tooltip's top-left corner for the pointer at `pointer`: offset right of and below the
// pointer, pulled back so that a box of `tooltipSize` stays inside `area`, and pinned to the
// area's top-left corner when the box is larger than the area.
QPointF chartTooltipPosition(QPointF pointer, QSizeF tooltipSize, const QRectF& area);

} // namespace quillmore
