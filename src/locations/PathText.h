// Paths are bytes; names and identifiers shown or compared by the views are QStrings. These two
// functions convert without loss: valid UTF-8 becomes the same characters, and every byte that
// is not part of a valid UTF-8 sequence becomes the lone low surrogate U+DC00 + byte, which no
// valid UTF-8 text can produce.
#pragma once

#include <QString>
#include <optional>
#include <string>

namespace quillmore {

QString pathText(const std::string& path);
// Absent for text that pathText cannot have produced (a lone high surrogate, or a lone low
// surrogate that would stand for an ASCII byte).
std::optional<std::string> pathFromText(const QString& text);

} // namespace quillmore
