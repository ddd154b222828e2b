/*
 * Maps text styles to pixel sizes and fonts, and derives the light or dark appearance and the
 * foreground shades from a palette. Each shade is the palette's WindowText colour at a fixed
 * alpha, so it follows whatever text colour the palette carries.
 */
#include "UiStyle.h"

namespace quillmore {

double textSize(TextStyle style)
{
    switch (style) {
    case TextStyle::LargeTitle:
        return 28;
    case TextStyle::Title2:
        return 20;
    case TextStyle::Title3:
        return 18;
    case TextStyle::Headline:
        return 14;
    case TextStyle::Body:
        return 14;
    case TextStyle::Callout:
        return 13;
    case TextStyle::Subheadline:
        return 12;
    case TextStyle::Caption:
        return 11;
    case TextStyle::Caption2:
        return 10;
    }
    // This is reached only for a value outside the enumerators, and falls back to Body's size.
    return 14;
}

QFont textFont(const QFont& base, TextStyle style, std::optional<QFont::Weight> weight)
{
    QFont font = base;
    // setPixelSize takes an int, so a fractional size would be truncated; all listed sizes are
    // whole.
    font.setPixelSize(int(textSize(style)));
    font.setWeight(weight ? *weight
                          : (style == TextStyle::Headline ? QFont::DemiBold : QFont::Normal));
    return font;
}

Appearance appearanceOf(const QPalette& palette)
{
    // A window lightness below 0.5 counts as dark; exactly 0.5 is light.
    return palette.color(QPalette::Window).lightnessF() < 0.5 ? Appearance::Dark
                                                              : Appearance::Light;
}

namespace {

// The text colour's RGB is kept and only its alpha is replaced, so the shade is the text colour
// blended over whatever lies beneath.
QColor shade(const QPalette& palette, double alpha)
{
    QColor color = palette.color(QPalette::WindowText);
    color.setAlphaF(alpha);
    return color;
}

} // namespace

QColor primaryShade(const QPalette& palette)
{
    return shade(palette, 0.88);
}

QColor secondaryShade(const QPalette& palette)
{
    return shade(palette, 0.55);
}

QColor tertiaryShade(const QPalette& palette)
{
    return shade(palette, 0.40);
}

QColor quaternaryShade(const QPalette& palette)
{
    return shade(palette, 0.12);
}

void setTextColor(QWidget* widget, const QColor& color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Text, color);
    widget->setPalette(palette);
}

} // namespace quillmore
