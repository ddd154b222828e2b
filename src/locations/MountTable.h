// Reading the system's mount table for the volume list: the pieces that touch /proc, /sys and
// statvfs, kept apart from the pure filter so that each can be tested on its own.
#pragma once

#include "VolumeList.h"

#include <QList>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace quillmore::mounts {

// The entries of /proc/self/mountinfo text, without labels, capacities or removability. When
// several mounts share a mount point only the last, the one that is visible, is kept.
QList<MountEntry> parseMountInfo(const std::string& text);

// The mount is one that users never browse (system file systems, binds, boot, snap and runtime
// folders, hidden folders). The root file system is listed even when this is true.
bool isHiddenMount(const MountEntry& mount);

// The block device `deviceName` (a kernel name such as "sdb1" or "dm-0") sits on removable
// media: its disk reports `removable`, is attached through USB, or is an MMC/SD card. A
// device-mapper device is removable when one of the devices below it is.
bool isRemovableBlockDevice(const std::string& deviceName,
                            const std::string& sysClassBlock = "/sys/class/block");

struct Capacity
{
    qint64 total = 0;
    qint64 available = 0;
};

// Asks file systems for their capacity on detached threads and waits only until a deadline.
// statvfs on a dead network mount can block for minutes and cannot be interrupted, so a query
// that misses the deadline is left running; until it returns, later calls do not start another
// query of the same mount point, so a hung mount costs one thread, not one per call.
class CapacityProbe
{
  public:
    using Query = std::function<std::optional<Capacity>(const std::string& mountPath)>;

    explicit CapacityProbe(Query query);

    // Fills `total` and `available` of the entries whose query answered within `timeout`.
    void fill(QList<MountEntry>& entries, std::chrono::milliseconds timeout) const;

    // statvfs: total = f_blocks × f_frsize, available = f_bavail × f_frsize (what an
    // unprivileged user may still write).
    static std::optional<Capacity> statvfsCapacity(const std::string& mountPath);

  private:
    struct State;
    std::shared_ptr<State> m_state;
};

} // namespace quillmore::mounts
