/*
 * Draws each sidebar row from the model's roles and sizes it. Header rows get only a
 * bottom-aligned caption label. Every other row gets an optional rounded highlight, a tinted glyph
 * in a fixed-width symbol column and a text block centred vertically in the row. Volumes stack a
 * title, a usage bar and a capacity line, recent scans a title and a detail line, and folders only
 * a title. sizeHint adds up the same spacing constants that paint stacks, so both must change
 * together or the centred block stops fitting its row.
 */
#include "LocationsSidebarDelegate.h"

#include "LocationsSidebarModel.h"
#include "SymbolIcons.h"
#include "UiStyle.h"
#include "UsageBar.h"

#include <QAbstractItemView>
#include <QHash>
#include <QIcon>
#include <QPainter>
#include <QPainterPath>

namespace quillmore {

namespace {

// Row geometry, in points.
constexpr int outerInset = 8;     // between the list's edge and the highlight
// With these defaults the highlight starts 8 − 4 = 4 points from the list's edge and the content 8
// + 4 = 12 points, so the content sits innerInset inside the highlight.
constexpr int innerInset = 8;     // between the highlight and the content
constexpr int symbolFrame = 22;   // width of the symbol column
constexpr int symbolSpacing = 10; // between the symbol column and the texts
constexpr int volumePadding = 3;  // extra space above and below a volume row
constexpr int rowPadding = 4;     // space above and below every row's content
constexpr int barHeight = 5;
constexpr int volumeSpacing = 5; // between the name, the bar and the capacity text
constexpr int recentSpacing = 2; // between a recent scan's name and its detail line
constexpr int highlightRadius = 6;

QColor withAlpha(QColor color, double alpha)
{
    // Scales the colour's existing alpha instead of replacing it, so a translucent palette colour
    // stays proportionally translucent; e.g. alpha 0.5 with 0.8 gives 0.4.
    color.setAlphaF(color.alphaF() * alpha);
    return color;
}

// One row's text, secondary, glyph and bar-track colours. paint starts from palette shades and
// swaps all of them for the highlighted-text colour under a focused selection.
struct RowColors
{
    QColor text;
    QColor secondary;
    QColor symbol;
    QColor track;
    std::optional<QColor> barTint; // absent: the capacity tint on the accent colour
};

} // namespace

void LocationsSidebarDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const
{
    // The kind decides the branch: headers return early, and the rest share the highlight, glyph
    // and title steps.
    const auto kind =
        LocationsSidebarModel::Kind(index.data(LocationsSidebarModel::KindRole).toInt());
    // Headers are disabled items, but their text must not look greyed out.
    QPalette palette = option.palette;
    palette.setCurrentColorGroup(QPalette::Active);
    const QFont base = option.font;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);

    if (kind == LocationsSidebarModel::Kind::Header) {
        const QFont font = textFont(base, TextStyle::Caption, QFont::DemiBold);
        painter->setFont(font);
        painter->setPen(secondaryShade(palette));
        // Inset by outerInset + innerInset (16 points) on the left and 4 points above the bottom,
        // which matches the 4 trailing points sizeHint adds after a header's caption.
        const QRect text = option.rect.adjusted(outerInset + innerInset, 0, -outerInset, -4);
        painter->drawText(
            text, Qt::AlignLeft | Qt::AlignBottom | Qt::TextSingleLine,
            QFontMetrics(font).elidedText(index.data().toString(), Qt::ElideRight, text.width()));
        painter->restore();
        return;
    }

    const bool selected = option.state & QStyle::State_Selected;
    // The view having focus counts too, so a selected row keeps its accent fill even when the item
    // option lacks State_HasFocus.
    const bool focused =
        option.state & QStyle::State_HasFocus || (option.widget && option.widget->hasFocus());
    const bool hovered = option.state & QStyle::State_MouseOver;
    // The highlight is inset horizontally by outerInset − innerInset / 2 (4 points) on each side
    // and by 1 point above and below.
    const QRectF highlight =
        QRectF(option.rect)
            .adjusted(outerInset - innerInset / 2.0, 1, -(outerInset - innerInset / 2.0), -1);

