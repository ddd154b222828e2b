/*
 * Paints translucent rounded panels: paintGlassPanel fills and outlines a rounded rectangle in
 * alpha colours picked by appearance, and GlassFrame calls it over its whole rect on every paint.
 */
#include "GlassPanel.h"

#include "UiStyle.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace quillmore {

void paintGlassPanel(QPainter& painter, const QRectF& rect, double radius, Appearance appearance)
{
    // Saving and restoring keeps the antialiasing hint from leaking into the caller's painter.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const bool dark = appearance == Appearance::Dark;
    // Inset by half a pixel so the one-pixel outline lands on pixel centres and stays within rect.
    const QRectF edge = rect.adjusted(0.5, 0.5, -0.5, -0.5);
    // Example: a rect 20 high asked for radius 30 gives an edge 19 high and a radius of 9.5.
    const double r = std::min(radius, std::min(edge.width(), edge.height()) / 2);
    QPainterPath shape;
    shape.addRoundedRect(edge, r, r);
    painter.fillPath(shape, dark ? QColor(58, 58, 62, 170) : QColor(255, 255, 255, 165));
    painter.strokePath(shape, QPen(dark ? QColor(255, 255, 255, 38) : QColor(0, 0, 0, 26), 1));
    painter.restore();
}

GlassFrame::GlassFrame(double radius, QWidget* parent) : QWidget(parent), m_radius(radius) {}

void GlassFrame::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // A negative radius becomes half the current height, a capsule at any size.
    const double radius = m_radius < 0 ? height() / 2.0 : m_radius;
    paintGlassPanel(painter, rect(), radius, appearanceOf(palette()));
}

} // namespace quillmore
