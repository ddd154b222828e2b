#include "ChartView.h"

#include "ChartTooltip.h"
#include "ChartTooltipPlacement.h"

#include <QMouseEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QSemaphore>
#include <QThreadPool>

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
    ++m_selectionVersion;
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

void ChartView::ensureItemsLayer(double ratio)
{
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    LayerKey key{m_layoutBuildCount, m_hovered.get(), m_selectionVersion,
                 m_appearance,       ratio,           pixels};
    if (m_layerKey && *m_layerKey == key)
        return;
    if (m_itemsLayer.size() != pixels)
        m_itemsLayer = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    m_itemsLayer.setDevicePixelRatio(ratio);
    m_itemsLayer.fill(Qt::transparent);
    m_layerKey = key;
    if (pixels.isEmpty())
        return;

    // The layer is drawn in a few horizontal bands at once on pool threads, each band's painter
    // writing straight into its rows of the layer and drawing only the items that reach it.
    // Antialiased edges that cross a band boundary come out the same as in one pass, since each
    // pixel's coverage does not depend on where the painting was cut.
    //
    // The bands run on threads of Qt's global pool for a second reason: Qt's raster engine splits
    // every fill taller than a few dozen rows over that pool and waits for the parts unless the
    // painting thread is one of the pool's own, and with a thousand translucent shapes those
    // wake-ups cost more than the pixels. A band the pool has no thread for is drawn here.
    const ChartHighlighting highlighting(kind(), m_appearance, m_hovered.get(), m_selection);
    const int bytesPerLine = int(m_itemsLayer.bytesPerLine());
    uchar* const bits = m_itemsLayer.bits();
    const auto drawBand = [&](int top, int rows) {
        QImage band(bits + qsizetype(top) * bytesPerLine, pixels.width(), rows, bytesPerLine,
                    m_itemsLayer.format());
        band.setDevicePixelRatio(ratio);
        QPainter painter(&band);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.translate(0, -top / ratio);
        // Outlines reach a point beyond the shapes they follow.
        const QRectF area =
            QRectF(0, top / ratio, pixels.width() / ratio, rows / ratio).adjusted(-2, -2, 2, 2);
        drawItems(painter, highlighting, area);
    };

    constexpr int minimumBandRows = 64;
    // Every tall fill asks the global pool whether the painting thread is one of its own, under
    // the pool's lock: beyond a few bands the threads mostly wait for each other.
    constexpr int maximumBands = 4;
    const int bandCount = std::clamp(std::min(QThreadPool::globalInstance()->maxThreadCount(),
                                              pixels.height() / minimumBandRows),
                                     1, maximumBands);
    QSemaphore done;
    int started = 0;
    for (int i = 0; i < bandCount; ++i) {
        const int top = pixels.height() * i / bandCount;
        const int rows = pixels.height() * (i + 1) / bandCount - top;
        if (QThreadPool::globalInstance()->tryStart([&, top, rows] {
                drawBand(top, rows);
                done.release();
            }))
            ++started;
        else
            drawBand(top, rows);
    }
    done.acquire(started);
}

void ChartView::paintEvent(QPaintEvent*)
{
    ensureLayout();
    QPainter painter(this);
    // The layer is drawn for the device really painted on, which differs from the widget's own
    // screen when the view is rendered into an image.
    const QPaintDevice* target =
        painter.paintEngine() ? painter.paintEngine()->paintDevice() : this;
    ensureItemsLayer(target ? target->devicePixelRatioF() : devicePixelRatioF());
    painter.drawImage(QPointF(0, 0), m_itemsLayer);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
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
