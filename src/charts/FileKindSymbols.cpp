/*
 * Turns file-system entries into symbol names, and symbol names into icon-theme names to try.
 * Folders are decided by their access-denied and package flags. Files go through a process-wide
 * memo keyed by lowercased extension. On a miss the memo calls symbolNameForExtension, which tries
 * a short override list, then the MIME database matched by extension alone, then an ordered chain
 * of MIME tests. iconThemeNames maps both these file-kind symbols and the window's own symbols to
 * icon names to try in order.
 */
#include "FileKindSymbols.h"

#include <QMimeDatabase>
#include <QMimeType>
#include <QString>
#include <algorithm>
#include <array>
#include <initializer_list>
#include <mutex>
#include <shared_mutex>
#include <span>
#include <string>
#include <unordered_map>

namespace quillmore {

namespace {

// These strings are what symbolName returns and the keys iconThemeNames looks up, so a new symbol
// here also needs a row in that table to get an icon.
constexpr std::string_view folderSymbol = "folder.fill";
constexpr std::string_view deniedFolderSymbol = "folder.badge.questionmark";
constexpr std::string_view appSymbol = "app.fill";
constexpr std::string_view packageSymbol = "shippingbox.fill";
constexpr std::string_view imageSymbol = "photo";
constexpr std::string_view movieSymbol = "film";
constexpr std::string_view audioSymbol = "music.note";
constexpr std::string_view archiveSymbol = "doc.zipper";
constexpr std::string_view codeSymbol = "chevron.left.forwardslash.chevron.right";
constexpr std::string_view pdfSymbol = "doc.richtext";
constexpr std::string_view textSymbol = "doc.text";
constexpr std::string_view databaseSymbol = "cylinder";
constexpr std::string_view executableSymbol = "terminal";
constexpr std::string_view fontSymbol = "textformat";
constexpr std::string_view documentSymbol = "doc";
constexpr std::string_view zoomOutSymbol = "arrow.up";

// The size is written out, so adding a symbol means raising the count too. With too many
// initialisers it will not compile; with too few, the trailing slots are empty views that
// knownSymbolNames would still hand out.
constexpr std::array<std::string_view, 16> allSymbols{
    folderSymbol,     deniedFolderSymbol, appSymbol,      packageSymbol,
    imageSymbol,      movieSymbol,        audioSymbol,    archiveSymbol,
    codeSymbol,       pdfSymbol,          textSymbol,     databaseSymbol,
    executableSymbol, fontSymbol,         documentSymbol, zoomOutSymbol,
};

// True as soon as one name matches; an empty list gives false.
bool inheritsAny(const QMimeType& type, std::initializer_list<const char*> names)
{
    return std::any_of(names.begin(), names.end(),
                       [&type](const char* name) { return type.inherits(QLatin1String(name)); });
}

// Extensions whose type the MIME database gets wrong for a disk-usage view, or does not know.
std::string_view overriddenSymbol(std::string_view extension)
{
    // The comparisons are exact. A caller must pass a lowercased extension, as symbolName does, or
    // "OTF" would miss every override.
    if (extension == "otf")
        return fontSymbol;
    if (extension == "db" || extension == "sqlite" || extension == "sqlitedb" || extension == "db3")
        return databaseSymbol;
    // "ts" is an MPEG transport stream to the database, but in a source tree nearly always
    // TypeScript.
    if (extension == "swift" || extension == "ts" || extension == "tsx")
        return codeSymbol;
    // An empty view means no override; symbolNameForExtension tests for it with empty().
    return {};
}

// First match wins: PDF before text, disk images and databases before the broader archive and
// executable tests, scripts before executables (a Python file inherits both text/plain and
// application/x-executable).
std::string_view symbolForType(const QMimeType& type)
{
    // The name serves only the prefix tests below. inherits() is used elsewhere because it also
    // matches aliases and parent types.
    const QString name = type.name();
    if (type.inherits(QStringLiteral("application/pdf")))
        return pdfSymbol;
    if (inheritsAny(type, {"application/x-raw-disk-image", "application/x-cd-image",
                           "application/x-apple-diskimage", "application/x-qemu-disk",
                           "application/x-virtualbox-vdi", "application/x-virtualbox-vmdk",
                           "application/x-virtualbox-vhd", "application/x-virtualbox-vhdx",
                           "application/x-virtualbox-hdd", "application/x-virtualbox-qcow",
                           "application/x-virtualbox-qed"}))
        return archiveSymbol;
    if (inheritsAny(type, {"application/vnd.sqlite3", "application/x-sqlite2",
                           "application/vnd.ms-access", "application/x-dbf"}))
        return databaseSymbol;
    if (name.startsWith(QLatin1String("font/")) ||
        type.inherits(QStringLiteral("application/x-font-type1")))
        return fontSymbol;
    if (name.startsWith(QLatin1String("image/")))
        return imageSymbol;
    if (name.startsWith(QLatin1String("video/")))
        return movieSymbol;
    if (name.startsWith(QLatin1String("audio/")) || name == QLatin1String("application/ogg"))
        return audioSymbol;
    // Office documents and e-books are zip containers underneath, but to the user they are
    // documents, as the older binary formats of the same programs are.
    const bool isOfficeDocument = type.genericIconName().startsWith(QLatin1String("x-office-"));
    // An Office type, whose generic icon name starts with "x-office-", skips this test even when
    // it inherits application/zip. Unless a later test matches it, it ends at the generic document
    // symbol.
    if (!isOfficeDocument &&
        (type.genericIconName() == QLatin1String("package-x-generic") ||
         inheritsAny(type, {"application/zip", "application/x-tar", "application/gzip",
                            "application/x-7z-compressed", "application/x-xz", "application/x-bzip",
                            "application/zstd", "application/vnd.rar", "application/x-archive",
                            "application/x-cpio"})))
        return archiveSymbol;
    if (inheritsAny(type, {"application/json", "application/xml"}))
        return textSymbol;
    // A script that inherits both text/plain and application/x-executable returns the code symbol
    // here, before the executable test further down could claim it.
    if ((type.inherits(QStringLiteral("text/plain")) &&
         type.inherits(QStringLiteral("application/x-executable"))) ||
        type.inherits(QStringLiteral("application/x-php")))
        return codeSymbol;
    if (inheritsAny(type, {"text/x-csrc",    "text/x-chdr",   "text/x-c++src",  "text/x-c++hdr",
                           "text/rust",      "text/x-java",   "text/x-go",      "text/x-csharp",
                           "text/x-kotlin",  "text/x-scala",  "text/x-objcsrc", "text/x-makefile",
                           "text/x-cmake",   "text/x-qml",    "text/x-haskell", "text/x-pascal",
                           "text/x-fortran", "text/x-erlang", "text/x-ocaml",   "text/x-dsrc",
                           "text/x-vala",    "text/x-meson"}))
        return codeSymbol;
    if (inheritsAny(type, {"application/x-executable", "application/x-sharedlib",
                           "application/x-ms-dos-executable", "application/x-object"}))
        return executableSymbol;
    // Every remaining text/plain descendant. JSON and XML have already returned the text symbol
    // above.
    if (type.inherits(QStringLiteral("text/plain")))
        return textSymbol;
    return documentSymbol;
}

// Heterogeneous lookup, so that a hit needs no std::string.
struct ExtensionHash
{
    using is_transparent = void;
    // std::string keys are hashed through the same string_view hash. Together with is_transparent
    // and std::equal_to<>, find() can take a string_view without building a string.
    size_t operator()(std::string_view text) const noexcept
    {
        return std::hash<std::string_view>{}(text);
    }
};

// Only grows, and lives as long as the process. The views read it while painting and the file
// list's model may read it from elsewhere, so it is shared-locked for the common hit.
class SymbolMemo
{
  public:
    // The returned view refers to one of the constexpr constants, so it stays valid after the lock
    // is released and for the life of the process.
    std::string_view symbol(std::string_view extension)
    {
        {
            std::shared_lock lock(m_mutex);
            // The shared lock lets painting and model reads look up known extensions at the same
            // time.
            if (const auto found = m_symbols.find(extension); found != m_symbols.end())
                return found->second;
        }
        // Classify outside the lock: two threads may both classify a new extension, and both
        // get the same answer.
        const std::string_view symbol = symbolNameForExtension(extension);
        std::unique_lock lock(m_mutex);
        // If a racing thread stored the extension first, try_emplace leaves its entry alone. Both
        // threads computed the same value, so nothing is lost.
        m_symbols.try_emplace(std::string(extension), symbol);
        return symbol;
    }

