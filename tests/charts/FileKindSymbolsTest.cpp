#include "FileKindSymbols.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <algorithm>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace quillmore {
namespace {

constexpr std::string_view code = "chevron.left.forwardslash.chevron.right";

TEST(FileKindSymbols, FoldersPackagesAndFiles)
{
    struct Case
    {
        const char* name;
        bool isDirectory;
        bool isAccessDenied;
        std::string_view expected;
    };
    const Case cases[] = {
        {"Documents", true, false, "folder.fill"},
        {"photos.d", true, false, "folder.fill"},
        {"Secret", true, true, "folder.badge.questionmark"},
        // A denied package is still shown as denied.
        {"Locked.app", true, true, "folder.badge.questionmark"},
        {"Editor.app", true, false, "app.fill"},
        {"EDITOR.APP", true, false, "app.fill"},
        {"Photos Library.photoslibrary", true, false, "shippingbox.fill"},
        {"Installer.pkg", true, false, "shippingbox.fill"},
        // Files: only the part after the last "." counts, in any case.
        {"backup.tar.gz", false, false, "doc.zipper"},
        {"Holiday.JPG", false, false, "photo"},
        {".bashrc", false, false, "doc"},
        {"README", false, false, "doc"},
        {"trailing.", false, false, "doc"},
        {"notes.txt", false, false, "doc.text"},
        // A file named like an application bundle is classified by its extension.
        {"Editor.app", false, false, "doc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string id = std::string("/t/") + c.name;
        const FileNodePtr node = c.isDirectory
                                     ? FileNode::makeDirectory(id, c.name, {}, c.isAccessDenied)
                                     : FileNode::makeFile(id, c.name, 100);
        EXPECT_EQ(symbolName(*node), c.expected);
    }
}

// What Debian 12's shared-mime-info (2.2) answers for each extension, and where the order of the
// categories decides between two that apply.
TEST(FileKindSymbols, ExtensionsOfEveryCategory)
{
    struct Case
    {
        const char* extension;
        std::string_view expected;
    };
    const Case cases[] = {
        {"", "doc"},
        {"xyzzy", "doc"},
        {"bin", "doc"},
        // Images, including SVG, which is XML as well.
        {"png", "photo"},
        {"jpeg", "photo"},
        {"heic", "photo"},
        {"svg", "photo"},
        {"mov", "film"},
        {"mkv", "film"},
        {"mp3", "music.note"},
        {"flac", "music.note"},
        {"ogg", "music.note"},
        {"zip", "doc.zipper"},
        {"gz", "doc.zipper"},
        {"tgz", "doc.zipper"},
        {"7z", "doc.zipper"},
        {"zst", "doc.zipper"},
        {"deb", "doc.zipper"},
        {"jar", "doc.zipper"},
        {"a", "doc.zipper"},
        // Disk images.
        {"iso", "doc.zipper"},
        {"dmg", "doc.zipper"},
        {"qcow2", "doc.zipper"},
        {"vdi", "doc.zipper"},
        // Office documents are zip containers, but documents to the user.
        {"docx", "doc"},
        {"odt", "doc"},
        {"xlsx", "doc"},
        {"epub", "doc"},
        {"doc", "doc"},
        // Source code, though every one of these is text too.
        {"c", code},
        {"h", code},
        {"cpp", code},
        {"rs", code},
        {"go", code},
        {"java", code},
        {"kt", code},
        {"qml", code},
        {"cmake", code},
        // Scripts, though a script is an executable too.
        {"py", code},
        {"sh", code},
        {"js", code},
        {"rb", code},
        {"php", code},
        // The database does not know these, or means something else by them.
        {"swift", code},
        {"ts", code},
        {"tsx", code},
        {"otf", "textformat"},
        {"db", "cylinder"},
        {"sqlite", "cylinder"},
        // PDF before text.
        {"pdf", "doc.richtext"},
        {"txt", "doc.text"},
        {"md", "doc.text"},
        {"json", "doc.text"},
        {"xml", "doc.text"},
        {"csv", "doc.text"},
        {"sqlite3", "cylinder"},
        {"mdb", "cylinder"},
        {"exe", "terminal"},
        {"so", "terminal"},
        {"o", "terminal"},
        {"ttf", "textformat"},
        {"woff2", "textformat"},
        {"pfb", "textformat"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extension);
        EXPECT_EQ(symbolNameForExtension(c.extension), c.expected);
    }
}

// Many threads asking for the same and different extensions at once all get the classification's
// own answer (and, under ThreadSanitizer, race on nothing).
TEST(FileKindSymbols, MemoServesConcurrentReaders)
{
    const std::vector<std::string> extensions = {"png", "mp3", "c",     "pdf", "zip", "txt",
                                                 "",    "db",  "xyzzy", "ttf", "exe", "mkv"};
    std::vector<std::string_view> expected;
    for (const std::string& extension : extensions)
        expected.push_back(symbolNameForExtension(extension));

    constexpr int threadCount = 8;
    std::vector<std::vector<std::string_view>> results(threadCount);
    {
        std::vector<std::jthread> threads;
        for (int t = 0; t < threadCount; ++t)
            threads.emplace_back([&, t] {
                for (int round = 0; round < 20; ++round)
                    for (size_t i = 0; i < extensions.size(); ++i) {
                        const size_t index = (i + static_cast<size_t>(t)) % extensions.size();
                        const FileNodePtr node = FileNode::makeFile("/t/f." + extensions[index],
                                                                    "f." + extensions[index], 1);
                        if (round == 0)
                            results[static_cast<size_t>(t)].push_back(symbolName(*node));
                        else
                            EXPECT_EQ(symbolName(*node), expected[index]);
                    }
            });
    }
    for (int t = 0; t < threadCount; ++t)
        for (size_t i = 0; i < extensions.size(); ++i)
            EXPECT_EQ(results[static_cast<size_t>(t)][i],
                      expected[(i + static_cast<size_t>(t)) % extensions.size()]);
}

// Every symbol has icon-theme names, and where an icon theme is installed, one of its names
// exists in it: a misspelt name would silently show an empty icon.
TEST(FileKindSymbols, EverySymbolHasAnInstalledThemeIcon)
{
    std::set<QString> installed;
    for (const QString& base :
         {QStringLiteral("/usr/share/icons/Adwaita"), QStringLiteral("/usr/share/icons/breeze")}) {
        QDirIterator it(base, {QStringLiteral("*.png"), QStringLiteral("*.svg")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            installed.insert(QFileInfo(it.next()).completeBaseName());
    }
    for (std::string_view symbol : knownSymbolNames()) {
        SCOPED_TRACE(std::string(symbol));
        const QStringList names = iconThemeNames(symbol);
        ASSERT_FALSE(names.isEmpty());
        if (!installed.empty()) {
            EXPECT_TRUE(std::any_of(names.begin(), names.end(), [&](const QString& name) {
                return installed.contains(name);
            })) << names.join(", ").toStdString();
        }
    }
    EXPECT_TRUE(iconThemeNames("no.such.symbol").isEmpty());
    if (installed.empty())
        GTEST_SKIP() << "no Adwaita or Breeze icon theme installed";
}

} // namespace
} // namespace quillmore
