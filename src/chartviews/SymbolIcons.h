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

} // namespace quillmore
