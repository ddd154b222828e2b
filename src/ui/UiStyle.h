// The text styles and shades of the window's screens, so that every screen sizes its titles,
// captions and secondary texts alike. Sizes are in pixels at a device pixel ratio of 1, like the
// charts' own text sizes.
#pragma once

#include "ChartColors.h"

#include <QFont>
#include <QPalette>
#include <QWidget>

namespace quillmore {

enum class TextStyle {
    LargeTitle,
    Title2,
    Title3,
    Headline,
    Body,
    Callout,
    Subheadline,
    Caption,
    Caption2
};

double textSize(TextStyle style);

// `base` (the widget's font family) at the style's size; Headline is semibold unless a weight is
// given.
QFont textFont(const QFont& base, TextStyle style, std::optional<QFont::Weight> weight = {});

// Light or dark after the widget's palette (a dark window colour means dark).
Appearance appearanceOf(const QPalette& palette);

// The foreground shades: primary text, secondary (labels under titles), tertiary (separators,
// hints), quaternary (tracks of bars).
QColor primaryShade(const QPalette& palette);
QColor secondaryShade(const QPalette& palette);
QColor tertiaryShade(const QPalette& palette);
QColor quaternaryShade(const QPalette& palette);

// Sets a widget's text colour (the palette's WindowText and Text roles) to `color`.
void setTextColor(QWidget* widget, const QColor& color);

} // namespace quillmore
