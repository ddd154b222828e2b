// Which chart the results show. Starts as rings at every launch and is never persisted.
#pragma once

#include <QMetaType>
#include <array>
#include <optional>
#include <string_view>

namespace quillmore {

enum class ChartStyle { Rings, Treemap };

inline constexpr std::array<ChartStyle, 2> allChartStyles = {ChartStyle::Rings,
                                                             ChartStyle::Treemap};

// "rings" or "treemap".
std::string_view rawValue(ChartStyle style) noexcept;
// Absent for an unknown raw value.
std::optional<ChartStyle> chartStyleFromRawValue(std::string_view raw) noexcept;

} // namespace quillmore

Q_DECLARE_METATYPE(quillmore::ChartStyle)
