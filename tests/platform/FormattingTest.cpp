/*
 * Checks the byte-count, item-count and share formatters against tables of expected text in an
 * English and a German locale. Each row names a language, an input and the exact string. Before
 * each call the case loop switches the process-wide default QLocale, because the formatters take
 * no locale argument and read that default. The fixture puts back the default that was current
 * when it was constructed.
 */
#include "Formatting.h"

#include <QLocale>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace quillmore {
namespace {

enum class Language { English, German };

// Pairs each language with a country so that digit grouping and the decimal separator are fixed: a
// comma groups English thousands, while German uses a comma for decimals.
QLocale localeFor(Language language)
{
    return language == Language::English ? QLocale(QLocale::English, QLocale::UnitedStates)
                                         : QLocale(QLocale::German, QLocale::Germany);
}

// Every case sets the default locale it needs, so the results do not depend on the environment
// and no case leaks its locale into the next one.
class FormattingTest : public ::testing::Test
{
  protected:
    // m_saved was default-constructed, so it holds the default locale from before any use() call;
    // restoring it here undoes every switch the case made.
    void TearDown() override { QLocale::setDefault(m_saved); }

    // Sets the process-wide default because the formatters are called without a locale. This is
    // why TearDown has to restore it.
    static void use(Language language) { QLocale::setDefault(localeFor(language)); }

  private:
    // Built with the fixture, before the test body runs, so it captures the environment's default
    // locale.
    QLocale m_saved;
};

// One row of the byte table: the locale to set, the input, and the exact expected text.
struct ByteCase
{
    Language language;
    int64_t bytes;
    const char* expected;
};

// The int64_t extremes show that the whole range is handled, including the minimum, whose
// magnitude has no positive int64_t counterpart.
constexpr int64_t int64Max = std::numeric_limits<int64_t>::max();
constexpr int64_t int64Min = std::numeric_limits<int64_t>::min();

// The rows fix the rounding rules. Units step by 1000. Values below a megabyte show whole numbers,
// MB shows one decimal and GB and larger show two, with trailing zeros dropped. For example,
// 999'500 bytes rounds to 1000 KB and so becomes "1 MB", and 12'400'000'000 gives "12.4 GB" rather
// than "12.40 GB".
constexpr ByteCase byteCases[] = {
    {Language::English, 0, "Zero KB"},
    {Language::English, 1, "1 byte"},
    {Language::English, 2, "2 bytes"},
    {Language::English, 999, "999 bytes"},
    {Language::English, 1'000, "1 KB"},
    {Language::English, 1'499, "1 KB"},
    {Language::English, 1'500, "2 KB"},
    {Language::English, 999'499, "999 KB"},
    {Language::English, 999'500, "1 MB"},
    {Language::English, 1'000'000, "1 MB"},
    {Language::English, 1'049'999, "1 MB"},
    {Language::English, 1'050'000, "1.1 MB"},
    {Language::English, 1'234'567, "1.2 MB"},
    {Language::English, 999'949'999, "999.9 MB"},
    {Language::English, 999'950'000, "1 GB"},
    {Language::English, 999'999'999, "1 GB"},
    {Language::English, 1'005'000'000, "1.01 GB"},
    {Language::English, 1'050'000'000, "1.05 GB"},
    {Language::English, 1'234'567'890, "1.23 GB"},
    {Language::English, 12'400'000'000, "12.4 GB"},
    {Language::English, 999'994'999'999, "999.99 GB"},
    {Language::English, 999'995'000'000, "1 TB"},
    {Language::English, 1'000'000'000'000'000, "1 PB"},
    {Language::English, 999'999'999'999'999'999, "1 EB"},
    {Language::English, 1'000'000'000'000'000'000, "1 EB"},
    {Language::English, int64Max, "9.22 EB"},
    {Language::English, -1, "-1 byte"},
    {Language::English, -1'500, "-2 KB"},
    {Language::English, int64Min, "-9.22 EB"},
    {Language::German, 0, "Zero KB"},
    {Language::German, 999, "999 bytes"},
    {Language::German, 1'234'567, "1,2 MB"},
    {Language::German, 1'234'567'890, "1,23 GB"},
    {Language::German, 1'000'000'000'000'000, "1 PB"},
};

// All rows run in one test, and the streamed input identifies the failing row in the message.
TEST_F(FormattingTest, ByteCounts)
{
    for (const ByteCase& c : byteCases) {
        // Has to come before the call, since formatByteCount reads the default locale.
        use(c.language);
        EXPECT_EQ(formatByteCount(c.bytes).toStdString(), c.expected) << "bytes: " << c.bytes;
    }
}

struct ItemCase
{
    Language language;
    int64_t count;
    const char* expected;
};

// Item counts are whole numbers with the locale's group separator: a comma in English and a full
// stop in German. The 11-digit row goes past 32 bits, and the word stays the same for a count of
// one.
constexpr ItemCase itemCases[] = {
    {Language::English, 0, "0 items"},
    {Language::English, 1, "1 items"},
    {Language::English, 1'024, "1,024 items"},
    {Language::English, 12'345'678'901, "12,345,678,901 items"},
    {Language::German, 1'024, "1.024 items"},
};

TEST_F(FormattingTest, ItemCounts)
{
    for (const ItemCase& c : itemCases) {
        use(c.language);
        EXPECT_EQ(formatItemCount(c.count).toStdString(), c.expected) << "count: " << c.count;
    }
}

// fraction is a ratio, with 1.0 meaning 100%.
struct ShareCase
{
    Language language;
    double fraction;
    const char* expected;
};

// Shares show the percentage to one decimal, and halves round up. For example, 0.1235 is 12.35%
// and gives "12.4%", 0.1225 gives "12.3%", and 0.9995 reaches "100.0%". A tiny negative fraction
// shows as "0.0%" without a minus sign.
constexpr ShareCase shareCases[] = {
    {Language::English, 0.0, "0.0%"},
    {Language::English, 0.123, "12.3%"},
    {Language::English, 1.0, "100.0%"},
    // Half a tenth of a percent rounds up even where the double lies just below the half.
    {Language::English, 0.0005, "0.1%"},
    {Language::English, 0.00049, "0.0%"},
    {Language::English, 0.1235, "12.4%"},
    {Language::English, 0.5005, "50.1%"},
    {Language::English, 0.5095, "51.0%"},
    {Language::English, 0.1225, "12.3%"},
    {Language::English, 0.9995, "100.0%"},
    {Language::English, 0.99949, "99.9%"},
    {Language::English, -0.00001, "0.0%"},
    // Without a translation the sign follows the number directly; QLocale has no pattern that
    // would add German's space.
    {Language::German, 0.123, "12,3%"},
};

TEST_F(FormattingTest, Shares)
{
    for (const ShareCase& c : shareCases) {
        use(c.language);
        // The streamed fraction names the failing row when the text differs.
        EXPECT_EQ(formatShare(c.fraction).toStdString(), c.expected) << "fraction: " << c.fraction;
    }
}

} // namespace
} // namespace quillmore
