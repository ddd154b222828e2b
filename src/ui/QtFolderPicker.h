// The open panel of the desktop app: a folder dialog for one existing folder, window-modal on the
// main window, that hands the chosen folder back as the file system spells it.
#pragma once

#include "FolderPicker.h"

#include <QPointer>
#include <QWidget>

namespace quillmore {

class QtFolderPicker : public FolderPicker
{
  public:
    // `window` may be set later (the session exists before the window does).
    explicit QtFolderPicker(QWidget* window = nullptr) : m_window(window) {}
    void setWindow(QWidget* window) { m_window = window; }

    void chooseFolder(const std::optional<std::string>& startFolder,
                      std::function<void(std::optional<std::string>)> done) override;

  private:
    QPointer<QWidget> m_window;
};

} // namespace quillmore
