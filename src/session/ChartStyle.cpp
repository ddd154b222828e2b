/*
 * Maps each ChartStyle to its lowercase raw name and back; parsing searches allChartStyles, so a
 * style missing there never parses.
 */
#include "ChartStyle.h"

namespace quillmore {

std::string_view rawValue(ChartStyle style) noexcept
{
    switch (style) {
    case ChartStyle::Rings:
        return "rings";
    case ChartStyle::Treemap:
        return "treemap";
    }
    // Empty for a value outside the enumerators.
    return {};
}

std::optional<ChartStyle> chartStyleFromRawValue(std::string_view raw) noexcept
{
    for (ChartStyle style : allChartStyles)
        if (rawValue(style) == raw)
            return style;
    return std::nullopt;
}

} // namespace quillmore
