#include "Backdrop.h"

#include "ChartColors.h"
#include "UiStyle.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRadialGradient>

namespace quillmore {

namespace {

// A soft spot of `color` at `alpha` around `centre`, fading to clear at `reach` (in unit
// coordinates of the area). The falloff is eased so that neighbouring spots blend without a
// visible rim, the way the colours of a smooth mesh meet halfway between its points.
void paintSpot(QPainter& painter, const QSizeF& size, QPointF centre, double reach, QColor color,
               double alpha)
{
    QRadialGradient gradient(QPointF(0, 0), 1.0);
    const int steps = 8;
    for (int i = 0; i <= steps; ++i) {
        const double t = double(i) / steps;
        const double falloff = (1 - t) * (1 - t) * (1 + 2 * t); // smoothstep from 1 to 0
        QColor stop = color;
        stop.setAlphaF(float(alpha * falloff));
        gradient.setColorAt(t, stop);
    }
    painter.save();
    // Elliptical: the spot reaches as far across the width as across the height.
    painter.translate(centre.x() * size.width(), centre.y() * size.height());
    painter.scale(reach * size.width(), reach * size.height());
    painter.fillRect(QRectF(-centre.x() / reach, -centre.y() / reach, 1 / reach, 1 / reach),
                     gradient);
    painter.restore();
}

} // namespace

Backdrop::Backdrop(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

double Backdrop::washOpacity() const
{
    return appearanceOf(palette()) == Appearance::Dark ? 0.55 : 0.8;
}

void Backdrop::paintEvent(QPaintEvent* event)
{
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    const QColor window = palette().color(QPalette::Window);
    if (m_wash.size() != pixels || m_wash.devicePixelRatio() != ratio ||
        m_washWindowColour != window) {
        m_wash = QPixmap(pixels);
        m_wash.setDevicePixelRatio(ratio);
        m_washWindowColour = window;
        QPainter painter(&m_wash);
        painter.fillRect(rect(), window);
        painter.setOpacity(washOpacity());
        const Appearance appearance = appearanceOf(palette());
        const QSizeF area = QSizeF(size());
        const auto hue = [appearance](PaletteHue h) { return paletteHue(h, appearance); };
        // The corners reach a little past the edge midpoints (which are clear) so that the wash
        // has no dead band between them; the teal centre is a wide, faint glow.
        paintSpot(painter, area, {0, 0}, 0.85, hue(PaletteHue::Blue), 0.28);
        paintSpot(painter, area, {1, 0}, 0.85, hue(PaletteHue::Purple), 0.22);
        paintSpot(painter, area, {0, 1}, 0.85, hue(PaletteHue::Indigo), 0.22);
        paintSpot(painter, area, {1, 1}, 0.85, hue(PaletteHue::Pink), 0.18);
        paintSpot(painter, area, {0.5, 0.5}, 0.6, hue(PaletteHue::Teal), 0.10);
    }
    QPainter painter(this);
    const QRect exposed = event->rect();
    painter.drawPixmap(exposed, m_wash,
                       QRectF(QPointF(exposed.topLeft()) * ratio, QSizeF(exposed.size()) * ratio));
}

void Backdrop::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange)
        update();
    QWidget::changeEvent(event);
}

} // namespace quillmore
