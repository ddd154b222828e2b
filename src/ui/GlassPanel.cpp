#include "GlassPanel.h"

#include <QPainter>
#include <QPainterPath>

namespace quillmore {

void paintGlassPanel(QPainter& painter, const QRectF& rect, double radius, Appearance appearance)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const bool dark = appearance == Appearance::Dark;
    QPainterPath shape;
    shape.addRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    painter.fillPath(shape, dark ? QColor(58, 58, 62, 170) : QColor(255, 255, 255, 165));
    painter.strokePath(shape, QPen(dark ? QColor(255, 255, 255, 38) : QColor(0, 0, 0, 26), 1));
    painter.restore();
}

} // namespace quillmore
