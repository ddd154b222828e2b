/*
 * Draws a named symbol, centred in a square of fixed side, in a colour that a tint function picks
 * from the widget's palette. It uses the theme's pixmap when symbolIcon has one, otherwise a
 * caller-given painting function. Whether an icon exists is decided once at construction, and a
 * label with neither is hidden at once. paintChevron and paintWarningTriangle are painting
 * functions of that kind.
 */
#include "SymbolLabel.h"

#include "SymbolIcons.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace quillmore {

SymbolLabel::SymbolLabel(std::string symbol, int side, TintFunction tint, Fallback fallback,
                         QWidget* parent)
    : QWidget(parent), m_symbol(std::move(symbol)), m_side(side), m_tint(std::move(tint)),
      m_fallback(std::move(fallback)), m_hasIcon(!symbolIcon(m_symbol).isNull())
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Hidden widgets take neither room nor spacing in a box layout.
    if (!hasGlyph())
        hide();
}

bool SymbolLabel::hasGlyph() const
{
    return m_hasIcon || bool(m_fallback);
}

void SymbolLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Without a tint function, the palette's plain text colour is used.
    const QColor color = m_tint ? m_tint(palette()) : palette().color(QPalette::WindowText);
    // The square is centred, so a widget stretched beyond side × side keeps equal margins; for
    // example, width 30 and side 20 put the square at x 5.
    const QRectF square(QPointF((width() - m_side) / 2.0, (height() - m_side) / 2.0),
                        QSizeF(m_side, m_side));
    if (m_hasIcon) {
        const QPixmap pixmap = glyphPixmap(m_symbol, m_side, devicePixelRatioF(), color);
        painter.drawPixmap(square.topLeft(), pixmap);
    } else if (m_fallback) {
        painter.setRenderHint(QPainter::Antialiasing);
        m_fallback(painter, square, color);
    }
}

void paintChevron(QPainter& painter, const QRectF& rect, const QColor& color)
{
    // save and restore keep the caller's pen and render hints unchanged after the stroke.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The chevron is 62 % of the height tall and half that wide, centred on the rect; a 16 px
    // square gives h ≈ 9.9 and w ≈ 5.0.
    const double h = rect.height() * 0.62;
    const double w = h / 2;
    const QPointF c = rect.center();
    QPainterPath path;
    path.moveTo(c.x() - w / 2, c.y() - h / 2);
    path.lineTo(c.x() + w / 2, c.y());
    path.lineTo(c.x() - w / 2, c.y() + h / 2);
    // The line width scales as height / 7 but never drops below 1.2; 16 px gives about 2.3.
    QPen pen(color, std::max(1.2, rect.height() / 7));
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.strokePath(path, pen);
    painter.restore();
}

void paintWarningTriangle(QPainter& target, const QRectF& rect, const QColor& color)
{
    // Drawn on an image of its own first: the mark is cut out of the triangle, so it shows what
    // lies behind rather than a colour of ours.
    const double s = std::min(rect.width(), rect.height());
    // When the painter has no device, the ratio falls back to 1.
    const qreal ratio = target.device() ? target.device()->devicePixelRatioF() : 1.0;
    // The image's pixel size is the side times the ratio, rounded up: 18 at 2× gives 36 × 36. The
    // ratio set on the image then lets the drawing use logical units.
    QImage image(QSize(int(std::ceil(s * ratio)), int(std::ceil(s * ratio))),
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        const double top = s * 0.1;
        const double bottom = s * 0.88;
        QPainterPath triangle;
        triangle.moveTo(s / 2, top);
        triangle.lineTo(s * 0.95, bottom);
        triangle.lineTo(s * 0.05, bottom);
        triangle.closeSubpath();
        // Stroking with a round join before filling rounds the triangle's corners and widens it by
        // half the pen width.
        QPen rounding(color, s * 0.09);
        rounding.setJoinStyle(Qt::RoundJoin);
        painter.strokePath(triangle, rounding);
        painter.fillPath(triangle, color);
        // DestinationOut erases wherever the mark is painted; only the alpha of the brush counts,
        // not its colour.
        painter.setCompositionMode(QPainter::CompositionMode_DestinationOut);
        const double markWidth = s * 0.095;
        QPainterPath mark;
        mark.addRoundedRect(QRectF(s / 2 - markWidth / 2, top + s * 0.27, markWidth, s * 0.3),
                            markWidth / 2, markWidth / 2);
        mark.addEllipse(QPointF(s / 2, bottom - s * 0.12), markWidth * 0.6, markWidth * 0.6);
        painter.fillPath(mark, Qt::black);
    }
    // The image uses the shorter side and is centred on rect.
    target.drawImage(QPointF(rect.center().x() - s / 2, rect.center().y() - s / 2), image);
}

} // namespace quillmore
