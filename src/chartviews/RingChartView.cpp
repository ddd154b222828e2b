/*
 * Draws the ring chart: it builds a RingLayout for the shown folder, paints each arc as a band
 * between two radii, and paints a round centre control over the rings. ChartView calls buildLayout
 * when the folder or size changes, then drawItems from band threads to fill its cached layer, then
 * drawOverlay on the GUI thread on every repaint. The centre control takes presses and clicks
 * inside its circle through pressOverlay and clickOverlay, and emits onZoomOut only when both the
 * press and the release land inside it while zooming out is allowed. pointerMoved tracks whether
 * the pointer is inside the circle so the glass can brighten, and the ToolTip event shows the help
 * text only there.
 */
#include "RingChartView.h"

#include "ChartViewFonts.h"
#include "FileKindSymbols.h"
#include "Formatting.h"
#include "SymbolIcons.h"

#include <QFontMetricsF>
#include <QHelpEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <QToolTip>
#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace quillmore {

namespace {

// The centre circle sits this far inside ring 0 on every side, so its diameter is 2 × (innerRadius
// − 6).
constexpr double centerControlInset = 6;
// The text gets the diameter minus this on both sides as its width, and the diameter minus it once
// as its height room.
constexpr double centerControlPadding = 14;
constexpr double centerLineSpacing = 4;
// Between neighbouring rings: each ring gives up 1 point on either side.
constexpr double ringGapHalf = 1;

double degrees(double radians)
{
    return radians * 180 / std::numbers::pi;
}

// The arc's band from startAngle to endAngle (0 at 12 o'clock, clockwise on screen) between the
// radii r1 and r2. QPainterPath counts degrees from 3 o'clock, counter-clockwise on screen.
QPainterPath arcShape(QPointF center, double r1, double r2, double startAngle, double endAngle)
{
    // Converts from clockwise-from-12 to Qt's counter-clockwise-from-3: an angle of 0 becomes 90°,
    // and π/2 (3 o'clock) becomes 0°.
    const double start = 90 - degrees(startAngle);
    const double sweep = degrees(endAngle - startAngle);
    const QRectF outer(center.x() - r2, center.y() - r2, 2 * r2, 2 * r2);
    const QRectF inner(center.x() - r1, center.y() - r1, 2 * r1, 2 * r1);
    QPainterPath path;
    path.arcMoveTo(outer, start);
    // The negative sweep traces the outer edge clockwise on screen; the inner arc then runs back
    // from the end angle, so closeSubpath joins both ends into one band.
    path.arcTo(outer, start, -sweep);
    path.arcTo(inner, start - sweep, sweep);
    path.closeSubpath();
    return path;
}

// The bounding box of the band drawn by arcShape: its four corners, and the outer radius where
// the band crosses one of the four axes.
QRectF arcBounds(QPointF center, double r1, double r2, double startAngle, double endAngle)
{
    // Screen direction of an angle measured clockwise from 12 o'clock.
    const auto point = [&](double radius, double angle) {
        return QPointF(center.x() + radius * std::sin(angle),
                       center.y() - radius * std::cos(angle));
    };
    // An inverted infinite box, so the first included point sets all four edges.
    double left = std::numeric_limits<double>::infinity();
    double top = left;
    double right = -left;
    double bottom = -left;
    const auto include = [&](QPointF p) {
        left = std::min(left, p.x());
        right = std::max(right, p.x());
        top = std::min(top, p.y());
        bottom = std::max(bottom, p.y());
    };
    for (const double radius : {r1, r2}) {
        include(point(radius, startAngle));
        include(point(radius, endAngle));
    }
    constexpr double quarter = std::numbers::pi / 2;
    // Beyond the corners, the band's extremes can only lie where the outer edge crosses an axis,
    // so each multiple of π/2 within [startAngle, endAngle] is added. Example: for 0.3 to 2.0
    // radians, ceil(0.3 / 1.571) gives π/2 ≈ 1.571, which is added; the next, π, exceeds 2.0 and
    // ends the loop.
    for (double axis = std::ceil(startAngle / quarter) * quarter; axis <= endAngle; axis += quarter)
        include(point(r2, axis));
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

QColor tertiaryColor(Appearance appearance)
{
    QColor color = secondaryColor(appearance);
    // Tertiary text is the secondary colour at 62% of its opacity.
    color.setAlphaF(color.alphaF() * 0.62);
    return color;
}

// The interactive glass of the centre control: translucent white that brightens under the
// pointer and darkens while pressed.
QColor glassFill(Appearance appearance, bool enabled, bool hovered, bool pressed)
{
    const bool dark = appearance == Appearance::Dark;
    // Hover adds to and press takes from the base opacity, but only while enabled; e.g. light,
    // hovered and pressed gives 0.62 + 0.16 − 0.2 = 0.58.
    double alpha = dark ? 0.10 : 0.62;
    if (enabled && hovered)
        alpha += dark ? 0.06 : 0.16;
    if (enabled && pressed)
        alpha -= dark ? 0.04 : 0.2;
    QColor color = dark ? QColor(255, 255, 255) : QColor(255, 255, 255);
    color.setAlphaF(std::clamp(alpha, 0.0, 1.0));
    return color;
}

// Up to `maxLines` lines of `text` wrapped to `width`, the last one elided.
QStringList wrappedLines(const QString& text, const QFont& font, double width, int maxLines)
{
    QStringList lines;
    // A disc too small for any text width yields no lines at all.
    if (width <= 0)
        return lines;
    QTextLayout layout(text, font);
    QTextOption option(Qt::AlignHCenter);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    while (lines.size() < maxLines) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        // The last allowed line takes all remaining text from its start and elides it, so text
        // beyond maxLines ends in an ellipsis instead of vanishing.
        if (lines.size() == maxLines - 1) {
            lines.append(
                QFontMetricsF(font).elidedText(text.mid(line.textStart()), Qt::ElideRight, width));
            break;
        }
        // Earlier lines drop the whitespace left at their break.
        lines.append(text.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    return lines;
}

} // namespace

RingChartView::RingChartView(QWidget* parent) : ChartView(defaultMaxDepth, parent) {}

void RingChartView::setCanZoomOut(bool canZoomOut)
{
    if (canZoomOut == m_canZoomOut)
        return;
    m_canZoomOut = canZoomOut;
    update();
}

double RingChartView::centerControlDiameter() const
{
    // Clamped at zero so an inner radius under 6 yields no control; isInCenterControl and
    // drawOverlay then treat it as absent.
    return std::max(0.0, 2 * m_layout.innerRadius - 2 * centerControlInset);
}

QString RingChartView::centerControlHelpText() const
{
    return m_canZoomOut ? tr("Go to the enclosing folder") : QString();
}

std::string_view RingChartView::centerSymbol() const
{
    if (hoveredNode())
        return symbolName(*hoveredNode());
    // With nothing hovered, "arrow.up" also covers the case of no folder at all.
    if (m_canZoomOut || !root())
        return "arrow.up";
    return symbolName(*root());
}

void RingChartView::buildLayout(const FileNodePtr& root, QSizeF size)
{
    // A null root gives the default, empty RingLayout.
    m_layout = root ? RingLayout::build(*root, maxDepth(), size) : RingLayout{};
}

void RingChartView::drawItems(QPainter& painter, const ChartHighlighting& highlighting,
                              const QRectF& area) const
{
    for (const RingArc& arc : m_layout.arcs) {
        // Ring d spans innerRadius + d × ringWidth to innerRadius + (d + 1) × ringWidth, shrunk by
        // ringGapHalf at each side; e.g. innerRadius 80, ringWidth 30, depth 1 gives r1 = 111, r2
        // = 139.
        const double r1 =
            m_layout.innerRadius + double(arc.depth) * m_layout.ringWidth + ringGapHalf;
        const double r2 =
            m_layout.innerRadius + double(arc.depth + 1) * m_layout.ringWidth - ringGapHalf;
        // A ring width of 2 or less leaves r2 ≤ r1 and nothing to draw; arcs whose box misses this
        // band's area are skipped, since each band thread calls drawItems separately.
        if (r2 <= r1 ||
            !arcBounds(m_layout.center, r1, r2, arc.startAngle, arc.endAngle).intersects(area))
            continue;
        const QPainterPath shape = arcShape(m_layout.center, r1, r2, arc.startAngle, arc.endAngle);
        drawItem(painter, shape,
                 highlighting.style(*arc.node, int(arc.colorIndex), int(arc.depth)));
    }
}

FileNodePtr RingChartView::itemAt(QPointF point) const
{
    // Only an arc hit yields a node; any other hit kind returns null.
    const RingLayout::Hit hit = m_layout.hitTest(point);
    return hit.kind == RingLayout::Hit::Kind::arc ? hit.arc.node : FileNodePtr();
}

bool RingChartView::isInCenterControl(QPointF point) const
{
    const double radius = centerControlDiameter() / 2;
    const QPointF d = point - m_layout.center;
    // Strictly inside: a point on the rim, or any point when the radius is zero, is outside.
    return radius > 0 && d.x() * d.x() + d.y() * d.y() < radius * radius;
}

bool RingChartView::pressOverlay(QPointF point)
{
    // Remembered so clickOverlay can require that the press began inside the circle.
    m_centerPressed = isInCenterControl(point);
    return m_centerPressed;
}

bool RingChartView::clickOverlay(QPointF point)
{
    // Cleared on every release so a later click never sees a stale press.
    const bool pressed = std::exchange(m_centerPressed, false);
    if (!isInCenterControl(point))
        return false;
    // The control takes every click inside its circle, also while disabled, so that a click
    // there never reaches the rings' rule.
    if (pressed && m_canZoomOut)
        emit onZoomOut();
    return true;
}

void RingChartView::pointerMoved()
{
    // After the pointer leaves, hoverLocation is empty and this counts as outside.
    const bool inCenter = hoverLocation() && isInCenterControl(*hoverLocation());
    if (inCenter != m_pointerInCenter) {
        m_pointerInCenter = inCenter;
        update();
    }
}

bool RingChartView::event(QEvent* event)
{
    // Handled here and accepted so no other tooltip appears; outside the circle or with no help
    // text, any shown tooltip is hidden.
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QString text = centerControlHelpText();
        if (!text.isEmpty() && isInCenterControl(help->pos()))
            QToolTip::showText(help->globalPos(), text, this);
        else
            QToolTip::hideText();
        return true;
    }
    return ChartView::event(event);
}

void RingChartView::drawOverlay(QPainter& painter)
{
    const double diameter = centerControlDiameter();
    if (diameter <= 0)
        return;
    const Appearance look = appearance();
    const QPointF c = m_layout.center;
    const QRectF circle(c.x() - diameter / 2, c.y() - diameter / 2, diameter, diameter);
    QPainterPath disc;
    disc.addEllipse(circle);

    painter.save();
    // Shown pressed only while the button is still down after a press that began inside the
    // circle.
    painter.fillPath(
        disc, glassFill(look, m_canZoomOut, m_pointerInCenter, m_centerPressed && isPressed()));
    painter.strokePath(
        disc, QPen(look == Appearance::Dark ? QColor(255, 255, 255, 46) : QColor(0, 0, 0, 22), 1));
    // Clipping keeps the symbol and text inside the disc.
    painter.setClipPath(disc);

    // The hovered node takes precedence over the shown folder.
    const FileNodePtr& shown = hoveredNode() ? hoveredNode() : root();
    if (!shown) {
        painter.restore();
        return;
    }
    const double width = diameter - 2 * centerControlPadding;
    const QFont headline = chartFont(font(), ChartTextStyle::Headline);
    const QFont subheadline = chartFont(font(), ChartTextStyle::Subheadline);
    const QFont caption = chartFont(font(), ChartTextStyle::Caption);
    const QString name = QString::fromUtf8(shown->name().data(), qsizetype(shown->name().size()));
    QStringList nameLines = wrappedLines(name, headline, width, 2);
    const QString sizeText = formatByteCount(shown->size());
    QString captionText;
    if (hoveredNode()) {
        // The hovered item's share of the shown folder; a folder size below 1 gives a share of 0
        // instead of dividing by zero.
        const int64_t rootSize = root() ? root()->size() : 0;
        captionText = formatShare(rootSize < 1 ? 0.0 : double(shown->size()) / double(rootSize));
    } else {
        // root() is non-null here, since shown is non-null and nothing is hovered.
        captionText = formatItemCount(root()->itemCount());
    }

    double symbolSide = chartTextSize(ChartTextStyle::Title3);
    const QFontMetricsF headlineMetrics(headline);
    const QFontMetricsF subMetrics(subheadline);
    const QFontMetricsF captionMetrics(caption);
    const auto blockHeight = [&] {
        return (symbolSide > 0 ? symbolSide + centerLineSpacing : 0) +
               double(nameLines.size()) * headlineMetrics.height() + centerLineSpacing +
               subMetrics.height() + centerLineSpacing + captionMetrics.height();
    };
    // In a small disc the lines would run past its edge: the name gives up its second line
    // first, then the symbol its place.
    const double room = diameter - centerControlPadding;
    // Shrinks in a fixed order: the name's second line goes first, then the symbol, re-measuring
    // after each step.
    if (blockHeight() > room && nameLines.size() > 1)
        nameLines = wrappedLines(name, headline, width, 1);
    if (blockHeight() > room)
        symbolSide = 0;
    // Centres the whole block vertically on the disc's centre.
    double y = c.y() - blockHeight() / 2;

    if (symbolSide > 0) {
        const QPixmap symbol = symbolPixmap(centerSymbol(), int(symbolSide), devicePixelRatioF(),
                                            secondaryColor(look));
        if (!symbol.isNull()) {
            // The folder's own symbol, with no enclosing folder to go to, is dimmed to show the
            // control is inactive.
            if (!m_canZoomOut && !hoveredNode())
                painter.setOpacity(0.75);
            painter.drawPixmap(QPointF(c.x() - symbolSide / 2, y), symbol);
            painter.setOpacity(1);
        }
        y += symbolSide + centerLineSpacing;
    }

    const double left = c.x() - width / 2;
    painter.setFont(headline);
    painter.setPen(primaryColor(look));
    for (const QString& line : nameLines) {
        painter.drawText(QRectF(left, y, width, headlineMetrics.height()), Qt::AlignCenter, line);
        y += headlineMetrics.height();
    }
    y += centerLineSpacing;
    painter.setFont(subheadline);
    painter.setPen(secondaryColor(look));
    painter.drawText(QRectF(left, y, width, subMetrics.height()), Qt::AlignCenter,
                     subMetrics.elidedText(sizeText, Qt::ElideRight, width));
    y += subMetrics.height() + centerLineSpacing;
    painter.setFont(caption);
    painter.setPen(tertiaryColor(look));
    painter.drawText(QRectF(left, y, width, captionMetrics.height()), Qt::AlignCenter,
                     captionMetrics.elidedText(captionText, Qt::ElideRight, width));
    painter.restore();
}

} // namespace quillmore
