// Whether the process may open the user's privacy database, the test for the permission that
// protected folders need, and the way to where that permission is granted.
//
// On Linux there is no such database: the open fails with "no such file", which counts as
// access, so the hint that points to the permission never shows.
#pragma once

#include <string>

namespace quillmore {

// Opens (never reads) "Library/Application Support/com.apple.TCC/TCC.db" inside the home folder
// that the user database records, else $HOME. Only EPERM and EACCES count as no access.
bool probeFullDiskAccess();
bool probeFullDiskAccessAt(const std::string& homeFolder);

// Linux has no settings pane for this permission. The one place where the user can act on a
// refusal is the folder that holds the refused database, so this shows that folder in the file
// manager when it exists, and otherwise does nothing. Needs a QGuiApplication; without one it
// does nothing.
void openFullDiskAccessSettings();

} // namespace quillmore
