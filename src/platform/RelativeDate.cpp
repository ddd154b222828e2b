#include "RelativeDate.h"

#include <QTimeZone>
#include <memory>
#include <unicode/calendar.h>
#include <unicode/locid.h>
#include <unicode/reldatefmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

namespace quillmore {

namespace {

struct Difference
{
    int value = 0;
    URelativeDateTimeUnit unit = UDAT_REL_UNIT_SECOND;
};

// The components of the way from `now` to `then`, largest first, each counted after the larger
// ones were taken off; the first that is not zero names the distance. Past moments are negative.
Difference largestDifference(icu::Calendar& calendar, UDate then, UErrorCode& status)
{
    const int years = calendar.fieldDifference(then, UCAL_YEAR, status);
    const int months = calendar.fieldDifference(then, UCAL_MONTH, status);
    const int days = calendar.fieldDifference(then, UCAL_DATE, status);
    const int hours = calendar.fieldDifference(then, UCAL_HOUR_OF_DAY, status);
    const int minutes = calendar.fieldDifference(then, UCAL_MINUTE, status);
    const int seconds = calendar.fieldDifference(then, UCAL_SECOND, status);
    const Difference order[] = {
        {years, UDAT_REL_UNIT_YEAR},     {months, UDAT_REL_UNIT_MONTH},
        {days / 7, UDAT_REL_UNIT_WEEK},  {days % 7, UDAT_REL_UNIT_DAY},
        {hours, UDAT_REL_UNIT_HOUR},     {minutes, UDAT_REL_UNIT_MINUTE},
        {seconds, UDAT_REL_UNIT_SECOND},
    };
    for (const Difference& difference : order)
        if (difference.value != 0)
            return difference;
    return {};
}

} // namespace

QString relativeDateText(const QDateTime& then, const QDateTime& now, const QLocale& locale)
{
    if (!then.isValid() || !now.isValid())
        return {};
    UErrorCode status = U_ZERO_ERROR;
    // ICU's root locale, which "C" maps to, has no plural rules ("1 seconds ago").
    const icu::Locale icuLocale(
        locale.language() == QLocale::C ? "en" : locale.name().toLatin1().constData());
    // Day and month boundaries are the user's: count in the zone that `now` is shown in.
    const QByteArray zoneId = now.timeZone().id();
    std::unique_ptr<icu::TimeZone> zone(
        zoneId.isEmpty() ? icu::TimeZone::createDefault()
                         : icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(
                               icu::StringPiece(zoneId.constData(), int(zoneId.size())))));
    std::unique_ptr<icu::Calendar> calendar(
        icu::Calendar::createInstance(zone.release(), icuLocale, status));
    if (U_FAILURE(status) || !calendar)
        return {};
    calendar->setTime(UDate(now.toMSecsSinceEpoch()), status);
    const Difference difference =
        largestDifference(*calendar, UDate(then.toMSecsSinceEpoch()), status);
    if (U_FAILURE(status))
        return {};

    icu::RelativeDateTimeFormatter formatter(icuLocale, nullptr, UDAT_STYLE_LONG,
                                             UDISPCTX_CAPITALIZATION_NONE, status);
    if (U_FAILURE(status))
        return {};
    // `format` (not `formatNumeric`) gives the locale's names: "now", "yesterday", "last week".
    icu::UnicodeString text;
    formatter.format(double(difference.value), difference.unit, text, status);
    if (U_FAILURE(status))
        return {};
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

} // namespace quillmore
