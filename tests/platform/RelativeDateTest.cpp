#include "RelativeDate.h"

#include <QDateTime>
#include <QLocale>
#include <QTimeZone>
#include <gtest/gtest.h>

namespace quillmore {
namespace {

const QLocale english(QLocale::English, QLocale::UnitedStates);

// A fixed moment in a fixed zone, so that day and month boundaries do not depend on the machine.
QDateTime fixedNow()
{
    return QDateTime(QDate(2024, 6, 15), QTime(12, 0), QTimeZone("Europe/Berlin"));
}

TEST(RelativeDate, PicksTheLargestUnitAndTheNamedForms)
{
    const QDateTime now = fixedNow();
    const struct
    {
        QDateTime then;
        const char* text;
    } cases[] = {
        {now, "now"},
        {now.addMSecs(-400), "now"},
        {now.addSecs(-1), "1 second ago"},
        {now.addSecs(-59), "59 seconds ago"},
        {now.addSecs(-60), "1 minute ago"},
        {now.addSecs(-5 * 60 - 30), "5 minutes ago"},
        {now.addSecs(-2 * 3600), "2 hours ago"},
        {now.addSecs(-24 * 3600 + 1), "23 hours ago"},
        {now.addDays(-1), "yesterday"},
        {now.addDays(-2), "2 days ago"},
        {now.addDays(-6), "6 days ago"},
        {now.addDays(-7), "last week"},
        {now.addDays(-20), "2 weeks ago"},
        {now.addMonths(-1), "last month"},
        {now.addMonths(-3).addDays(-2), "3 months ago"},
        {now.addYears(-1), "last year"},
        {now.addYears(-4).addMonths(-11), "4 years ago"},
        {now.addSecs(90), "in 1 minute"},
        {now.addSecs(2 * 3600), "in 2 hours"},
        {now.addDays(1), "tomorrow"},
        {now.addDays(3), "in 3 days"},
        {now.addYears(2), "in 2 years"},
        // The same moment in another zone is no different.
        {now.toUTC().addSecs(-3 * 60), "3 minutes ago"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(relativeDateText(c.then, now, english), QString::fromUtf8(c.text))
            << c.then.toString(Qt::ISODateWithMs).toStdString();
}

// Months are counted by the calendar, not as 30 days: 31 days back from March 31 is the last day
// of February, which is last month; the day before the 1st is "yesterday", not a month unit.
TEST(RelativeDate, CountsCalendarUnits)
{
    const QTimeZone berlin("Europe/Berlin");
    const QDateTime march31(QDate(2024, 3, 31), QTime(10, 0), berlin);
    EXPECT_EQ(
        relativeDateText(QDateTime(QDate(2024, 2, 29), QTime(10, 0), berlin), march31, english),
        QStringLiteral("last month"));
    const QDateTime april1(QDate(2024, 4, 1), QTime(10, 0), berlin);
    EXPECT_EQ(relativeDateText(march31, april1, english), QStringLiteral("yesterday"));
}

TEST(RelativeDate, UsesTheLocaleAndRejectsInvalidDates)
{
    const QDateTime now = fixedNow();
    EXPECT_EQ(relativeDateText(now.addDays(-1), now, QLocale(QLocale::German, QLocale::Germany)),
              QStringLiteral("gestern"));
    EXPECT_EQ(
        relativeDateText(now.addSecs(-2 * 3600), now, QLocale(QLocale::German, QLocale::Germany)),
        QStringLiteral("vor 2 Stunden"));
    // The "C" locale of a session without LANG reads as English, with English plurals.
    EXPECT_EQ(relativeDateText(now.addSecs(-1), now, QLocale::c()), QStringLiteral("1 second ago"));
    EXPECT_TRUE(relativeDateText(QDateTime(), now, english).isEmpty());
    EXPECT_TRUE(relativeDateText(now, QDateTime(), english).isEmpty());
}

} // namespace
} // namespace quillmore
