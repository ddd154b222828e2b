// The symbol that tells an item's kind at a glance in the tooltip and the file list.
//
// Symbol names ("folder.fill", "photo", "doc.zipper", ...) are the system's vocabulary of kinds;
// the views turn them into icons of the desktop's icon theme with iconThemeNames().
#pragma once

#include "FileNode.h"

#include <QStringList>
#include <span>
#include <string_view>

namespace quillmore {

// The symbol of a folder, package or file. Files are classified by their extension once per
// distinct extension for the life of the process; later files with that extension reuse the
// answer. Safe to call from any thread.
std::string_view symbolName(const FileNode& node);

// The symbol of files with this extension (lower case, possibly empty), classified on the
// shared MIME database by file name alone; unknown extensions give "doc".
std::string_view symbolNameForExtension(std::string_view extension);

// Every symbol name that symbolName() can return, and "arrow.up" of the ring chart's centre.
std::span<const std::string_view> knownSymbolNames();

// Icon-theme names for a symbol, best first, for QIcon::fromTheme; the first name the theme has
// wins. Empty for a name that is not a known symbol.
QStringList iconThemeNames(std::string_view symbol);

} // namespace quillmore
