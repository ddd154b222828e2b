/*
 * Resolves a symbol name to a QIcon once and caches the result. symbolIcon is tried first, then
 * the theme names listed for that symbol in order, taking the first one the theme has. Each
 * resolved icon is sampled once to decide whether it is a colourless glyph. Only glyphs are
 * recoloured with the caller's tint, both as single pixmaps and as multi-size icons with a fainter
 * disabled state; icons in colour are returned as the theme draws them.
 */
#include "WindowSymbols.h"

#include "SymbolIcons.h"

#include <QHash>
#include <QPainter>

namespace quillmore {

namespace {

QStringList themeNames(std::string_view symbol)
{
    // These are fallback theme names per symbol, in order of preference; a symbol that is not
    // listed gets an empty list, so only symbolIcon is tried for it.
    static const QHash<QString, QStringList> names = {
        {QStringLiteral("arrow.up"), {QStringLiteral("go-up")}},
        {QStringLiteral("arrow.clockwise"), {QStringLiteral("view-refresh")}},
        {QStringLiteral("xmark"), {QStringLiteral("process-stop"), QStringLiteral("dialog-cancel")}},
        {QStringLiteral("folder"), {QStringLiteral("folder-open"), QStringLiteral("folder")}},
        {QStringLiteral("chart.pie"),
         {QStringLiteral("office-chart-pie"), QStringLiteral("view-statistics")}},
        {QStringLiteral("rectangle.3.group"),
         {QStringLiteral("view-list-icons"), QStringLiteral("view-grid")}},
        {QStringLiteral("checkmark.circle.fill"),
         {QStringLiteral("emblem-success"), QStringLiteral("dialog-ok-apply")}},
    };
    return names.value(QString::fromUtf8(symbol.data(), qsizetype(symbol.size())));
}

struct Resolved
{
    QIcon icon;
    bool isGlyph = false;
};

bool isGreyGlyph(const QIcon& icon)
{
    // The icon is sampled at 22 × 22: any pixel with alpha above 64 (about a quarter opaque) and
    // HSV saturation above 48 of 255 marks it as coloured.
    const QImage image =
        icon.pixmap(QSize(22, 22)).toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (pixel.alpha() > 64 && pixel.hsvSaturation() > 48)
                return false;
        }
    // An icon whose pixmap comes out empty is not treated as a glyph.
    return !image.isNull();
}

const Resolved& resolve(std::string_view symbol)
{
    // Results are kept by symbol name, null icons included, so a missing symbol is not looked up
    // again.
    static QHash<QString, Resolved> cache;
    const QString key = QString::fromUtf8(symbol.data(), qsizetype(symbol.size()));
    if (auto found = cache.constFind(key); found != cache.constEnd())
        return *found;
    // The kind symbols first: that lookup also points Qt at the installed themes.
    Resolved resolved{symbolIcon(symbol), false};
    for (const QString& name : themeNames(symbol)) {
        // The loop stops at the first name the theme has, and skips the theme altogether when
        // symbolIcon already gave an icon.
        if (!resolved.icon.isNull())
            break;
        if (QIcon::hasThemeIcon(name))
            resolved.icon = QIcon::fromTheme(name);
    }
    resolved.isGlyph = !resolved.icon.isNull() && isGreyGlyph(resolved.icon);
    return *cache.insert(key, resolved);
}

QPixmap tinted(QPixmap pixmap, const QColor& tint)
{
    QPainter painter(&pixmap);
    // SourceIn keeps each pixel's alpha and replaces its colour with the tint, so a grey glyph
    // keeps its shape in the new colour; the pixmap parameter is a copy, so the caller's pixmap is
    // not changed.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    // The logical size is used because the painter works in device-independent units on a pixmap
    // with a device pixel ratio above 1.
    painter.fillRect(QRectF(QPointF(0, 0), pixmap.deviceIndependentSize()), tint);
    return pixmap;
}

} // namespace

QPixmap windowSymbolPixmap(std::string_view symbol, int side, qreal devicePixelRatio,
                           const QColor& tint)
{
    const Resolved& resolved = resolve(symbol);
    // A side of zero or less gives a null pixmap, the same as a missing icon.
    if (resolved.icon.isNull() || side <= 0)
        return {};
    QPixmap pixmap = resolved.icon.pixmap(QSize(side, side), devicePixelRatio);
    return resolved.isGlyph ? tinted(std::move(pixmap), tint) : pixmap;
}

QIcon windowSymbolIcon(std::string_view symbol, const QColor& tint)
{
    const Resolved& resolved = resolve(symbol);
    if (!resolved.isGlyph)
        return resolved.icon;
    // Pixmaps for the usual toolbar and menu sizes at 1× and 2×; a disabled command gets the
    // same glyph, fainter.
    QIcon icon;
    QColor faint = tint;
    // The disabled alpha is 40 % of the tint's own alpha: 1.0 becomes 0.4, and 0.5 becomes 0.2.
    faint.setAlphaF(tint.alphaF() * 0.4);
    // Each state gets eight pixmaps: four sides at two ratios.
    for (int side : {16, 22, 24, 32})
        for (qreal ratio : {1.0, 2.0}) {
            const QPixmap pixmap = resolved.icon.pixmap(QSize(side, side), ratio);
            icon.addPixmap(tinted(pixmap, tint), QIcon::Normal);
            icon.addPixmap(tinted(pixmap, faint), QIcon::Disabled);
        }
    return icon;
}

} // namespace quillmore
