/*
 * Paints a fraction as a rounded capsule over a capsule track, and picks the capacity tint from
 * two thresholds.
 */
#include "UsageBar.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace quillmore {

double usageBarFill(double fraction)
{
    if (std::isnan(fraction))
        return 1;
    // For example, 0.01 draws as 0.04 and 1.3 as 1; negative fractions also draw as 0.04.
    return std::clamp(fraction, 0.04, 1.0);
}

QColor capacityTint(double fraction, const QColor& accent)
{
    if (fraction > 0.92)
        return QColor(255, 59, 48);
    if (fraction > 0.8)
        return QColor(255, 149, 0);
    return accent;
}

void paintUsageBar(QPainter& painter, const QRectF& rect, double fraction, const QColor& tint,
                   const QColor& track)
{
    if (rect.width() <= 0 || rect.height() <= 0)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const double radius = rect.height() / 2;
    QPainterPath capsule;
    capsule.addRoundedRect(rect, radius, radius);
    // Clipping to the whole capsule trims the fill's rounded end where the fill is narrower than
    // the bar is tall.
    painter.setClipPath(capsule);
    painter.fillPath(capsule, track);
    QRectF filled = rect;
    filled.setWidth(rect.width() * usageBarFill(fraction));
    QPainterPath bar;
    // The x radius is capped at half the fill width, so a short fill still forms a valid rounded
    // rect.
    bar.addRoundedRect(filled, std::min(radius, filled.width() / 2), radius);
    painter.fillPath(bar, tint);
    painter.restore();
}

} // namespace quillmore
