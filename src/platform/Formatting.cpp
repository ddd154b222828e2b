#include "Formatting.h"

#include <QCoreApplication>
#include <QLocale>
#include <QtGlobal>
#include <array>
#include <cmath>

namespace quillmore {

namespace {

struct ByteUnit
{
    const char* format;
    // Bytes per step of the last shown digit: the unit's size divided by 10^decimals. Rounding in
    // whole steps keeps the boundaries exact (999,500 bytes is 1 MB, 999,499 bytes is 999 KB), and
    // adding half a step cannot overflow an unsigned 64-bit value, even for INT64_MIN's magnitude.
    uint64_t step;
    int decimals;
};

constexpr std::array<ByteUnit, 6> byteUnits{{
    {QT_TRANSLATE_NOOP("Formatting", "%1 KB"), 1'000ULL, 0},
    {QT_TRANSLATE_NOOP("Formatting", "%1 MB"), 100'000ULL, 1},
    {QT_TRANSLATE_NOOP("Formatting", "%1 GB"), 10'000'000ULL, 2},
    {QT_TRANSLATE_NOOP("Formatting", "%1 TB"), 10'000'000'000ULL, 2},
    {QT_TRANSLATE_NOOP("Formatting", "%1 PB"), 10'000'000'000'000ULL, 2},
    {QT_TRANSLATE_NOOP("Formatting", "%1 EB"), 10'000'000'000'000'000ULL, 2},
}};

constexpr uint64_t powerOfTen(int exponent)
{
    uint64_t value = 1;
    for (int i = 0; i < exponent; ++i)
        value *= 10;
    return value;
}

QString formatMagnitude(uint64_t bytes, const QLocale& locale)
{
    if (bytes < 1000) {
        // Separate texts rather than "byte(s)" so that the English source reads correctly
        // without a translator installed; the count still reaches translators' plural forms.
        const int count = static_cast<int>(bytes);
        return count == 1 ? QCoreApplication::translate("Formatting", "%Ln byte", nullptr, count)
                          : QCoreApplication::translate("Formatting", "%Ln bytes", nullptr, count);
    }
    // A value that rounds up to 1,000 of a unit is shown in the next one.
    size_t index = 0;
    uint64_t steps = 0;
    for (;; ++index) {
        const ByteUnit& unit = byteUnits[index];
        steps = (bytes + unit.step / 2) / unit.step;
        if (steps < 1000 * powerOfTen(unit.decimals) || index + 1 == byteUnits.size())
            break;
    }
    const ByteUnit& unit = byteUnits[index];
    int decimals = unit.decimals;
    for (uint64_t rest = steps; decimals > 0 && rest % 10 == 0; rest /= 10)
        --decimals;
    // `steps` has at most five significant digits, so the double is close enough to the decimal
    // value that printing it with `decimals` digits reproduces it exactly.
    const QString number = locale.toString(
        static_cast<double>(steps) / static_cast<double>(powerOfTen(unit.decimals)), 'f', decimals);
    return QCoreApplication::translate("Formatting", unit.format).arg(number);
}

} // namespace

QString formatByteCount(int64_t bytes)
{
    if (bytes == 0)
        return QCoreApplication::translate("Formatting", "Zero KB");
    const QLocale locale;
    if (bytes > 0)
        return formatMagnitude(static_cast<uint64_t>(bytes), locale);
    // Negative differences (a folder that shrank between two scans) read as the size with a
    // minus sign; the unsigned negation also covers INT64_MIN.
    return locale.negativeSign() + formatMagnitude(0 - static_cast<uint64_t>(bytes), locale);
}

QString formatItemCount(int64_t count)
{
    return QCoreApplication::translate("Formatting", "%1 items")
        .arg(QLocale().toString(static_cast<qlonglong>(count)));
}

QString formatShare(double fraction)
{
    // Round half up on the tenths of a percent. Decimal fractions such as 0.0005 or 0.1235 are
    // stored a hair below their value, so a relative nudge far above that representation error
    // (and far below a tenth of a percent) lets them round up as written.
    const double tenths = std::abs(fraction) * 1000.0;
    const double rounded = std::floor(tenths * (1.0 + 1e-12) + 0.5);
    const double percent = (fraction < 0 && rounded > 0 ? -rounded : rounded) / 10.0;
    // QLocale offers the percent sign but no pattern for where it goes, so the arrangement is a
    // translatable text: English writes "12.3%", and a German translation can add the space of
    // "12,3 %".
    const QLocale locale;
    return QCoreApplication::translate("Formatting", "%1%2", "percentage: number, percent sign")
        .arg(locale.toString(percent, 'f', 1), locale.percent());
}

} // namespace quillmore
