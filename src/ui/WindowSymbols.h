// Icons for the window's own commands and messages ("arrow.clockwise", "xmark", "chart.pie",
// "checkmark.circle.fill", ...): the kind symbols' icon where it has one, else the icon-theme
// names that the desktop's themes use for the same command. Single-colour glyphs are drawn in
// the colour of the text around them, so that they stay readable in light and dark.
#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <string_view>

namespace quillmore {

// A null icon when neither the symbols nor the theme have one.
QIcon windowSymbolIcon(std::string_view symbol, const QColor& tint);
QPixmap windowSymbolPixmap(std::string_view symbol, int side, qreal devicePixelRatio,
                           const QColor& tint);

} // namespace quillmore
