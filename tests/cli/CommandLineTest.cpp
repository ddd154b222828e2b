/*
 * Checks parseArguments by reading which alternative its ParsedArguments variant holds. Valid
 * lists must give Options with the expected path, top, json and exportPath. Malformed lists must
 * give a UsageError with a non-empty message. Any list holding --help or -h must give a
 * HelpRequest.
 */
#include "CommandLine.h"

#include <gtest/gtest.h>
#include <vector>

using namespace quillmore::cli;

namespace {

// Takes the vector by value so that each braced list in the tables below can be passed straight
// in.
ParsedArguments parse(std::vector<const char*> arguments)
{
    return parseArguments(arguments);
}

TEST(CommandLine, AcceptsOptionsInAnyPlaceAndBothValueForms)
{
    struct Case
    {
        std::vector<const char*> arguments;
        std::string path;
        int top;
        bool json;
        std::optional<std::string> exportPath;
    };
    // Without options, top defaults to 10, json to false and exportPath to none. Values may be
    // attached with "=" or given as the next argument. After a lone "--", "--json" and "-" are
    // read as the path, not as options.
    const Case cases[] = {
        {{"/data"}, "/data", 10, false, std::nullopt},
        {{"--top", "3", "/data"}, "/data", 3, false, std::nullopt},
        {{"/data", "--top=0", "--json"}, "/data", 0, true, std::nullopt},
        {{"--export", "-", "/data"}, "/data", 10, false, "-"},
        {{"--export=out.json", "--json", "/data"}, "/data", 10, true, "out.json"},
        {{"--", "--json"}, "--json", 10, false, std::nullopt},
        {{"--json", "--", "-"}, "-", 10, true, std::nullopt},
    };
    for (const Case& c : cases) {
        const ParsedArguments parsed = parse(c.arguments);
        const auto* options = std::get_if<Options>(&parsed);
        // ASSERT ends the test at the first case that does not parse, and labels it with its first
        // argument, which every case has.
        ASSERT_NE(options, nullptr) << c.arguments.front();
        EXPECT_EQ(options->path, c.path);
        EXPECT_EQ(options->top, c.top);
        EXPECT_EQ(options->json, c.json);
        EXPECT_EQ(options->exportPath, c.exportPath);
    }
}

TEST(CommandLine, RejectsBadUsage)
{
    // Covers an empty list and a missing path. Also unknown long and short options, and a --top
    // value that is missing, negative, non-numeric, empty or too large for an int. Then --export
    // with no value or an empty one, and two paths.
    const std::vector<std::vector<const char*>> cases = {
        {},
        {"--json"},
        {"--bogus", "/data"},
        {"-x", "/data"},
        {"--top", "/data"},
        {"--top", "-1", "/data"},
        {"--top", "3x", "/data"},
        {"--top", "", "/data"},
        {"--top", "99999999999", "/data"},
        {"--export"},
        {"--export=", "/data"},
        {"/data", "/other"},
    };
    for (const auto& arguments : cases) {
        const ParsedArguments parsed = parse(arguments);
        const auto* error = std::get_if<UsageError>(&parsed);
        ASSERT_NE(error, nullptr) << ::testing::PrintToString(arguments);
        EXPECT_FALSE(error->message.empty());
    }
}

TEST(CommandLine, RecognisesHelpAmongOtherArguments)
{
    for (const auto& arguments : std::vector<std::vector<const char*>>{
             {"--help"}, {"-h"}, {"/data", "--help"}, {"--json", "--top", "3", "-h"}}) {
        // Help is recognised even when it follows a path, or follows options that take values.
        EXPECT_TRUE(std::holds_alternative<HelpRequest>(parse(arguments)))
            << ::testing::PrintToString(arguments);
    }
}

} // namespace
