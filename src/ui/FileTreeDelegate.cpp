/*
 * Paints each row of the file list in two layers. First the style draws only the row's selection
 * and hover background. Then one of three methods draws the column's content in shades derived
 * from a palette whose WindowText is the row's text colour. Pixmaps are produced at the painter's
 * device pixel ratio and centred at their logical size. sizeHint mirrors the painted layout's
 * widths and keeps the height at rowHeight or more, which the view's uniform-height setting relies
 * on.
 */
#include "FileTreeDelegate.h"

#include "FileTreeModel.h"
#include "SymbolIcons.h"
#include "UiStyle.h"
#include "UsageBar.h"

#include <QApplication>
#include <QHash>
#include <QPainter>

namespace quillmore {

namespace {

// The selected row's texts are drawn in the highlighted-text colour; the shades are derived
// from whichever colour the text has.
QPalette shadesFor(const QStyleOptionViewItem& option)
{
    // The shade helpers read WindowText, so putting the highlighted-text or normal text colour
    // there makes every shade follow the selection state.
    QPalette shades = option.palette;
    if (option.state & QStyle::State_Selected)
        shades.setColor(QPalette::WindowText, option.palette.color(QPalette::HighlightedText));
    else
        shades.setColor(QPalette::WindowText, option.palette.color(QPalette::Text));
    return shades;
}

// deviceIndependentSize gives the logical size of a high-density pixmap, so it centres correctly
// at any pixel ratio. A null pixmap draws nothing.
void drawCentred(QPainter& painter, const QRectF& frame, const QPixmap& pixmap)
{
    if (pixmap.isNull())
        return;
    const QSizeF size = pixmap.deviceIndependentSize();
    painter.drawPixmap(
        QPointF(frame.center().x() - size.width() / 2, frame.center().y() - size.height() / 2),
        pixmap);
}

} // namespace

FileTreeDelegate::FileTreeDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

void FileTreeDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const
{
    // The style draws the row's background (selection, hover) and nothing else.
    QStyleOptionViewItem background = option;
    // The text, icon, display and decoration features are cleared after initStyleOption, so the
    // style draws only the background. Removing the focus state suppresses the focus rectangle.
    initStyleOption(&background, index);
    background.text.clear();
    background.icon = QIcon();
    background.features &=
        ~(QStyleOptionViewItem::HasDisplay | QStyleOptionViewItem::HasDecoration);
    background.state &= ~QStyle::State_HasFocus;
    const QWidget* widget = option.widget;
    // With no widget in the option, the application's style draws the background.
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &background, painter, widget);

    const QPalette shades = shadesFor(option);
    // Font, pen and render hints change per column; save and restore keep them from leaking into
    // the next cell.
    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    switch (index.column()) {
    case FileTreeModel::NameColumn:
        paintName(*painter, option, shades, index);
        break;
    case FileTreeModel::ShareColumn:
        paintShare(*painter, option, shades, index);
        break;
    default:
        paintTrailingText(*painter, option, shades, index);
        break;
    }
    painter->restore();
}

