/*
 * Parses the arguments in one pass into Options, a HelpRequest or the first UsageError met. Each
 * argument is the single PATH or an option, and after "--" every argument counts as a path.
 * "--top" and "--export" take their value after "=" or from the next argument, and a later
 * occurrence overwrites an earlier one.
 */
#include "CommandLine.h"

#include <charconv>
#include <limits>
#include <string_view>

namespace quillmore::cli {

namespace {

// Only a count that fills the whole text is accepted: "12" gives 12, while "", "12x", "+3" and
// "-3" give nullopt, and so does a number beyond int's range, because from_chars then reports an
// error.
std::optional<int> parseCount(std::string_view text)
{
    int value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size() ||
        value < 0)
        return std::nullopt;
    return value;
}

} // namespace

ParsedArguments parseArguments(std::span<const char* const> arguments)
{
    Options options;
    std::optional<std::string> path;
    bool optionsEnded = false;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        // A lone "-" is one character long, so it is read as a path, not as an option.
        const bool isOption = !optionsEnded && argument.size() > 1 && argument[0] == '-';
        if (!isOption) {
            if (path)
                return UsageError{"unexpected argument: " + std::string(argument)};
            path = std::string(argument);
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        if (argument == "--help" || argument == "-h")
            return HelpRequest{};
        if (argument == "--json") {
            options.json = true;
            continue;
        }
        // "--top=5" splits into the name "--top" and the value "5". Without '=', find gives npos,
        // so substr keeps the whole argument as the name.
        const size_t equals = argument.find('=');
        const std::string_view name = argument.substr(0, equals);
        if (name != "--top" && name != "--export")
            return UsageError{"unknown option: " + std::string(argument)};
        std::string_view value;
        if (equals != std::string_view::npos) {
            value = argument.substr(equals + 1);
        } else if (i + 1 < arguments.size()) {
            // The next argument is taken as the value even when it starts with '-', so "--export
            // -" works.
            value = arguments[++i];
        } else {
            return UsageError{std::string(name) + " needs a value"};
        }
        if (name == "--top") {
            const std::optional<int> count = parseCount(value);
            if (!count)
                return UsageError{"--top needs a whole number of at least 0, not " +
                                  std::string(value)};
            options.top = *count;
        } else {
            if (value.empty())
                return UsageError{"--export needs a file name"};
            options.exportPath = std::string(value);
        }
    }
    // An empty argument ("") is stored as the path, so it is reported as missing too.
    if (!path || path->empty())
        return UsageError{"missing PATH"};
    options.path = std::move(*path);
    return options;
}

} // namespace quillmore::cli
