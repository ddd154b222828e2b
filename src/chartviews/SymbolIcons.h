// Icons for the kind symbols that the charts and the file list show ("folder.fill", "photo",
// "arrow.up", ...).
//
// The desktop's icon theme draws them where it has a matching icon, so that the charts look like
// the rest of the user's desktop; Breeze is the fallback theme, and our own SVGs fill the glyphs
// that no installed theme has. A symbol without any icon gives a null QIcon, which draws nothing.
#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <optional>
#include <string_view>

namespace quillmore {

// The icon for `symbol`; looked up once per symbol for the life of the process (GUI thread only).
QIcon symbolIcon(std::string_view symbol);

// The icon drawn `side` points square for a screen of `devicePixelRatio`, so that it stays sharp
// on HiDPI screens. Single-colour glyphs (ours, and grey theme glyphs) take `tint`; full-colour
// theme icons keep their own colours.
QPixmap symbolPixmap(std::string_view symbol, int side, qreal devicePixelRatio,
                     std::optional<QColor> tint = std::nullopt);

// The icon for toolbars, buttons and menus: single-colour glyphs drawn in `tint` (fainter while
// disabled), so that they stay readable in light and dark; full-colour icons as they are.
QIcon symbolIcon(std::string_view symbol, const QColor& tint);

// The symbol as a silhouette in `color`, whatever colours the theme drew it in, preferring the
// theme's one-colour ("-symbolic") variant, which keeps the same shape at every size; for rows
// whose symbols must all have one colour (the sidebar, a selected row).
QPixmap glyphPixmap(std::string_view symbol, int side, qreal devicePixelRatio, const QColor& color);

} // namespace quillmore
