/*
 * Draws the hover panel for one chart item. setContent derives the text, symbol and tint from the
 * node and the chart's root, then resizes the widget to sizeHint. sizeHint and paintEvent measure
 * with the same two fonts and the same symbol side, so the painted layout fits the computed size.
 * Text still too long at the capped width is elided rather than widening the panel.
 */
#include "ChartTooltip.h"

#include "ChartViewFonts.h"
#include "FileKindSymbols.h"
#include "SymbolIcons.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace quillmore {

namespace {

using M = ChartTooltipMetrics;

QColor panelFill(Appearance appearance)
{
    // Opaque enough that the chart's colours never compete with the text, translucent enough that
    // the chart stays visible through it.
    return appearance == Appearance::Dark ? QColor(38, 38, 42, 224) : QColor(252, 252, 253, 224);
}

QColor panelBorder(Appearance appearance)
{
    return appearance == Appearance::Dark ? QColor(255, 255, 255, 40) : QColor(0, 0, 0, 28);
}

} // namespace

ChartTooltip::ChartTooltip(QWidget* parent) : QWidget(parent)
{
    // Lets hover and clicks pass through to the chart underneath, so the panel never steals the
    // pointer from it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Only the rounded panel painted in paintEvent is drawn, so the corners outside it are left
    // unpainted.
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    // Stays hidden until the chart places and shows it.
    hide();
}

QFont ChartTooltip::nameFont() const
{
    return chartFont(font(), ChartTextStyle::Callout, QFont::DemiBold);
}

QFont ChartTooltip::detailsFont() const
{
    return chartFont(font(), ChartTextStyle::Caption);
}

void ChartTooltip::setContent(const FileNodePtr& node, const FileNodePtr& root,
                              Appearance appearance)
{
    m_node = node;
    m_appearance = appearance;
    // Without both a node and a root there is nothing to describe: text and symbol are cleared,
    // while the tint keeps its previous value.
    if (node && root) {
        m_text = chartTooltipText(*node, *root);
        m_symbol = symbolName(*node);
        m_tint = chartColor(*node, root, appearance);
    } else {
        m_text = {};
        m_symbol = {};
    }
    // Resizing before update makes the next repaint use the size that matches the new text.
    resize(sizeHint());
    update();
}

QSize ChartTooltip::sizeHint() const
{
    const QFontMetricsF name(nameFont());
    const QFontMetricsF details(detailsFont());
    const double textWidth =
        std::max(name.horizontalAdvance(m_text.name), details.horizontalAdvance(m_text.details));
    const double symbolSide = chartTextSize(ChartTextStyle::Title3);
    // Capped at the maximum width; paintEvent elides whatever text no longer fits.
    const double width =
        std::min(M::maxWidth, 2 * M::horizontalPadding + symbolSide + M::symbolSpacing + textWidth);
    const double textHeight = name.height() + M::lineSpacing + details.height();
    // The taller of the symbol and the two text lines decides the height.
    const double height = 2 * M::verticalPadding + std::max(symbolSide, textHeight);
    // Rounded up so that a fractional measurement never clips text.
    return QSize(int(std::ceil(width)), int(std::ceil(height)));
}

void ChartTooltip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);

    // Inset by half a pixel so the 1-pixel border, stroked centred on the path, lies wholly inside
    // the widget.
    const QRectF panel = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(panel, M::cornerRadius, M::cornerRadius);
    painter.fillPath(shape, panelFill(m_appearance));
    painter.setPen(QPen(panelBorder(m_appearance), 1));
    painter.drawPath(shape);

    const double symbolSide = chartTextSize(ChartTextStyle::Title3);
    double x = M::horizontalPadding;
    const QPixmap symbol = symbolPixmap(m_symbol, int(symbolSide), devicePixelRatioF(), m_tint);
    if (!symbol.isNull())
        painter.drawPixmap(QPointF(x, (height() - symbolSide) / 2), symbol);
    // The symbol's room is reserved even when no pixmap was drawn, so the text column starts at
    // the same x either way.
    x += symbolSide + M::symbolSpacing;

    // Clamped at zero for a widget narrower than its padding and symbol.
    const double textWidth = std::max(0.0, width() - x - M::horizontalPadding);
    const QFont name = nameFont();
    const QFont details = detailsFont();
    const QFontMetricsF nameMetrics(name);
    const QFontMetricsF detailsMetrics(details);
    const double textHeight = nameMetrics.height() + M::lineSpacing + detailsMetrics.height();
    // Centres the two-line block vertically, matching the height sizeHint computed.
    double y = (height() - textHeight) / 2;

    painter.setFont(name);
    painter.setPen(primaryColor(m_appearance));
    painter.drawText(QRectF(x, y, textWidth, nameMetrics.height()),
                     Qt::AlignLeft | Qt::AlignVCenter,
                     nameMetrics.elidedText(m_text.name, Qt::ElideMiddle, textWidth));
    y += nameMetrics.height() + M::lineSpacing;
    painter.setFont(details);
    painter.setPen(secondaryColor(m_appearance));
    painter.drawText(QRectF(x, y, textWidth, detailsMetrics.height()),
                     Qt::AlignLeft | Qt::AlignVCenter,
                     detailsMetrics.elidedText(m_text.details, Qt::ElideRight, textWidth));
}

} // namespace quillmore
