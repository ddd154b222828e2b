/*
 * Works out where the sidebar's nine folder shortcuts point. userFoldersFor starts from fixed
 * names under the home folder, then lets the lines of user-dirs.dirs replace the six user folders,
 * each value read by userDirValue. folderShortcutsFor turns the result into named rows with
 * symbols. folderShortcuts feeds both from the environment once and keeps the list in a
 * function-local static, which the language initialises only once, even when threads race.
 */
#include "FolderShortcuts.h"

#include "FileNode.h"
#include "PathText.h"
#include "SystemInfo.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <fstream>
#include <sstream>

namespace quillmore {

namespace {

std::string joined(const std::string& folder, const std::string& name)
{
    const std::string base = normalizedPath(folder);
    // Avoids a doubled slash at the root: ("/", "Music") gives "/Music".
    return base == "/" ? "/" + name : base + "/" + name;
}

// The value of one user-dirs.dirs line: a double-quoted shell word that starts with "$HOME" or
// "/", backslashes escaping the next character. Empty when the line is not of that form.
std::string userDirValue(std::string_view quoted, const std::string& home)
{
    if (quoted.size() < 2 || quoted.front() != '"' || quoted.back() != '"')
        return {};
    std::string value;
    for (size_t i = 1; i + 1 < quoted.size(); ++i) {
        // A backslash escapes the next character, except right before the closing quote, where it
        // is kept as a character.
        if (quoted[i] == '\\' && i + 2 < quoted.size())
            ++i;
        value.push_back(quoted[i]);
    }
    // Only "$HOME" on its own or followed by "/" is expanded, and substr(5) keeps the rest:
    // "$HOME/Bilder" becomes the normalized home plus "/Bilder". "$HOMEX" and relative values come
    // back empty.
    if (value == "$HOME" || value.starts_with("$HOME/"))
        return normalizedPath(home) + value.substr(5);
    if (value.starts_with("/"))
        return value;
    return {};
}

std::string environmentFolder(const char* name)
{
    const QByteArray value = qgetenv(name);
    // An unset, empty or relative value gives an empty string, which callers treat as absent.
    return value.startsWith('/') ? value.toStdString() : std::string();
}

std::string fileText(const std::string& path)
{
    // A missing or unreadable file gives no text, so every user folder keeps its default.
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

QString FolderShortcut::identifier() const
{
    return QStringLiteral("folder:") + pathText(normalizedPath(path));
}

UserFolders userFoldersFor(const std::string& home, const std::string& userDirsText,
                           const std::string& dataHome, const std::string& cacheHome)
{
    UserFolders folders{
        .home = normalizedPath(home),
        .desktop = joined(home, "Desktop"),
        .documents = joined(home, "Documents"),
        .downloads = joined(home, "Downloads"),
        .pictures = joined(home, "Pictures"),
        .videos = joined(home, "Videos"),
        .music = joined(home, "Music"),
        .dataHome = dataHome.starts_with('/') ? dataHome : joined(home, ".local/share"),
        .cacheHome = cacheHome.starts_with('/') ? cacheHome : joined(home, ".cache"),
    };
    // The pointers aim into `folders`, so each matching line overwrites the field; when two lines
    // name one key, the later one wins.
    const std::pair<std::string_view, std::string*> keys[] = {
        {"XDG_DESKTOP_DIR", &folders.desktop},    {"XDG_DOCUMENTS_DIR", &folders.documents},
        {"XDG_DOWNLOAD_DIR", &folders.downloads}, {"XDG_PICTURES_DIR", &folders.pictures},
        {"XDG_VIDEOS_DIR", &folders.videos},      {"XDG_MUSIC_DIR", &folders.music},
    };
    std::istringstream lines(userDirsText);
    std::string line;
    while (std::getline(lines, line)) {
        const size_t equals = line.find('=');
        // The key must match exactly, so a line with leading spaces or other text before the name
        // changes nothing.
        if (line.starts_with('#') || equals == std::string::npos)
            continue;
        const std::string_view key = std::string_view(line).substr(0, equals);
        for (const auto& [name, folder] : keys) {
            if (key != name)
                continue;
            // An unusable value leaves the field as it was, either the default or an earlier
            // line's value.
            if (std::string value = userDirValue(std::string_view(line).substr(equals + 1), home);
                !value.empty())
                *folder = normalizedPath(value);
        }
    }
    return folders;
}

QList<FolderShortcut> folderShortcutsFor(const UserFolders& folders)
{
    const auto shortcut = [](const char* name, const std::string& path, const char* symbol) {
        return FolderShortcut{QString::fromUtf8(name), normalizedPath(path),
                              QString::fromUtf8(symbol)};
    };
    return {
        shortcut("Home", folders.home, "house.fill"),
        shortcut("Desktop", folders.desktop, "menubar.dock.rectangle"),
        shortcut("Documents", folders.documents, "doc.text.fill"),
        shortcut("Downloads", folders.downloads, "arrow.down.circle.fill"),
        shortcut("Pictures", folders.pictures, "photo.fill"),
        shortcut("Videos", folders.videos, "film.fill"),
        shortcut("Music", folders.music, "music.note"),
        shortcut("App Data", folders.dataHome, "books.vertical.fill"),
        shortcut("Caches", folders.cacheHome, "internaldrive"),
    };
}

const QList<FolderShortcut>& folderShortcuts()
{
    static const QList<FolderShortcut> shortcuts = [] {
        const std::string home = platform::userDatabaseHomeFolder().value_or(
            QFile::encodeName(QDir::homePath()).toStdString());
        std::string configHome = environmentFolder("XDG_CONFIG_HOME");
        // XDG_CONFIG_HOME counts only when it is absolute; otherwise the file is looked for under
        // home/.config.
        if (configHome.empty())
            configHome = joined(home, ".config");
        return folderShortcutsFor(userFoldersFor(
            home, fileText(joined(configHome, "user-dirs.dirs")),
            environmentFolder("XDG_DATA_HOME"), environmentFolder("XDG_CACHE_HOME")));
    }();
    return shortcuts;
}

} // namespace quillmore
