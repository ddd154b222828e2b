// Facts about the machine and the user that several subsystems need.
#pragma once

#include <optional>
#include <string>

namespace quillmore::platform {

// The processors in this process's affinity mask (so that containers and taskset are respected).
int activeProcessorCount();

// The home folder that the user database records for the real user id; absent when there is
// no entry or it has no home directory.
std::optional<std::string> userDatabaseHomeFolder();

// The label of the volume mounted at `mountPath`, when the volume has one.
std::optional<std::string> volumeLabel(const std::string& mountPath);

// `path` is the root of a mounted file system.
bool isMountRoot(const std::string& path);

// Raises the soft limit of open descriptors to the hard limit. Deep trees keep one descriptor
// open per nesting level and worker.
void raiseOpenFileLimit();

} // namespace quillmore::platform