void FileTreeDelegate::paintName(QPainter& painter, const QStyleOptionViewItem& option,
                                 const QPalette& shades, const QModelIndex& index) const
{
    const QRectF cell = option.rect;
    // Pixmaps are rendered at the device's pixel ratio; without a device they fall back to 1.
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;

    // The symbol frame starts 2 pixels into the cell; sizeHint counts the same 2 pixels.
    const QRectF symbolRect(cell.left() + 2, cell.top(), symbolFrame, cell.height());
    // The string_view points into the local byte array `symbol`, which stays alive for the calls
    // below.
    const auto symbol = index.data(FileTreeModel::SymbolRole).toString().toLatin1();
    const std::string_view symbolName(symbol.constData(), size_t(symbol.size()));
    // On the highlight the branch colour would vanish into the selection colour: the symbol is
    // drawn as a silhouette in the selected text's colour there, as the name is.
    drawCentred(painter, symbolRect,
                (option.state & QStyle::State_Selected)
                    ? glyphPixmap(symbolName, symbolSide, ratio, shades.color(QPalette::WindowText))
                    : symbolPixmap(symbolName, symbolSide, ratio,
                                   index.data(FileTreeModel::TintRole).value<QColor>()));

    QPixmap lock;
    const int lockSide = int(textSize(TextStyle::Caption2));
    if (index.data(FileTreeModel::AccessDeniedRole).toBool())
        lock = glyphPixmap("lock.fill", lockSide, ratio, tertiaryShade(shades));
    // The name loses the lock's width plus one spacing, but only when the lock is drawn.
    const qreal lockSpace = lock.isNull() ? 0 : nameSpacing + lockSide;

    const qreal textLeft = symbolRect.right() + nameSpacing;
    // Example: a cell from 0 to 200 with no lock gives textLeft 20 + 7 = 27 and width 200 − 6 − 27
    // = 167. A narrow cell clamps to zero instead of going negative.
    const qreal textWidth = std::max<qreal>(0, cell.right() - cellPadding - textLeft - lockSpace);
    const QFontMetricsF metrics(option.font);
    const QString name =
        metrics.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideMiddle, textWidth);
    painter.setFont(option.font);
    painter.setPen(primaryShade(shades));
    const QRectF textRect(textLeft, cell.top(), textWidth, cell.height());
    painter.drawText(textRect, Qt::AlignLeading | Qt::AlignVCenter | Qt::TextSingleLine, name);

    if (!lock.isNull()) {
        // The lock follows the name as actually drawn, after elision, rather than sitting at the
        // cell's end.
        const qreal nameWidth = metrics.horizontalAdvance(name);
        drawCentred(painter,
                    QRectF(textLeft + nameWidth + nameSpacing, cell.top(), lockSide, cell.height()),
                    lock);
    }
}

void FileTreeDelegate::paintShare(QPainter& painter, const QStyleOptionViewItem& option,
                                  const QPalette& shades, const QModelIndex& index) const
{
    const QRectF cell = option.rect;
    const double fraction = index.data(FileTreeModel::FractionRole).toDouble();
    // The 6-pixel bar is centred vertically, with its top 3 pixels above the cell's centre.
    const QRectF bar(cell.left() + cellPadding, cell.center().y() - barHeight / 2.0, barWidth,
                     barHeight);
    paintUsageBar(painter, bar, fraction, index.data(FileTreeModel::TintRole).value<QColor>(),
                  quaternaryShade(shades));

    painter.setFont(textFont(option.font, TextStyle::Caption));
    painter.setPen(secondaryShade(shades));
    // The percentage is right-aligned in a fixed 48-pixel box after an 8-pixel gap, so the figures
    // line up down the column.
    const QRectF text(bar.right() + shareSpacing, cell.top(), shareTextWidth, cell.height());
    painter.drawText(text, Qt::AlignTrailing | Qt::AlignVCenter | Qt::TextSingleLine,
                     index.data(Qt::DisplayRole).toString());
}

void FileTreeDelegate::paintTrailingText(QPainter& painter, const QStyleOptionViewItem& option,
                                         const QPalette& shades, const QModelIndex& index) const
{
    // In the items column a non-directory's text is a placeholder, drawn in the fainter tertiary
    // shade.
    const bool isPlaceholder = index.column() == FileTreeModel::ItemsColumn &&
                               !index.data(FileTreeModel::DirectoryRole).toBool();
    painter.setFont(option.font);
    painter.setPen(isPlaceholder ? tertiaryShade(shades) : primaryShade(shades));
    const QRectF text = QRectF(option.rect).adjusted(cellPadding, 0, -cellPadding, 0);
    const QString elided =
        QFontMetricsF(option.font)
            .elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight, text.width());
    painter.drawText(text, Qt::AlignTrailing | Qt::AlignVCenter | Qt::TextSingleLine, elided);
}

// Widths repeat the painting layout, e.g. the share column is 12 + 64 + 8 + 48 = 132. The height
// never drops below rowHeight, and it grows to the font height plus 4 for large fonts.
QSize FileTreeDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QFontMetrics metrics(option.font);
    int width = 2 * cellPadding;
    switch (index.column()) {
    case FileTreeModel::NameColumn:
        width += 2 + symbolFrame + nameSpacing +
                 metrics.horizontalAdvance(index.data(Qt::DisplayRole).toString());
        break;
    case FileTreeModel::ShareColumn:
        width += barWidth + shareSpacing + shareTextWidth;
        break;
    default:
        width += metrics.horizontalAdvance(index.data(Qt::DisplayRole).toString());
        break;
    }
    return {width, std::max(rowHeight, metrics.height() + 4)};
}

} // namespace quillmore
