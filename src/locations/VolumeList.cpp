#include "VolumeList.h"

#include "FileNode.h"
#include "MountTable.h"
#include "SystemInfo.h"

#include <QCollator>
#include <QLocale>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <unordered_set>
#include <vector>

namespace quillmore {

namespace {

bool isNetworkMount(const MountEntry& mount)
{
    static const std::unordered_set<std::string> networkTypes{
        "nfs",   "nfs4",       "cifs",        "smb3",      "smbfs",
        "9p",    "afs",        "ceph",        "glusterfs", "lustre",
        "davfs", "fuse.sshfs", "fuse.rclone", "fuse.s3fs", "fuse.curlftpfs",
    };
    if (networkTypes.contains(mount.fsType))
        return true;
    const std::string& device = mount.device;
    if (device.starts_with("//"))
        return true;
    return !device.starts_with("/") && device.find(":/") != std::string::npos;
}

// Mounts that show the same part of the same file system. Sources that name no device
// ("none", empty) never match.
std::string deviceKey(const MountEntry& mount)
{
    if (mount.device.empty() || mount.device == "none")
        return {};
    return mount.device + '\n' + (mount.subvolume.empty() ? std::string("/") : mount.subvolume);
}

QString volumeName(const MountEntry& mount, const std::string& id)
{
    if (!mount.label.isEmpty())
        return mount.label;
    if (id == "/")
        return QStringLiteral("Computer");
    const size_t slash = id.rfind('/');
    const std::string last = slash == std::string::npos ? id : id.substr(slash + 1);
    return QString::fromUtf8(last.empty() ? id : last);
}

} // namespace

QList<VolumeInfo> volumesFromMounts(const QList<MountEntry>& mounts)
{
    // 1. The mounts a user browses, with a known size.
    struct Candidate
    {
        const MountEntry* mount;
        std::string id;
    };
    std::vector<Candidate> listed;
    for (const MountEntry& mount : mounts) {
        std::string id = normalizedPath(mount.mountPath);
        if (id != "/" && mounts::isHiddenMount(mount))
            continue;
        if (!mount.total || *mount.total <= 0)
            continue;
        listed.push_back({&mount, std::move(id)});
    }

    // 2. A file system mounted more than once is offered at its shortest mount path.
    std::map<std::string, size_t> shortestOfDevice;
    for (size_t i = 0; i < listed.size(); ++i) {
        const std::string key = deviceKey(*listed[i].mount);
        if (key.empty())
            continue;
        auto [kept, inserted] = shortestOfDevice.emplace(key, i);
        if (!inserted && listed[i].id.size() < listed[kept->second].id.size())
            kept->second = i;
    }

    // 3. Records, the first of equal ids winning.
    QList<VolumeInfo> volumes;
    std::set<std::string> ids;
    for (size_t i = 0; i < listed.size(); ++i) {
        const MountEntry& mount = *listed[i].mount;
        if (const std::string key = deviceKey(mount); !key.empty() && shortestOfDevice[key] != i)
            continue;
        if (!ids.insert(listed[i].id).second)
            continue;
        VolumeInfo volume;
        volume.id = listed[i].id;
        volume.name = volumeName(mount, volume.id);
        volume.url = mount.mountPath;
        volume.totalCapacity = *mount.total;
        volume.availableCapacity = std::max<qint64>(mount.available.value_or(0), 0);
        volume.isLocal = !isNetworkMount(mount);
        volume.isRemovable = mount.isRemovableDevice;
        // Local storage that is not removable counts as internal, also when it is no block
        // device (a ZFS dataset, a container's root): the system does not say otherwise.
        volume.isInternal = volume.isLocal && !volume.isRemovable;
        volume.isRoot = volume.id == "/";
        volumes.append(std::move(volume));
    }

    // 4. The root file system first, then names as a file manager orders them.
    // Qt's collator ignores case and numeric settings in the C locale, which has no ordering
    // rules of its own anyway; English ordering stands in for it.
    QLocale locale;
    if (locale.language() == QLocale::C)
        locale = QLocale(QLocale::English, QLocale::UnitedStates);
    QCollator collator(locale);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(true);
    std::stable_sort(volumes.begin(), volumes.end(), [&](const VolumeInfo& a, const VolumeInfo& b) {
        if (a.isRoot != b.isRoot)
            return a.isRoot;
        return collator.compare(a.name, b.name) < 0;
    });
    return volumes;
}

QList<VolumeInfo> mountedVolumes()
{
    static const mounts::CapacityProbe probe(&mounts::CapacityProbe::statvfsCapacity);

    std::ifstream file("/proc/self/mountinfo");
    std::stringstream text;
    text << file.rdbuf();

    QList<MountEntry> wanted;
    for (MountEntry& mount : mounts::parseMountInfo(text.str())) {
        if (normalizedPath(mount.mountPath) != "/" && mounts::isHiddenMount(mount))
            continue;
        // Only sources under /dev are resolved: any other path may lie on a hung mount itself.
        if (mount.device.starts_with("/dev/")) {
            std::error_code error;
            const auto device = std::filesystem::canonical(mount.device, error);
            if (!error && device.string().starts_with("/dev/"))
                mount.isRemovableDevice =
                    mounts::isRemovableBlockDevice(device.filename().string());
            if (auto label = platform::volumeLabel(mount.mountPath))
                mount.label = QString::fromUtf8(*label);
        }
        wanted.append(std::move(mount));
    }
    probe.fill(wanted, std::chrono::milliseconds(800));
    return volumesFromMounts(wanted);
}

} // namespace quillmore
