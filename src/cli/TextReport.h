// The human-readable result of a command-line scan.
#pragma once

#include "FileNode.h"

#include <string>

namespace quillmore::cli {

// A first line with the root's name, size and item count, then the `top` largest children one
// per line in aligned columns: size, share of the root, name. Names are made terminal-safe so
// that every child keeps to one line.
std::string textReport(const FileNode& root, int top);

} // namespace quillmore::cli
