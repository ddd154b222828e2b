#include "TreemapView.h"

#include "ChartViewFonts.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace quillmore {

TreemapView::TreemapView(QWidget* parent) : ChartView(defaultMaxDepth, parent) {}

double TreemapView::cornerRadius(const QRectF& rect)
{
    return std::min({5.0, rect.width() / 3, rect.height() / 3});
}

bool TreemapView::hasLabel(const QRectF& rect)
{
    return rect.width() > minimumLabelWidth && rect.height() > minimumLabelHeight;
}

void TreemapView::buildLayout(const FileNodePtr& root, QSizeF size)
{
    m_layout = root ? TreemapLayout::build(*root, maxDepth(), size) : TreemapLayout{};
}

void TreemapView::drawItems(QPainter& painter, const ChartHighlighting& highlighting,
                            const QRectF& area) const
{
    const QFont labelFont = chartFont(font(), ChartTextStyle::Caption, QFont::Medium);
    const QFontMetricsF metrics(labelFont);
    painter.setFont(labelFont);
    QColor nestedLabel(0, 0, 0);
    nestedLabel.setAlphaF(0.7);

    const std::vector<TreemapCell>& cells = m_layout.cells;
    for (size_t i = 0; i < cells.size(); ++i) {
        const TreemapCell& cell = cells[i];
        const QRectF r = cell.rect.adjusted(0.5, 0.5, -0.5, -0.5);
        if (r.width() <= 0 || r.height() <= 0 || !r.intersects(area))
            continue;
        const double radius = cornerRadius(r);
        QPainterPath shape;
        shape.addRoundedRect(r, radius, radius);
        drawItem(painter, shape,
                 highlighting.style(*cell.node, int(cell.colorIndex), int(cell.depth)));
        // A folder whose children are laid out inside it is covered by them where its label would
        // be; writing the label anyway would let it show through children that are faded.
        const bool hasNestedCells = i + 1 < cells.size() && cells[i + 1].depth > cell.depth;
        if (!hasLabel(r) || hasNestedCells)
            continue;
        const QRectF box(r.left() + 6, r.top() + 4, r.width() - 12, 16);
        const std::string_view name = cell.node->name();
        const QString text = metrics.elidedText(
            QString::fromUtf8(name.data(), qsizetype(name.size())), Qt::ElideRight, box.width());
        // The box lies inside the rounded cell (it keeps clear of the corners), so a clip to the
        // cell's rectangle keeps the text inside the shape; a clip to the rounded path itself
        // would cost a mask per label.
        painter.save();
        painter.setClipRect(r);
        painter.setPen(cell.depth == 0 ? whiteColor() : nestedLabel);
        painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, text);
        painter.restore();
    }
}

FileNodePtr TreemapView::itemAt(QPointF point) const
{
    const std::optional<TreemapCell> cell = m_layout.hitTest(point);
    return cell ? cell->node : FileNodePtr();
}

} // namespace quillmore
