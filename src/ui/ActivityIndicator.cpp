#include "ActivityIndicator.h"

#include "UiStyle.h"

#include <QPainter>
#include <QTimerEvent>

namespace quillmore {

ActivityIndicator::ActivityIndicator(QWidget* parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void ActivityIndicator::showEvent(QShowEvent* event)
{
    if (!m_timer)
        m_timer = startTimer(16);
    QWidget::showEvent(event);
}

void ActivityIndicator::hideEvent(QHideEvent* event)
{
    if (m_timer)
        killTimer(m_timer);
    m_timer = 0;
    QWidget::hideEvent(event);
}

void ActivityIndicator::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_timer)
        return QWidget::timerEvent(event);
    m_angle = (m_angle + 6) % 360;
    update();
}

void ActivityIndicator::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double side = std::min(width(), height()) - 4;
    const QRectF circle((width() - side) / 2, (height() - side) / 2, side, side);
    painter.setPen(QPen(quaternaryShade(palette()), 2));
    painter.drawEllipse(circle);
    painter.setPen(QPen(secondaryShade(palette()), 2, Qt::SolidLine, Qt::RoundCap));
    // Qt counts angles anticlockwise in sixteenths of a degree; the arc turns clockwise.
    painter.drawArc(circle, -m_angle * 16, 100 * 16);
}

} // namespace quillmore
