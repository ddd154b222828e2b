// Byte strings from the file system made fit for UTF-8 output.
//
// File names on Linux are arbitrary bytes; JSON and terminals need valid UTF-8, and a terminal
// line must not be broken or recoloured by control characters inside a name.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quillmore::cli {

// Every byte that does not belong to a well-formed UTF-8 sequence becomes U+FFFD.
std::string withInvalidBytesReplaced(std::string_view text);

// As above, and control characters written as visible escapes (\n, \t, \r, \x1b, \u0085), so
// that the text stays on one line and cannot steer the terminal.
std::string terminalSafe(std::string_view text);

// Columns taken by valid UTF-8 text, counting one per code point (wide characters are rare in
// paths and counting them as one only leaves a little room unused).
size_t displayWidth(std::string_view utf8);

// Valid UTF-8 text shortened to at most `width` columns by replacing its middle with "…"; the
// end of a path is usually the informative part, its start tells where it is.
std::string middleTruncated(std::string_view utf8, size_t width);

} // namespace quillmore::cli
