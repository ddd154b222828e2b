/*
 * Places and draws the notice capsule. setNotice stores the text and starts a 280 ms animation of
 * the progress property from its current value towards 1 or 0. Each animation step goes through
 * setProgress, which calls place to resize and move the banner and then repaints it with progress
 * as its opacity. The constructor filters the parent's events so that a parent resize places the
 * banner again, and a font change does the same. The animation's finished handler hides the widget
 * only if the latest request was to hide it, so a notice that comes back during a slide-out stays
 * up.
 */
#include "NoticeBanner.h"

#include "GlassPanel.h"
#include "SymbolIcons.h"
#include "UiStyle.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QPropertyAnimation>
#include <algorithm>
#include <cmath>

namespace quillmore {

namespace {

// The text starts 16 + 16 + 6 = 38 pixels from the left edge. sizeHint, shownText and paintEvent
// each subtract the same 54 pixels (both paddings, the icon and the gap), so these four values
// must stay in step.
constexpr int horizontalPadding = 16;
constexpr int verticalPadding = 10;
constexpr int iconSide = 16;
constexpr int iconGap = 6;

// The check mark's green differs between dark and light appearance.
QColor checkmarkColor(const QPalette& palette)
{
    return appearanceOf(palette) == Appearance::Dark ? QColor(48, 209, 88) : QColor(40, 167, 69);
}

} // namespace

NoticeBanner::NoticeBanner(QWidget* parent)
    : QWidget(parent), m_animation(new QPropertyAnimation(this, "progress", this))
{
    // Clicks pass through the banner to the results beneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFont(textFont(font(), TextStyle::Callout, QFont::Medium));
    m_animation->setDuration(280);
    m_animation->setEasingCurve(QEasingCurve::OutCubic);
    // Stopping and restarting the animation does not reach this handler with a stale direction,
    // because it reads m_showing only when the animation ends. A notice set again during a
    // slide-out therefore keeps the banner visible.
    connect(m_animation, &QPropertyAnimation::finished, this, [this] {
        if (!m_showing)
            hide();
    });
    // A resize of the parent moves the banner with it; the parent must not be null here.
    parent->installEventFilter(this);
    hide();
}

void NoticeBanner::setNotice(const std::optional<QString>& text)
{
    // A new text while the banner is already shown is swapped in place, without restarting the
    // slide.
    if (text) {
        m_text = *text;
        place();
        update();
        if (m_showing)
            return;
        m_showing = true;
        show();
        raise();
    } else {
        // A request to hide while the banner is already hidden or sliding out does nothing.
        if (!m_showing)
            return;
        m_showing = false;
    }
    // The animation restarts from the current progress, so a reversal is smooth. For example,
    // hiding at 0.6 animates from 0.6 to 0 over the full 280 ms.
    m_animation->stop();
    m_animation->setStartValue(m_progress);
    m_animation->setEndValue(m_showing ? 1.0 : 0.0);
    m_animation->start();
}

void NoticeBanner::setProgress(double progress)
{
    m_progress = progress;
    place();
    update();
}

QSize NoticeBanner::sizeHint() const
{
    const QFontMetricsF metrics(font());
    // For example, a font height of 17.3 against the 16-pixel icon rounds up to 18, plus 2 × 10
    // padding, giving a height of 38.
    const int height =
        int(std::ceil(std::max(metrics.height(), double(iconSide)))) + 2 * verticalPadding;
    // Whole pixels above the text's fractional width, so that the text is never shortened when
    // it fits.
    const int width = 2 * horizontalPadding + iconSide + iconGap +
                      int(std::ceil(metrics.horizontalAdvance(m_text))) + 1;
    return {width, height};
}

void NoticeBanner::place()
{
    const QWidget* host = parentWidget();
    // A long notice is cut short rather than let past the edges of the results.
    const QSize size(std::min(sizeHint().width(), std::max(host->width() - 32, 0)),
                     sizeHint().height());
    resize(size);
    // rest is the top edge when fully in. With a host 600 high and a banner 38 high, rest is 600 −
    // 18 − 38 = 544. A progress of 0 gives y = 600, just below the edge; 0.5 gives 572; 1 gives
    // 544.
    const int rest = host->height() - bottomGap - size.height();
    // Slides from just below the bottom edge to its place.
    const int y = int(std::lround(host->height() + (rest - host->height()) * m_progress));
    // Centred horizontally; the width clamp above leaves at least 16 pixels on each side.
    move((host->width() - size.width()) / 2, y);
}

bool NoticeBanner::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        place();
    // The parent's event is not consumed, so the parent still handles its own resize.
    return QWidget::eventFilter(watched, event);
}

void NoticeBanner::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange)
        place();
    QWidget::changeEvent(event);
}

QString NoticeBanner::shownText() const
{
    const double room = width() - 2 * horizontalPadding - iconSide - iconGap;
    const QFontMetricsF metrics(font());
    // The text is elided only when its full width exceeds the room, which is the widget width
    // minus 54.
    return metrics.horizontalAdvance(m_text) <= room
               ? m_text
               : metrics.elidedText(m_text, Qt::ElideMiddle, room);
}

void NoticeBanner::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Everything drawn below fades in and out with the slide.
    painter.setOpacity(m_progress);
    const QRectF bounds = QRectF(rect());
    // A radius of half the height gives the capsule fully round ends.
    paintGlassPanel(painter, bounds, bounds.height() / 2, appearanceOf(palette()));

    const int iconTop = (height() - iconSide) / 2;
    const QPixmap icon = symbolPixmap("checkmark.circle.fill", iconSide, devicePixelRatioF(),
                                      checkmarkColor(palette()));
    painter.drawPixmap(QRect(horizontalPadding, iconTop, iconSide, iconSide), icon);

    painter.setPen(primaryShade(palette()));
    const QRect textRect(horizontalPadding + iconSide + iconGap, 0,
                         width() - 2 * horizontalPadding - iconSide - iconGap, height());
    painter.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft, shownText());
}

} // namespace quillmore
