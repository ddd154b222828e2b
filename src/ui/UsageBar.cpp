#include "UsageBar.h"

#include "UiStyle.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace quillmore {

double usageBarFill(double fraction)
{
    if (std::isnan(fraction))
        return 1;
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
    painter.setClipPath(capsule);
    painter.fillPath(capsule, track);
    QRectF filled = rect;
    filled.setWidth(rect.width() * usageBarFill(fraction));
    QPainterPath bar;
    bar.addRoundedRect(filled, std::min(radius, filled.width() / 2), radius);
    painter.fillPath(bar, tint);
    painter.restore();
}

UsageBar::UsageBar(QWidget* parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void UsageBar::setFraction(double fraction)
{
    if (fraction == m_fraction || (std::isnan(fraction) && std::isnan(m_fraction)))
        return;
    m_fraction = fraction;
    update();
}

void UsageBar::setTint(const QColor& tint)
{
    if (tint == m_tint)
        return;
    m_tint = tint;
    update();
}

QColor UsageBar::tint() const
{
    return m_tint.isValid() ? m_tint : palette().color(QPalette::Highlight);
}

void UsageBar::setBarHeight(int height)
{
    m_barHeight = height;
    updateGeometry();
    update();
}

void UsageBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRectF area(0, (height() - m_barHeight) / 2.0, width(), m_barHeight);
    paintUsageBar(painter, area, m_fraction, tint(), quaternaryShade(palette()));
}

CapacityBar::CapacityBar(QWidget* parent) : UsageBar(parent)
{
    setBarHeight(5);
}

void CapacityBar::setFraction(double fraction)
{
    UsageBar::setFraction(fraction);
    setTint(capacityTint(fraction, palette().color(QPalette::Highlight)));
}

} // namespace quillmore
