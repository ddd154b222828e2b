/*
 * Tests how folder shortcuts are derived. userFoldersFor resolves a home folder, the text of a
 * user-dirs file and overrides for the data and cache folders into UserFolders. folderShortcutsFor
 * turns those into nine labelled shortcuts, each with a path, a symbol and a folder: identifier.
 * Every test except the last passes fixed text instead of reading the environment. The last uses
 * the shared folderShortcuts() list and checks that it is built once across threads and rooted on
 * the home folder from the user database.
 */
#include "FolderShortcuts.h"

#include "PathText.h"
#include "SystemInfo.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

using namespace quillmore;

namespace {

FolderShortcut shortcut(const char* name, const char* path, const char* symbol)
{
    // Labels and symbols are converted from UTF-8, while the path stays a byte string.
    return {QString::fromUtf8(name), path, QString::fromUtf8(symbol)};
}

} // namespace

TEST(FolderShortcuts, TheNineShortcutsOfAUserWithDefaultFolders)
{
    // With empty user-dirs text and empty overrides, each folder falls back to its default under
    // home, the data and cache folders included.
    const QList<FolderShortcut> expected{
        shortcut("Home", "/home/ann", "house.fill"),
        shortcut("Desktop", "/home/ann/Desktop", "menubar.dock.rectangle"),
        shortcut("Documents", "/home/ann/Documents", "doc.text.fill"),
        shortcut("Downloads", "/home/ann/Downloads", "arrow.down.circle.fill"),
        shortcut("Pictures", "/home/ann/Pictures", "photo.fill"),
        shortcut("Videos", "/home/ann/Videos", "film.fill"),
        shortcut("Music", "/home/ann/Music", "music.note"),
        shortcut("App Data", "/home/ann/.local/share", "books.vertical.fill"),
        shortcut("Caches", "/home/ann/.cache", "internaldrive"),
    };
    EXPECT_EQ(folderShortcutsFor(userFoldersFor("/home/ann", "", "", "")), expected);
    // A trailing slash on home must give the same paths, without doubled slashes.
    EXPECT_EQ(folderShortcutsFor(userFoldersFor("/home/ann/", "", "", "")), expected);
}

TEST(FolderShortcuts, IdentifiersCarryNoTrailingSlash)
{
    const QList<FolderShortcut> shortcuts =
        folderShortcutsFor(userFoldersFor("/home/ann/", "", "/data/ann/share/", ""));
    EXPECT_EQ(shortcuts[0].identifier(), QStringLiteral("folder:/home/ann"));
    EXPECT_EQ(shortcuts[1].identifier(), QStringLiteral("folder:/home/ann/Desktop"));
    EXPECT_EQ(shortcuts[7].identifier(), QStringLiteral("folder:/data/ann/share"));
    // For a root home, the identifier keeps the single slash, while child paths are joined without
    // a doubled slash, giving /Desktop.
    EXPECT_EQ(folderShortcutsFor(userFoldersFor("/", "", "", ""))[0].identifier(),
              QStringLiteral("folder:/"));
    EXPECT_EQ(folderShortcutsFor(userFoldersFor("/", "", "", ""))[1].path, "/Desktop");
}

TEST(FolderShortcuts, IdentifiersOfNonUtf8FoldersStayDistinct)
{
    // The two folder names differ only in a byte that is not valid UTF-8; a lossy text conversion
    // would give both the same identifier.
    const QList<FolderShortcut> shortcuts = folderShortcutsFor(userFoldersFor(
        "/home/ann", "XDG_MUSIC_DIR=\"$HOME/M\xfcsik\"\nXDG_VIDEOS_DIR=\"$HOME/M\xfdsik\"\n", "",
        ""));
    const FolderShortcut& music = shortcuts[6];
    const FolderShortcut& videos = shortcuts[5];
    EXPECT_NE(music.identifier(), videos.identifier());
    // mid(7) strips the seven-character "folder:" prefix; pathFromText must then recover the exact
    // path bytes.
    EXPECT_EQ(pathFromText(music.identifier().mid(7)), music.path);
    EXPECT_EQ(music.path, "/home/ann/M\xfc"
                          "sik");
}

TEST(FolderShortcuts, FollowsUserDirsAndXdgVariables)
{
    // $HOME is expanded, an absolute path keeps its place but loses its trailing slash, and the
    // relative music entry is ignored in favour of the default. Escaped quotes are unescaped,
    // non-UTF-8 bytes are kept, and the templates and commented-out lines have no effect.
    const std::string userDirs = "# This file is written by xdg-user-dirs-update\n"
                                 "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n"
                                 "XDG_DOCUMENTS_DIR=\"/data/docs/\"\n"
                                 "XDG_DOWNLOAD_DIR=\"$HOME/Downloads\"\n"
                                 "XDG_MUSIC_DIR=\"relative/music\"\n"
                                 "XDG_PICTURES_DIR=\"$HOME/My \\\"Pics\\\"\"\n"
                                 "XDG_VIDEOS_DIR=\"$HOME/V\xed"
                                 "deos\"\n"
                                 "XDG_TEMPLATES_DIR=\"$HOME/Vorlagen\"\n"
                                 "#XDG_MUSIC_DIR=\"/elsewhere\"\n";
    const UserFolders folders =
        userFoldersFor("/home/ann", userDirs, "relative/share", "/var/cache/ann");
    EXPECT_EQ(folders.home, "/home/ann");
    EXPECT_EQ(folders.desktop, "/home/ann/Schreibtisch");
    EXPECT_EQ(folders.documents, "/data/docs");
    EXPECT_EQ(folders.downloads, "/home/ann/Downloads");
    EXPECT_EQ(folders.music, "/home/ann/Music");
    EXPECT_EQ(folders.pictures, "/home/ann/My \"Pics\"");
    EXPECT_EQ(folders.videos, "/home/ann/V\xed"
                              "deos");
    EXPECT_EQ(folders.dataHome, "/home/ann/.local/share");
    EXPECT_EQ(folders.cacheHome, "/var/cache/ann");
}

TEST(FolderShortcuts, BuiltOnceOnTheUserDatabaseHome)
{
    // Eight threads race on the first call; every one must get the same address, so only one list
    // is built.
    std::vector<const QList<FolderShortcut>*> seen(8);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&seen, i] { seen[i] = &folderShortcuts(); });
    for (std::thread& thread : threads)
        thread.join();
    for (const auto* list : seen)
        EXPECT_EQ(list, &folderShortcuts());

    const QList<FolderShortcut>& shortcuts = folderShortcuts();
    ASSERT_EQ(shortcuts.size(), 9);
    // When the user database gives no home folder, the expectation falls back to Qt's home path,
    // encoded with QFile::encodeName.
    const std::string home = platform::userDatabaseHomeFolder().value_or(
        QFile::encodeName(QDir::homePath()).toStdString());
    EXPECT_EQ(shortcuts[0].path, home);
}
