// Reveals items in the desktop's file manager through the freedesktop.org FileManager1 D-Bus
// interface, which starts the file manager on demand; when the call fails, opens the first
// item's folder instead.
#pragma once

#include "FileRevealer.h"

namespace quillmore {

class DBusFileRevealer : public FileRevealer
{
  public:
    // Asynchronous: the window never waits for the file manager to start.
    void reveal(const std::vector<std::string>& paths) override;
};

} // namespace quillmore
