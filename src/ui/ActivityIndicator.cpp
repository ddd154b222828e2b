/*
 * Paints twelve spokes around the widget's centre and brightens them in turn. A looping animation
 * drives a phase from 0 to 1 once a second, and each change stores the phase and schedules a
 * repaint. Showing the widget starts the animation and hiding it stops it, so it runs only while
 * visible.
 */
#include "ActivityIndicator.h"

#include <QPainter>
#include <QVariantAnimation>
#include <cmath>
#include <numbers>

namespace quillmore {

namespace {
constexpr int spokeCount = 12;
}

ActivityIndicator::ActivityIndicator(int side, QWidget* parent)
    : QWidget(parent), m_side(side), m_animation(new QVariantAnimation(this))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    m_animation->setDuration(1000);
    m_animation->setLoopCount(-1);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_phase = value.toDouble();
        update();
    });
}

bool ActivityIndicator::isAnimating() const
{
    return m_animation->state() == QAbstractAnimation::Running;
}

void ActivityIndicator::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(width() / 2.0, height() / 2.0);
    const double outer = m_side / 2.0;
    const double inner = outer * 0.48;
    const double thickness = std::max(2.0, m_side / 11.0);
    const QColor base = palette().color(QPalette::WindowText);
    // The brightest spoke leads; those behind it fade smoothly, also between frames.
    const double head = m_phase * spokeCount;
    for (int i = 0; i < spokeCount; ++i) {
        // How many spokes the head has passed since it lit spoke i, wrapped into 0 to 12. With
        // m_phase 0.25 the head is 3, so spoke 3 gets 0 (alpha 0.8), spoke 2 gets 1 (about 0.70)
        // and spoke 4 gets 11 (about 0.14).
        const double behind = std::fmod(head - i + spokeCount, double(spokeCount));
        const double strength = 1.0 - behind / spokeCount;
        QColor color = base;
        color.setAlphaF(float(0.14 + 0.66 * strength * strength));
        QPen pen(color, thickness);
        pen.setCapStyle(Qt::RoundCap);
        painter.setPen(pen);
        // Spoke 0 points straight up because y grows downwards, and higher indices go clockwise.
        const double angle = 2 * std::numbers::pi * i / spokeCount;
        const QPointF direction(std::sin(angle), -std::cos(angle));
        painter.drawLine(direction * (inner + thickness / 2), direction * (outer - thickness / 2));
    }
}

void ActivityIndicator::showEvent(QShowEvent* event)
{
    m_animation->start();
    QWidget::showEvent(event);
}

void ActivityIndicator::hideEvent(QHideEvent* event)
{
    m_animation->stop();
    QWidget::hideEvent(event);
}

} // namespace quillmore
