/*
 * Paints one line of text shortened with an ellipsis to the widget's current width. The size hint
 * asks for the full width of the text, but the minimum width is zero, so layouts may squeeze it
 * and the elision absorbs the loss. The full text is always kept as the tooltip.
 */
#include "ElidedLabel.h"

#include <QEvent>
#include <QPainter>
#include <cmath>

namespace quillmore {

ElidedLabel::ElidedLabel(Qt::TextElideMode mode, QWidget* parent) : QWidget(parent), m_mode(mode)
{
    // A fixed vertical policy keeps the height at the one-line size hint.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void ElidedLabel::setText(const QString& text)
{
    // Setting the same text again skips the relayout and repaint.
    if (text == m_text)
        return;
    m_text = text;
    setToolTip(text);
    updateGeometry();
    update();
}

QString ElidedLabel::displayedText() const
{
    return fontMetrics().elidedText(m_text, m_mode, width());
}

void ElidedLabel::setAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    update();
}

void ElidedLabel::setShade(std::function<QColor(const QPalette&)> shade)
{
    m_shade = std::move(shade);
    update();
}

QSize ElidedLabel::sizeHint() const
{
    const QFontMetricsF metrics(font());
    // The fractional advance is rounded up and one pixel is added, so the text fits unshortened at
    // the hinted width.
    return {int(std::ceil(metrics.horizontalAdvance(m_text))) + 1,
            int(std::ceil(metrics.height()))};
}

QSize ElidedLabel::minimumSizeHint() const
{
    return {0, sizeHint().height()};
}

void ElidedLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(m_shade ? m_shade(palette()) : palette().color(QPalette::WindowText));
    painter.drawText(rect(), int(m_alignment) | Qt::TextSingleLine, displayedText());
}

void ElidedLabel::changeEvent(QEvent* event)
{
    // A new font changes the size hint, so the layout is told to ask again.
    if (event->type() == QEvent::FontChange)
        updateGeometry();
    QWidget::changeEvent(event);
}

} // namespace quillmore
