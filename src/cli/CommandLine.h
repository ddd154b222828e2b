// The arguments of quillmore-scan.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <variant>

namespace quillmore::cli {

inline constexpr const char* usageLine =
    "usage: quillmore-scan [--top N] [--json] [--export FILE] PATH";

struct Options
{
    std::string path;
    int top = 10;
    bool json = false;
    std::optional<std::string> exportPath; // "-": standard output, in place of the report
};

struct HelpRequest
{
};

// What is wrong with the arguments, for the line before the usage line.
struct UsageError
{
    std::string message;
};

using ParsedArguments = std::variant<Options, HelpRequest, UsageError>;

// The arguments after the program name. Options may come before or after PATH, take their
// value as the next argument or after "=", and "--" ends them.
ParsedArguments parseArguments(std::span<const char* const> arguments);

} // namespace quillmore::cli
