/*
 * Tests the UTF-8 helpers withInvalidBytesReplaced, terminalSafe and middleTruncated, with
 * displayWidth used as a bound. A table of SanitizingCase values drives a parameterized test that
 * runs both sanitizers on the same input. Both sanitizers replace invalid bytes in the same way;
 * only terminalSafe escapes control characters. A second table checks middle truncation against
 * exact expected text and against the width limit.
 */
#include "Utf8Text.h"

#include <gtest/gtest.h>

using namespace quillmore::cli;

namespace {

struct SanitizingCase
{
    const char* label;
    std::string input;
    std::string replaced;     // withInvalidBytesReplaced
    std::string terminalText; // terminalSafe
};

// Lets gtest print a case by its label instead of dumping raw bytes in failure messages.
void PrintTo(const SanitizingCase& c, std::ostream* out)
{
    *out << c.label;
}

// The sequence that each rejected byte turns into in the expected values.
const std::string fffd = "\xEF\xBF\xBD";

class SanitizingTest : public ::testing::TestWithParam<SanitizingCase>
{
};

TEST_P(SanitizingTest, ReplacesInvalidBytesAndEscapesControls)
{
    const SanitizingCase& c = GetParam();
    EXPECT_EQ(withInvalidBytesReplaced(c.input), c.replaced);
    EXPECT_EQ(terminalSafe(c.input), c.terminalText);
}

INSTANTIATE_TEST_SUITE_P(
    Utf8Text, SanitizingTest,
    ::testing::Values(
        SanitizingCase{"ascii", "plain.txt", "plain.txt", "plain.txt"},
        SanitizingCase{"multibyte", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x93\x81",
                       "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x93\x81",
                       "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x93\x81"},
        SanitizingCase{"stray byte",
                       "a\xFF"
                       "b",
                       "a" + fffd + "b", "a" + fffd + "b"},
        SanitizingCase{"lone continuation", "\x80", fffd, fffd},
        SanitizingCase{"overlong slash", "\xC0\xAF", fffd + fffd, fffd + fffd},
        SanitizingCase{"overlong three bytes", "\xE0\x80\xAF", fffd + fffd + fffd,
                       fffd + fffd + fffd},
        SanitizingCase{"surrogate", "\xED\xA0\x80", fffd + fffd + fffd, fffd + fffd + fffd},
        SanitizingCase{"above U+10FFFF", "\xF4\x90\x80\x80", fffd + fffd + fffd + fffd,
                       fffd + fffd + fffd + fffd},
        SanitizingCase{"highest code point", "\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF",
                       "\xF4\x8F\xBF\xBF"},
        SanitizingCase{"truncated at end", "x\xE2\x82", "x" + fffd + fffd, "x" + fffd + fffd},
        SanitizingCase{"newline tab return", "a\nb\tc\rd", "a\nb\tc\rd", "a\\nb\\tc\\rd"},
        SanitizingCase{"escape and delete", "\x1B[31m\x7F", "\x1B[31m\x7F", "\\x1b[31m\\x7f"},
        SanitizingCase{"C1 control", "\xC2\x85|\xC2\xA0", "\xC2\x85|\xC2\xA0", "\\u0085|\xC2\xA0"}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, so a label such as "stray
        // byte" becomes stray_byte.
        std::string name = info.param.label;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });

struct TruncationCase
{
    std::string text;
    size_t width;
    std::string expected;
};

TEST(Utf8Text, MiddleTruncationKeepsBothEndsWithinTheWidth)
{
    // The marker takes one column. For abcdefgh in width 5, four columns remain and are split two
    // before and two after. Width 6 leaves five columns, and the extra one goes to the end. The
    // two-byte characters show that width counts characters, not bytes. Width 1 leaves only the
    // marker, and width 0 gives an empty string.
    const TruncationCase cases[] = {
        {"abcdef", 6, "abcdef"},
        {"abcdef", 10, "abcdef"},
        {"abcdefgh", 5, "ab\xE2\x80\xA6gh"},
        {"abcdefgh", 6,
         "ab\xE2\x80\xA6"
         "fgh"},
        {"\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F\xC3\xA9", 3, "\xC3\xA4\xE2\x80\xA6\xC3\xA9"},
        {"abc", 2,
         "\xE2\x80\xA6"
         "c"},
        {"abc", 1, "\xE2\x80\xA6"},
        {"abc", 0, ""},
    };
    for (const TruncationCase& c : cases) {
        const std::string result = middleTruncated(c.text, c.width);
        EXPECT_EQ(result, c.expected) << c.text << " in " << c.width;
        // Checked apart from the exact text, so a changed split still has to fit the width.
        EXPECT_LE(displayWidth(result), c.width) << c.text << " in " << c.width;
    }
}

} // namespace
