// The text sizes of the charts, in points, after the desktop text styles they stand for, so that
// the tooltip, the centre control and the treemap labels keep their proportions to one another
// whatever the application's base font is.
#pragma once

#include <QFont>

namespace quillmore {

enum class ChartTextStyle { Title3, Headline, Callout, Subheadline, Caption };

inline double chartTextSize(ChartTextStyle style)
{
    switch (style) {
    case ChartTextStyle::Title3:
        return 20;
    case ChartTextStyle::Headline:
        return 15;
    case ChartTextStyle::Callout:
        return 14;
    case ChartTextStyle::Subheadline:
        return 13;
    case ChartTextStyle::Caption:
        return 11;
    }
    return 13;
}

// `base` (the widget's font family) at the style's pixel size and weight.
inline QFont chartFont(QFont base, ChartTextStyle style, QFont::Weight weight = QFont::Normal)
{
    base.setPixelSize(int(chartTextSize(style)));
    base.setWeight(style == ChartTextStyle::Headline && weight == QFont::Normal ? QFont::DemiBold
                                                                                : weight);
    return base;
}

} // namespace quillmore
