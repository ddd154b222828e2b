// The whole tree in ncdu's JSON export format (version 1.2), so that ncdu and the tools that read
// its exports can browse a scan made here.
#pragma once

#include "FileNode.h"

#include <cstdint>
#include <cstdio>
#include <string>

namespace quillmore::cli {

struct NcduMetadata
{
    std::string programVersion;
    int64_t timestamp = 0; // Unix seconds
};

// Writes `[1,2,{metadata},<root folder>]` and a final newline, streaming through a large buffer:
// the tree may hold millions of nodes. Names keep their exact bytes (only '"', '\\', control
// characters and DEL are escaped), as ncdu's own exports do. A root that is a file is written
// inside its parent folder, since an export must start with a folder. Returns false, with errno
// set, when a write fails.
bool writeNcduExport(std::FILE* out, const FileNode& root, const NcduMetadata& metadata);

} // namespace quillmore::cli
