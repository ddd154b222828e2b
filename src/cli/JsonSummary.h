// The machine-readable result of a command-line scan: one JSON object.
#pragma once

#include "FileNode.h"

#include <QByteArray>
#include <cstdint>

namespace quillmore::cli {

// Folders in the tree (the root included) that could not be read.
int64_t deniedFolderCount(const FileNode& root);

// {"path", "name", "size", "itemCount", "deniedFolders", "seconds", "children": [the `top`
// largest, each {"name", "size", "itemCount", "isDirectory"}]}. Invalid UTF-8 in names and the
// path is replaced (U+FFFD per byte) so that the document stays valid JSON.
QByteArray jsonSummary(const FileNode& root, int top, double seconds);

} // namespace quillmore::cli
