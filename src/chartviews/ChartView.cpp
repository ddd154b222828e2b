#include "ChartView.h"

#include "ChartTooltip.h"
#include "ChartTooltipPlacement.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>

namespace quillmore {

namespace {

Appearance paletteAppearance(const QPalette& palette)
{
    return palette.color(QPalette::Window).lightnessF() < 0.5 ? Appearance::Dark
                                                              : Appearance::Light;
}

} // namespace

ChartView::ChartView(qsizetype maxDepth, QWidget* parent)
    : QWidget(parent), m_maxDepth(maxDepth), m_tooltip(new ChartTooltip(this))
{
    qRegisterMetaType<FileNodePtr>();
    setMouseTracking(true);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_appearance = paletteAppearance(palette());
}

ChartView::~ChartView() = default;

void ChartView::setRoot(FileNodePtr root)
{
    if (root == m_root)
        return;
    m_root = std::move(root);
    // The hovered node may not be in the new folder, and the tooltip's share is of the old root.
    m_hovered = nullptr;
    updateTooltip();
    update();
}

void ChartView::setSelection(std::set<std::string> ids)
{
    if (ids == m_selection)
        return;
    m_selection = std::move(ids);
    update();
}

void ChartView::setHoveredNode(FileNodePtr node)
{
    if (node == m_hovered)
        return;
    m_hovered = std::move(node);
    updateTooltip();
    update();
}

void ChartView::setAppearance(Appearance appearance)
{
    m_followsPalette = false;
    applyAppearance(appearance);
}

void ChartView::followPalette()
{
    m_followsPalette = true;
    applyAppearance(paletteAppearance(palette()));
}

void ChartView::applyAppearance(Appearance appearance)
{
    if (appearance == m_appearance)
        return;
    m_appearance = appearance;
    updateTooltip();
    update();
}

void ChartView::setMaxDepth(qsizetype maxDepth)
{
    if (maxDepth == m_maxDepth)
        return;
    m_maxDepth = maxDepth;
    update();
}

bool ChartView::canZoomIn(const FileNode& node)
{
    return node.isDirectory() && !node.children().empty();
}

void ChartView::ensureLayout()
{
    const QSizeF area = QSizeF(size());
    // A null root gets a key that no folder has (a negative size), so that showing a folder
    // after showing nothing always builds.
    LayoutKey key = m_root ? LayoutKey::of(*m_root, area) : LayoutKey{{}, -1, -1, area};
    if (m_layoutKey && *m_layoutKey == key && m_layoutDepth == m_maxDepth)
        return;
    buildLayout(m_root, area);
    m_layoutKey = std::move(key);
    m_layoutDepth = m_maxDepth;
    ++m_layoutBuildCount;
}

void ChartView::drawItem(QPainter& painter, const QPainterPath& shape, const EntryStyle& style)
{
    // One fill-and-outline call where the order (fill, overlay, separator) allows it.
    if (style.hoverOverlay) {
        painter.fillPath(shape, style.fill);
        painter.fillPath(shape, *style.hoverOverlay);
        painter.setBrush(Qt::NoBrush);
    } else {
        painter.setBrush(style.fill);
    }
    painter.setPen(QPen(style.separator, ChartHighlighting::separatorWidth));
    painter.drawPath(shape);
    if (style.selectionOutline) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(*style.selectionOutline, ChartHighlighting::selectionWidth));
        painter.drawPath(shape);
    }
}

void ChartView::paintEvent(QPaintEvent*)
{
    ensureLayout();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const ChartHighlighting highlighting(kind(), m_appearance, m_hovered.get(), m_selection);
    drawItems(painter, highlighting);
    drawOverlay(painter);
}

void ChartView::updateHover(std::optional<QPointF> location)
{
    m_hoverLocation = location;
    FileNodePtr node;
    if (location) {
        ensureLayout();
        node = itemAt(*location);
    }
    if (node != m_hovered) {
        m_hovered = node;
        update();
        emit hovered(node);
    }
    updateTooltip();
    pointerMoved();
}

void ChartView::updateTooltip()
{
    if (!m_hovered || !m_hoverLocation || !m_root) {
        m_tooltip->hide();
        return;
    }
    if (m_tooltip->node() != m_hovered || m_tooltip->isHidden())
        m_tooltip->setContent(m_hovered, m_root, m_appearance);
    // The placement keeps a fixed box inside the chart rather than the tooltip's own size, so
    // that the tooltip does not jump when its width changes from one item to the next.
    m_tooltip->move(chartTooltipPosition(*m_hoverLocation, ChartTooltipMetrics::reservedSize,
                                         QRectF(QPointF(0, 0), QSizeF(size())))
                        .toPoint());
    m_tooltip->show();
    m_tooltip->raise();
}

void ChartView::mouseMoveEvent(QMouseEvent* event)
{
    updateHover(event->position());
}

void ChartView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_pressed = true;
    pressOverlay(event->position());
    update();
}

void ChartView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_pressed)
        return;
    m_pressed = false;
    update();
    const QPointF point = event->position();
    if (!rect().contains(point.toPoint()) || clickOverlay(point))
        return;
    ensureLayout();
    const FileNodePtr node = itemAt(point);
    if (!node)
        return;
    if (canZoomIn(*node))
        emit onZoom(node);
    else
        emit onSelect(node, event->modifiers());
}

void ChartView::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    m_pressed = false;
    updateHover(std::nullopt);
}

void ChartView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange && m_followsPalette)
        applyAppearance(paletteAppearance(palette()));
}

void ChartView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    updateTooltip();
}

} // namespace quillmore
