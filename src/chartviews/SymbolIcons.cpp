#include "SymbolIcons.h"

#include "FileKindSymbols.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QPainter>
#include <QStandardPaths>
#include <QString>

// Outside the namespace: the resource initialiser of a static library must be named from the
// global scope.
static void initialiseOwnIcons()
{
    Q_INIT_RESOURCE(chartviews_icons);
}

namespace quillmore {

namespace {

QString ownIconPath(std::string_view symbol)
{
    return QStringLiteral(":/quillmore/symbols/") +
           QString::fromUtf8(symbol.data(), qsizetype(symbol.size())) + QStringLiteral(".svg");
}

struct ResolvedIcon
{
    QIcon icon;
    bool isOwn = false;
    // A single-colour glyph (our own icons, and the symbolic-style icons many themes use at small
    // sizes) takes the colour it is drawn in; a full-colour icon keeps its own colours.
    bool isGlyph = false;
};

// Whether every visible pixel of the icon is a shade of grey.
bool isGreyGlyph(const QIcon& icon)
{
    const QImage image =
        icon.pixmap(QSize(22, 22)).toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (pixel.alpha() > 64 && pixel.hsvSaturation() > 48)
                return false;
        }
    return !image.isNull();
}

const ResolvedIcon& resolve(std::string_view symbol)
{
    static QHash<QString, ResolvedIcon> cache;
    static const bool ready = [] {
        initialiseOwnIcons();
        // Platforms without a desktop theme plugin (offscreen, minimal) search no system folder.
        QStringList searchPaths = QIcon::themeSearchPaths();
        for (const QString& data :
             QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation)) {
            const QString icons = data + QStringLiteral("/icons");
            if (!searchPaths.contains(icons) && QFileInfo(icons).isDir())
                searchPaths.append(icons);
        }
        QIcon::setThemeSearchPaths(searchPaths);
        // Desktops without an icon theme (minimal window managers, the offscreen platform of the
        // tests) still get Breeze's glyphs, which Debian installs with breeze-icon-theme.
        if (QIcon::fallbackThemeName().isEmpty() ||
            QIcon::fallbackThemeName() == QLatin1String("hicolor"))
            QIcon::setFallbackThemeName(QStringLiteral("breeze"));
        if (QIcon::themeName().isEmpty() || QIcon::themeName() == QLatin1String("hicolor"))
            QIcon::setThemeName(QStringLiteral("breeze"));
        return true;
    }();
    Q_UNUSED(ready);

    const QString key = QString::fromUtf8(symbol.data(), qsizetype(symbol.size()));
    auto found = cache.constFind(key);
    if (found != cache.constEnd())
        return *found;

    ResolvedIcon resolved;
    for (const QString& name : iconThemeNames(symbol)) {
        if (QIcon::hasThemeIcon(name)) {
            resolved.icon = QIcon::fromTheme(name);
            break;
        }
    }
    if (resolved.icon.isNull() && QFile::exists(ownIconPath(symbol))) {
        resolved.icon = QIcon(ownIconPath(symbol));
        resolved.isOwn = true;
    }
    resolved.isGlyph = resolved.isOwn || (!resolved.icon.isNull() && isGreyGlyph(resolved.icon));
    return *cache.insert(key, resolved);
}

QPixmap filled(QPixmap pixmap, const QColor& color)
{
    if (pixmap.isNull())
        return pixmap;
    QPainter painter(&pixmap);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(QRectF(QPointF(0, 0), pixmap.deviceIndependentSize()), color);
    return pixmap;
}

} // namespace

QIcon symbolIcon(std::string_view symbol)
{
    return resolve(symbol).icon;
}

QPixmap symbolPixmap(std::string_view symbol, int side, qreal devicePixelRatio,
                     std::optional<QColor> tint)
{
    const ResolvedIcon& resolved = resolve(symbol);
    if (resolved.icon.isNull() || side <= 0)
        return {};
    QPixmap pixmap = resolved.icon.pixmap(QSize(side, side), devicePixelRatio);
    return resolved.isGlyph && tint ? filled(std::move(pixmap), *tint) : pixmap;
}

QIcon symbolIcon(std::string_view symbol, const QColor& tint)
{
    const ResolvedIcon& resolved = resolve(symbol);
    if (!resolved.isGlyph)
        return resolved.icon;
    // Pixmaps for the usual toolbar and menu sizes at 1× and 2×.
    QIcon icon;
    QColor faint = tint;
    faint.setAlphaF(tint.alphaF() * 0.4);
    for (const int side : {16, 22, 24, 32})
        for (const qreal ratio : {1.0, 2.0}) {
            const QPixmap pixmap = resolved.icon.pixmap(QSize(side, side), ratio);
            icon.addPixmap(filled(pixmap, tint), QIcon::Normal);
            icon.addPixmap(filled(pixmap, faint), QIcon::Disabled);
        }
    return icon;
}

QPixmap glyphPixmap(std::string_view symbol, int side, qreal devicePixelRatio, const QColor& color)
{
    static QHash<QString, QIcon> cache;
    const QIcon& plain = symbolIcon(symbol); // sets up the theme search first
    if (side <= 0)
        return {};
    const QString key = QString::fromUtf8(symbol.data(), qsizetype(symbol.size()));
    auto found = cache.constFind(key);
    if (found == cache.constEnd()) {
        QIcon icon = plain;
        for (const QString& name : iconThemeNames(symbol)) {
            const QString symbolic = name + QStringLiteral("-symbolic");
            if (QIcon::hasThemeIcon(symbolic)) {
                icon = QIcon::fromTheme(symbolic);
                break;
            }
        }
        found = cache.insert(key, icon);
    }
    return filled(found->pixmap(QSize(side, side), devicePixelRatio), color);
}

} // namespace quillmore
