// Draws the sidebar's rows: section headers, volumes with their symbol, name, capacity bar and
// free space, folder shortcuts, and recent scans with their size and date, highlighted as a
// rounded inset the way desktop sidebars highlight.
#pragma once

#include <QColor>
#include <QPixmap>
#include <QStyledItemDelegate>
#include <optional>
#include <string_view>

namespace quillmore {

class LocationsSidebarDelegate : public QStyledItemDelegate
{
    Q_OBJECT
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

} // namespace quillmore
