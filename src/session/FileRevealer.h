// The file manager behind an interface: shows items selected in their folders.
#pragma once

#include <string>
#include <vector>

namespace quillmore {

class FileRevealer
{
  public:
    virtual ~FileRevealer() = default;
    // Paths are the bytes the file system uses (node ids); the list is never empty. Reports
    // nothing: a file manager that cannot be reached falls back or gives up quietly.
    virtual void reveal(const std::vector<std::string>& paths) = 0;
};

} // namespace quillmore
