// The open panel behind an interface, so that the session runs headless in tests and the window
// supplies the real dialog.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace quillmore {

class FolderPicker
{
  public:
    virtual ~FolderPicker() = default;
    // Shows the panel for one existing folder ("Choose a Folder to Scan", button "Scan"),
    // starting in `startFolder` when given, and calls `done` once when it closes: with the
    // chosen folder's path as the file system spells it, or absent when the user cancelled.
    // `done` may run before this returns (a modal panel) or later (a window-modal one).
    virtual void chooseFolder(const std::optional<std::string>& startFolder,
                              std::function<void(std::optional<std::string>)> done) = 0;
};

} // namespace quillmore
