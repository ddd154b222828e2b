// Turns a system error of a file operation into a finished sentence for the user that names the
// item, as the desktop's own messages do.
#pragma once

#include <string>

namespace quillmore::platform {

// For example: "The folder “Videos” couldn’t be opened because you don’t have permission to
// view it." or "The folder “Old” doesn’t exist."
std::string describeFileError(int errorCode, const std::string& path, bool isFolder = true);

} // namespace quillmore::platform
