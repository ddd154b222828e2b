/*
 * Paints a QPushButton itself as a rounded pill of one of three kinds, keeping Qt's own click,
 * shortcut and default-button behaviour. sizeHint measures the text, the optional symbol and the
 * padding. paintEvent centres the same symbol-and-text line, and both go through hasSymbol and
 * symbolSide, so the measured content and the drawn content agree. The enter, leave and focus-in
 * handlers set the hover and keyboard-focus flags, which only painting reads.
 */
#include "PillButton.h"

#include "GlassPanel.h"
#include "SymbolIcons.h"
#include "UiStyle.h"

#include <QFocusEvent>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace quillmore {

namespace {

constexpr int symbolGap = 6;

// Mixes each colour channel linearly towards `over` and keeps base's alpha. For example, an amount
// of 0.18 towards black scales every channel to 0.82 of its value.
QColor blend(const QColor& base, const QColor& over, double amount)
{
    return QColor::fromRgbF(float(base.redF() + (over.redF() - base.redF()) * amount),
                            float(base.greenF() + (over.greenF() - base.greenF()) * amount),
                            float(base.blueF() + (over.blueF() - base.blueF()) * amount),
                            base.alphaF());
}

} // namespace

PillButton::PillButton(const QString& text, Kind kind, QWidget* parent)
    : QPushButton(text, parent), m_kind(kind)
{
    // A fixed policy, together with minimumSizeHint equal to sizeHint, keeps layouts from
    // squeezing the button below its content.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    // Makes Qt repaint the button when the mouse enters or leaves it.
    setAttribute(Qt::WA_Hover);
}

void PillButton::setSymbol(std::string symbol)
{
    m_symbol = std::move(symbol);
    // The symbol changes the width, so the layout must ask for the size again.
    updateGeometry();
    update();
}

bool PillButton::hasSymbol() const
{
    // A symbol counts only when its name is non-empty and the icon lookup gives a non-null icon.
    // Otherwise neither its side nor the gap is reserved or drawn.
    return !m_symbol.empty() && !symbolIcon(m_symbol).isNull();
}

void PillButton::setPadding(const QMargins& padding)
{
    m_padding = padding;
    // Only the size depends on the padding: painting centres the content in whatever size the
    // widget ends up with.
    updateGeometry();
}

int PillButton::symbolSide() const
{
    // For example, a font height of 16 gives 15.2, which rounds to a 15-pixel symbol.
    return int(std::round(QFontMetricsF(font()).height() * 0.95));
}

QSize PillButton::sizeHint() const
{
    const QFontMetricsF metrics(font());
    double width = metrics.horizontalAdvance(text());
    if (hasSymbol())
        width += symbolSide() + symbolGap;
    const double height = std::max<double>(metrics.height(), hasSymbol() ? symbolSide() : 0);
    // For example, text 60.3 wide with a 15-pixel symbol gives 60.3 + 15 + 6 = 81.3, rounded up to
    // 82, plus 32 padding: 114 wide.
    return {int(std::ceil(width)) + m_padding.left() + m_padding.right(),
            int(std::ceil(height)) + m_padding.top() + m_padding.bottom()};
}

QColor PillButton::textColor() const
{
    const QPalette& pal = palette();
    // Disabled wins over the kind, so a disabled prominent button uses the muted text shade.
    if (!isEnabled())
        return tertiaryShade(pal);
    if (m_kind == Kind::Prominent)
        return pal.color(QPalette::HighlightedText);
    return primaryShade(pal);
}

void PillButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette& pal = palette();
    const Appearance appearance = appearanceOf(pal);
    // Inset by a pixel so that the 1.5-pixel focus ring, drawn along the half-pixel-inset outline,
    // has room around the fill.
    const QRectF area = QRectF(rect()).adjusted(1, 1, -1, -1);
    // The radius is capped at 12. A 30-high button has an area 28 high, so it gets 12 rather than
    // 14, and taller buttons become rounded rectangles rather than capsules.
    const double radius = std::min(area.height() / 2, 12.0);
    QPainterPath shape;
    shape.addRoundedRect(area, radius, radius);

    const bool pressed = isDown();
    const QColor shadeTarget = appearance == Appearance::Dark ? Qt::white : Qt::black;
    switch (m_kind) {
    case Kind::Prominent: {
        QColor fill = pal.color(QPalette::Highlight);
        // The states are checked in the order disabled, pressed, hovered, so a pressed button
        // under the mouse shows the pressed fill.
        if (!isEnabled())
            fill = quaternaryShade(pal);
        else if (pressed)
            fill = blend(fill, Qt::black, 0.18);
        else if (m_hovered)
            fill = blend(fill, Qt::white, 0.10);
        painter.fillPath(shape, fill);
        break;
    }
    case Kind::Bordered: {
        QColor fill = quaternaryShade(pal);
        // The faint fill's alpha is scaled rather than replaced. For example, an alpha of 0.1
        // becomes 0.14 when hovered and 0.19 when pressed.
        fill.setAlphaF(fill.alphaF() * (pressed ? 1.9f : m_hovered ? 1.4f : 1.0f));
        painter.fillPath(shape, fill);
        break;
    }
    case Kind::Glass: {
        paintGlassPanel(painter, area, radius, appearance);
        // The overlay lightens on dark appearance and darkens on light appearance, through
        // shadeTarget.
        if (pressed || m_hovered) {
            QColor overlay = shadeTarget;
            overlay.setAlphaF(pressed ? 0.12f : 0.06f);
            painter.fillPath(shape, overlay);
        }
        break;
    }
    }
    if (hasFocus() && m_keyboardFocus) {
        QColor ring = pal.color(QPalette::Highlight);
        ring.setAlphaF(m_kind == Kind::Prominent ? 0.55f : 0.8f);
        QPainterPath outline;
        outline.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius + 0.5,
                               radius + 0.5);
        // On the accent fill the ring follows the outer outline so that it sits outside the fill;
        // the other kinds stroke the fill's own shape.
        painter.strokePath(m_kind == Kind::Prominent ? outline : shape, QPen(ring, 1.5));
    }

    // Content: symbol and text, centred as one line.
    const QColor color = textColor();
    const QFontMetricsF metrics(font());
    const double textWidth = metrics.horizontalAdvance(text());
    const bool symbol = hasSymbol();
    const int side = symbolSide();
    const double contentWidth = textWidth + (symbol ? side + symbolGap : 0);
    // With the 114-wide example, x starts at (114 − 81.3) / 2 = 16.35. The symbol is drawn at 16
    // and the text at 37.35.
    double x = (width() - contentWidth) / 2;
    if (symbol) {
        const QPixmap pixmap = glyphPixmap(m_symbol, side, devicePixelRatioF(), color);
        painter.drawPixmap(QPointF(std::round(x), std::round((height() - side) / 2.0)), pixmap);
        x += side + symbolGap;
    }
    painter.setPen(color);
    painter.setFont(font());
    // One extra pixel of width keeps the fractional text width from being clipped.
    painter.drawText(QRectF(x, 0, textWidth + 1, height()), Qt::AlignLeft | Qt::AlignVCenter,
                     text());
}

void PillButton::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    update();
    // The base handler still runs, so QPushButton's own hover handling is kept.
    QPushButton::enterEvent(event);
}

void PillButton::leaveEvent(QEvent* event)
{
    m_hovered = false;
    update();
    QPushButton::leaveEvent(event);
}

void PillButton::focusInEvent(QFocusEvent* event)
{
    // The ring shows where the keyboard is; a click or a shortcut needs no such help.
    m_keyboardFocus =
        event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
    // The base handler runs after the flag is set.
    QPushButton::focusInEvent(event);
}

} // namespace quillmore
