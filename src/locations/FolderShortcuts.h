// The fixed folders that the sidebar offers to scan: the home folder, its six XDG user folders,
// and the user's application data and caches.
#pragma once

#include <QList>
#include <QString>
#include <string>

namespace quillmore {

struct FolderShortcut
{
    QString name;
    std::string path; // normalizedPath of the folder
    QString symbol;   // a symbol name that the view layer maps to a theme icon

    // "folder:" + the normalized path (as pathText, so that no two folders share one); the
    // sidebar's tag for the row.
    QString identifier() const;

    friend bool operator==(const FolderShortcut&, const FolderShortcut&) = default;
};

// Where the nine shortcuts point for one user.
struct UserFolders
{
    std::string home;
    std::string desktop;
    std::string documents;
    std::string downloads;
    std::string pictures;
    std::string videos;
    std::string music;
    std::string dataHome;  // XDG_DATA_HOME, ~/.local/share by default
    std::string cacheHome; // XDG_CACHE_HOME, ~/.cache by default
};

// The folders of the user whose home folder is `home`. The six user folders come from the text
// of user-dirs.dirs (lines such as XDG_DESKTOP_DIR="$HOME/Desktop"; relative or missing entries
// fall back to home/Desktop and so on); `dataHome` and `cacheHome` are the values of the XDG
// variables, used only when absolute.
UserFolders userFoldersFor(const std::string& home, const std::string& userDirsText,
                           const std::string& dataHome, const std::string& cacheHome);

// The nine shortcuts, in sidebar order. Nothing is checked for existence.
QList<FolderShortcut> folderShortcutsFor(const UserFolders& folders);

// The shortcuts of the current user, built once on the user-database home folder (so that a
// redirected $HOME does not move them) and kept for the life of the process. Thread-safe.
const QList<FolderShortcut>& folderShortcuts();

} // namespace quillmore