  private:
    std::shared_mutex m_mutex;
    std::unordered_map<std::string, std::string_view, ExtensionHash, std::equal_to<>> m_symbols;
};

SymbolMemo& memo()
{
    // A function-local static is built once, even when the first calls race, and is not freed
    // before exit.
    static SymbolMemo instance;
    return instance;
}

} // namespace

std::string_view symbolName(const FileNode& node)
{
    // Access denied is tested before the package flag, so an unreadable package shows the denied
    // badge.
    if (node.isDirectory()) {
        if (node.isAccessDenied())
            return deniedFolderSymbol;
        if (!node.isPackage())
            return folderSymbol;
        // Only the extension decides between app and package: "Tools.APP" lowercases to "app" and
        // gets the app symbol; any other package gets the package symbol.
        return lowercasedExtension(node.name()) == "app" ? appSymbol : packageSymbol;
    }
    // Only files use the memo, so each distinct extension is classified about once per process.
    return memo().symbol(lowercasedExtension(node.name()));
}

std::string_view symbolNameForExtension(std::string_view extension)
{
    // A file without an extension gets the generic document symbol, and the database is never
    // asked.
    if (extension.empty())
        return documentSymbol;
    if (const std::string_view symbol = overriddenSymbol(extension); !symbol.empty())
        return symbol;
    // QMimeDatabase is documented as safe to use from several threads.
    const QMimeDatabase database;
    // A made-up name such as "file.mp3" lets MatchExtension work from the extension alone, so no
    // file is opened or read.
    const QString fileName =
        QStringLiteral("file.") +
        QString::fromUtf8(extension.data(), static_cast<qsizetype>(extension.size()));
    const QMimeType type = database.mimeTypeForFile(fileName, QMimeDatabase::MatchExtension);
    // The default type is the database's answer for an unknown extension, so it gets the generic
    // document symbol rather than a chain that would end there anyway.
    if (!type.isValid() || type.isDefault())
        return documentSymbol;
    return symbolForType(type);
}

std::span<const std::string_view> knownSymbolNames()
{
    // The span covers the namespace-level array, so it stays valid for the life of the process.
    return allSymbols;
}

QStringList iconThemeNames(std::string_view symbol)
{
    // More specific names that Breeze and others add come first; the last name of each entry is
    // one of freedesktop.org's standard icon names, which every theme has.
    struct Entry
    {
        std::string_view symbol;
        std::initializer_list<const char*> names;
    };
    // Built once on first use and scanned linearly. Several rows can share a key: audioSymbol is
    // "music.note", which also keys the window's music-folder row.
    static const Entry table[] = {
        {folderSymbol, {"folder"}},
        {deniedFolderSymbol, {"folder-locked", "emblem-unreadable"}},
        {appSymbol, {"application-x-executable"}},
        {packageSymbol, {"package-x-generic"}},
        {imageSymbol, {"image-x-generic"}},
        {movieSymbol, {"video-x-generic"}},
        {audioSymbol, {"audio-x-generic"}},
        {archiveSymbol, {"application-x-archive", "package-x-generic"}},
        {codeSymbol, {"text-x-script"}},
        {pdfSymbol, {"application-pdf", "x-office-document"}},
        {textSymbol, {"text-plain", "text-x-generic"}},
        {databaseSymbol, {"application-x-sqlite3", "x-office-spreadsheet"}},
        {executableSymbol, {"application-x-executable"}},
        {fontSymbol, {"font-x-generic"}},
        {documentSymbol, {"text-x-generic"}},
        {zoomOutSymbol, {"go-up"}},
        // The window's commands, places and messages.
        {"arrow.clockwise", {"view-refresh"}},
        {"arrow.down.right.circle", {"zoom-in"}},
        {"chart.pie", {"office-chart-pie", "view-statistics"}},
        {"chart.pie.fill", {"office-chart-pie", "view-statistics"}},
        {"checkmark.circle.fill", {"emblem-success", "dialog-ok-apply"}},
        {"chevron.right", {"go-next"}},
        {"clock.arrow.circlepath", {"document-open-recent", "view-history"}},
        {"doc.text.fill", {"folder-documents", "folder"}},
        {"document.on.document", {"edit-copy"}},
        {"externaldrive.connected.to.line.below.fill",
         {"network-server", "folder-remote", "network-workgroup"}},
        {"externaldrive.fill", {"drive-removable-media", "drive-harddisk"}},
        {"folder", {"document-open-folder", "folder-open", "folder"}},
        {"folder.badge.plus", {"folder-new", "folder-add", "list-add"}},
        {"house.fill", {"user-home", "go-home"}},
        {"internaldrive", {"drive-harddisk"}},
        {"internaldrive.fill", {"drive-harddisk"}},
        {"lock.fill", {"object-locked", "emblem-locked"}},
        {"lock.shield", {"security-medium", "object-locked", "changes-prevent"}},
        {"magnifyingglass", {"edit-find", "system-search"}},
        {"menubar.dock.rectangle", {"user-desktop"}},
        {"arrow.down.circle.fill", {"folder-download", "folder-downloads", "folder"}},
        {"photo.fill", {"folder-pictures", "folder-images", "folder"}},
        {"film.fill", {"folder-videos", "folder-video", "folder"}},
        {"music.note", {"folder-music", "folder-sound", "folder"}},
        {"books.vertical.fill", {"folder-documents", "folder"}},
        {"rectangle.3.group", {"view-list-icons", "view-grid"}},
        {"trash", {"user-trash"}},
        {"xmark", {"process-stop", "dialog-cancel"}},
    };
    QStringList names;
    // The names of every matching row are appended in table order. For "music.note" the result is
    // audio-x-generic, folder-music, folder-sound, folder; a symbol with no row gives an empty
    // list.
    for (const Entry& entry : table)
        if (entry.symbol == symbol)
            for (const char* name : entry.names)
                names.append(QLatin1String(name));
    return names;
}

} // namespace quillmore
