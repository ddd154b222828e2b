// The mounted volumes that a user would browse in a file manager, offered as places to scan.
#pragma once

#include <QList>
#include <QString>
#include <optional>
#include <string>

namespace quillmore {

struct VolumeInfo
{
    std::string id; // normalizedPath of the mount point
    QString name;
    std::string url; // the mount point as the system reported it
    qint64 totalCapacity = 0;
    qint64 availableCapacity = 0;
    bool isInternal = true;
    bool isRemovable = false;
    bool isLocal = true;
    bool isRoot = false;

    friend bool operator==(const VolumeInfo&, const VolumeInfo&) = default;
};

// One mount as the system reports it, before any filtering. Capacities are absent when the
// file system did not answer (in time).
struct MountEntry
{
    std::string mountPath;
    std::string device; // the mount source: "/dev/sda1", "server:/export", "tmpfs"
    std::string fsType; // "ext4", "nfs4", "fuse.sshfs"
    std::string
        subvolume; // the mount's root inside its file system; "/" unless a bind or subvolume
    QString label; // the file system's label; empty when it has none
    std::optional<qint64> total;
    std::optional<qint64> available;
    bool isRemovableDevice = false;
};

// Turns the mount table into the volume list: drops hidden, bind, duplicate-device and
// sizeless mounts, names and flags the rest, keeps the first of equal ids, and puts the root
// file system first and the others in the locale's natural order of names.
QList<VolumeInfo> volumesFromMounts(const QList<MountEntry>& mounts);

// The volume list of this system, read afresh. Mounts whose file systems do not report their
// capacity within about a second (a hung network mount) are left out instead of blocking.
QList<VolumeInfo> mountedVolumes();

} // namespace quillmore
