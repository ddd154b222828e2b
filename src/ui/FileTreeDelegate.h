// Paints the file list's cells: the kind symbol and the name (shortened in the middle) with the
// lock of an unreadable folder, the share bar with its percentage, and the size and item count
// in the text shades of the window's screens. Every row has the same height, so that the view
// can place 100,000 rows without measuring them.
#pragma once

#include <QIcon>
#include <QStyledItemDelegate>
#include <string_view>

namespace quillmore {

class FileTreeDelegate : public QStyledItemDelegate
{
    Q_OBJECT
  public:
    static constexpr int rowHeight = 26;
    static constexpr int symbolFrame = 18;
    static constexpr int symbolSide = 16;
    static constexpr int nameSpacing = 7;
    static constexpr int barWidth = 64;
    static constexpr int barHeight = 6;
    static constexpr int shareSpacing = 8;
    static constexpr int shareTextWidth = 48;
    // Space between a cell's edge and its content.
    static constexpr int cellPadding = 6;

    explicit FileTreeDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

  private:
    void paintName(QPainter& painter, const QStyleOptionViewItem& option, const QPalette& shades,
                   const QModelIndex& index) const;
    void paintShare(QPainter& painter, const QStyleOptionViewItem& option, const QPalette& shades,
                    const QModelIndex& index) const;
    void paintTrailingText(QPainter& painter, const QStyleOptionViewItem& option,
                           const QPalette& shades, const QModelIndex& index) const;
};

} // namespace quillmore
