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

// The icon for one of the sidebar's symbols, `side` points square: the icon theme's one-colour
// device and place glyphs for the drives, folders, lock and clock, drawn in `tint`; else the
// charts' symbol icon. Null when no installed theme has an icon for the symbol.
QPixmap sidebarSymbolPixmap(std::string_view symbol, int side, qreal devicePixelRatio,
                            std::optional<QColor> tint);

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