    RowColors colors{primaryShade(palette), secondaryShade(palette), secondaryShade(palette),
                     quaternaryShade(palette), std::nullopt};
    // Only a selected row in a focused list gets the accent fill and the highlighted-text colours.
    // An unfocused selection or a hovered row gets a faint window-text wash (12% or 6%) and keeps
    // the default colours.
    if (selected && focused) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(palette.color(QPalette::Highlight));
        painter->drawRoundedRect(highlight, highlightRadius, highlightRadius);
        const QColor onAccent = palette.color(QPalette::HighlightedText);
        colors = {onAccent, withAlpha(onAccent, 0.8), onAccent, withAlpha(onAccent, 0.3), onAccent};
    } else if (selected || hovered) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(withAlpha(palette.color(QPalette::WindowText), selected ? 0.12 : 0.06));
        painter->drawRoundedRect(highlight, highlightRadius, highlightRadius);
    }

    const int left = option.rect.left() + outerInset + innerInset / 2;
    const int right = option.rect.right() - outerInset - innerInset / 2;
    const QByteArray symbol = index.data(LocationsSidebarModel::SymbolRole).toByteArray();
    const bool isVolume = kind == LocationsSidebarModel::Kind::Volume;
    // Volume symbols stand at the title-3 size; the other rows' labels use the list's icon size.
    const int symbolSide = isVolume ? int(textSize(TextStyle::Title3)) : 16;
    // Volume glyphs take the row's symbol colour. Other glyphs take the accent colour, except on
    // the accent fill, where they use the highlighted-text colour.
    const QColor symbolTint =
        isVolume || (selected && focused) ? colors.symbol : palette.color(QPalette::Highlight);
    const QPixmap pixmap =
        glyphPixmap(std::string_view(symbol.constData(), size_t(symbol.size())), symbolSide,
                    painter->device()->devicePixelRatioF(), symbolTint);
    const QRect symbolColumn(left, option.rect.top(), symbolFrame, option.rect.height());
    // When glyphPixmap yields a null pixmap the symbol column stays empty. Otherwise the glyph is
    // centred in the 22-point column and nudged 1 point right and down.
    if (!pixmap.isNull()) {
        const QSizeF size = pixmap.deviceIndependentSize();
        painter->drawPixmap(QPointF(symbolColumn.center().x() + 1 - size.width() / 2,
                                    symbolColumn.center().y() + 1 - size.height() / 2),
                            pixmap);
    }

    const int textLeft = left + symbolFrame + symbolSpacing;
    // Clamped so that a list narrower than the symbol column elides to nothing instead of getting
    // a negative width.
    const int textWidth = std::max(0, right - textLeft);
    const QFontMetrics titleMetrics(base);
    const QFont detailFont = textFont(base, TextStyle::Caption2);
    const QFontMetrics detailMetrics(detailFont);
    const QString title =
        titleMetrics.elidedText(index.data().toString(), Qt::ElideRight, textWidth);
    const QString detail = detailMetrics.elidedText(
        index.data(LocationsSidebarModel::DetailRole).toString(), Qt::ElideRight, textWidth);

    // The texts form one block centred in the row.
    int blockHeight = titleMetrics.height();
    if (isVolume)
        blockHeight += volumeSpacing + barHeight + volumeSpacing + detailMetrics.height();
    else if (kind == LocationsSidebarModel::Kind::Recent)
        blockHeight += recentSpacing + detailMetrics.height();
    // Splits the row's spare height evenly. With sizeHint's volume height the spare is 2 × (4 + 3)
    // = 14, so the block starts 7 points below the row's top.
    int y = option.rect.top() + (option.rect.height() - blockHeight) / 2;

    painter->setFont(base);
    painter->setPen(colors.text);
    painter->drawText(QRect(textLeft, y, textWidth, titleMetrics.height()),
                      Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, title);
    y += titleMetrics.height();

    if (isVolume) {
        y += volumeSpacing;
        const double fraction = index.data(LocationsSidebarModel::FractionRole).toDouble();
        // barTint is set only under a focused selection; otherwise the tint comes from
        // capacityTint for the fraction on the accent colour.
        const QColor tint =
            colors.barTint.value_or(capacityTint(fraction, palette.color(QPalette::Highlight)));
        paintUsageBar(*painter, QRectF(textLeft, y, textWidth, barHeight), fraction, tint,
                      colors.track);
        y += barHeight + volumeSpacing;
    } else if (kind == LocationsSidebarModel::Kind::Recent) {
        y += recentSpacing;
    }
    // Headers have already returned, so this draws the detail line for volumes and recent scans
    // only.
    if (kind != LocationsSidebarModel::Kind::Folder) {
        painter->setFont(detailFont);
        painter->setPen(colors.secondary);
        painter->drawText(QRect(textLeft, y, textWidth, detailMetrics.height()),
                          Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, detail);
    }
    // Pairs with the save above; the header branch restores on its own before returning.
    painter->restore();
}

// Width 0 leaves the width to the list. Each height repeats the vertical stack that paint centres.
QSize LocationsSidebarDelegate::sizeHint(const QStyleOptionViewItem& option,
                                         const QModelIndex& index) const
{
    const auto kind =
        LocationsSidebarModel::Kind(index.data(LocationsSidebarModel::KindRole).toInt());
    const QFontMetrics title(option.font);
    const QFontMetrics detail(textFont(option.font, TextStyle::Caption2));
    switch (kind) {
    case LocationsSidebarModel::Kind::Header: {
        // More air above a section than inside it; the first section sits closer to the top.
        const int above = index.row() == 0 ? 6 : 14;
        // E.g. a later header with a 13-point caption is 14 + 13 + 4 = 31 points tall.
        return {
            0,
            above +
                QFontMetrics(textFont(option.font, TextStyle::Caption, QFont::DemiBold)).height() +
                4};
    }
    case LocationsSidebarModel::Kind::Volume:
        return {0, 2 * (rowPadding + volumePadding) + title.height() + volumeSpacing + barHeight +
                       volumeSpacing + detail.height()};
    case LocationsSidebarModel::Kind::Recent:
        return {0, 2 * rowPadding + title.height() + recentSpacing + detail.height()};
    case LocationsSidebarModel::Kind::Folder:
        break;
    }
    // Folder rows are at least 28 points; e.g. a 17-point title gives 2 × 4 + 17 = 25, which is
    // raised to 28.
    return {0, std::max(2 * rowPadding + title.height(), 28)};
}

} // namespace quillmore
