// The one-line display of a running scan on a terminal.
#pragma once

#include "ScanStream.h"

#include <cstddef>
#include <string>

namespace quillmore::cli {

// "12,345 items · 1.2 GB · /path/being/read", at most `width` columns: the path is shortened in
// its middle to fit, and made terminal-safe.
std::string progressLine(const ScanProgress& progress, size_t width);

} // namespace quillmore::cli
