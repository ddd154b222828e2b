/*
 * A QLabel whose WindowText and Text colours come from a shade function applied to the palette
 * around it: the parent's, or the application's when there is no parent. The shade is applied at
 * construction and again after each palette or parent change. fitToWidth separately fixes the
 * label's size to its wrapped text.
 */
#include "ShadedLabel.h"

#include <QApplication>
#include <QEvent>
#include <algorithm>
#include <cmath>

namespace quillmore {

ShadedLabel::ShadedLabel(const QString& text, Shade shade, QWidget* parent)
    : QLabel(text, parent), m_shade(std::move(shade))
{
    applyShade();
}

void ShadedLabel::fitToWidth(int maxWidth)
{
    setWordWrap(true);
    const QFontMetricsF metrics(font());
    double widest = 0;
    for (const QString& line : text().split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    // The width is the widest line rounded up plus 2, capped at maxWidth and never below 1. For
    // example, a 180.3 px line with a 400 limit gives 181 + 2 = 183.
    const int width = std::max(1, std::min(maxWidth, int(std::ceil(widest)) + 2));
    setFixedSize(width, std::max(0, heightForWidth(width)));
}

void ShadedLabel::applyShade()
{
    // setPalette below raises a PaletteChange on this label, which reaches changeEvent and would
    // call back in here; the flag stops that re-entry.
    if (m_applying)
        return;
    m_applying = true;
    // The shade derives from the surrounding palette, not from our own: ours already holds the
    // shade set last time.
    const QPalette surrounding =
        parentWidget() ? parentWidget()->palette() : QApplication::palette();
    QPalette own = palette();
    const QColor color = m_shade(surrounding);
    own.setColor(QPalette::WindowText, color);
    own.setColor(QPalette::Text, color);
    setPalette(own);
    m_applying = false;
}

void ShadedLabel::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ParentChange)
        applyShade();
}

} // namespace quillmore
