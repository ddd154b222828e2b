/*
 * Cross-fades a widget's change by grabbing a picture of an area of the host and laying it over
 * the host as a child widget. A property animation then drives opacity from 1 to 0 while
 * paintEvent redraws the picture at that opacity. Mouse events pass through the overlay to the
 * widgets beneath. When the animation finishes the overlay is deleted, and the animation with it,
 * because the overlay owns it.
 */
#include "FadeOverlay.h"

#include <QPainter>
#include <QPropertyAnimation>

namespace quillmore {

FadeOverlay::FadeOverlay(QWidget* host, QRect area, QPixmap picture)
    : QWidget(host), m_picture(std::move(picture))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(area);
}

void FadeOverlay::fadeOut(QWidget* host, QRect area, int duration)
{
    // A hidden host or an empty area has nothing to show, so no overlay is made.
    if (!host->isVisible() || area.isEmpty())
        return;
    // Earlier overlays still fading would end up in the picture twice.
    for (FadeOverlay* old : host->findChildren<FadeOverlay*>(Qt::FindDirectChildrenOnly))
        old->hide();
    auto* overlay = new FadeOverlay(host, area, host->grab(area));
    overlay->show();
    overlay->raise();
    // The animation is parented to the overlay, so deleting the overlay also deletes the
    // animation.
    auto* animation = new QPropertyAnimation(overlay, "opacity", overlay);
    animation->setDuration(duration);
    animation->setStartValue(1.0);
    animation->setEndValue(0.0);
    animation->setEasingCurve(QEasingCurve::InOutQuad);
    connect(animation, &QPropertyAnimation::finished, overlay, &QObject::deleteLater);
    animation->start();
}

void FadeOverlay::setOpacity(double opacity)
{
    m_opacity = opacity;
    update();
}

void FadeOverlay::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setOpacity(m_opacity);
    painter.drawPixmap(rect(), m_picture);
}

} // namespace quillmore
