// Helpers for tests that read the program's text output line by line.
#pragma once

#include <QString>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace quillmore::cli::testing {

// The lines of a text that must end with a newline (or be empty).
inline std::vector<std::string> linesOf(const std::string& text)
{
    EXPECT_TRUE(text.empty() || text.back() == '\n');
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

inline std::string utf8(const QString& text)
{
    return text.toStdString();
}

} // namespace quillmore::cli::testing
