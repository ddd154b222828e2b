/*
 * Tests the path from mount entries to the volume list the program shows, and the pieces that feed
 * it. These pieces are the mountinfo parser, the sysfs check for removable disks, and the capacity
 * probe with a deadline. The mount helper builds entries whose free space is a quarter of their
 * size, so every expected VolumeInfo can be written out in full and compared with operator==,
 * which gtest prints through PrintTo when a test fails. RemovableDeviceTest builds a fake sysfs
 * tree in a temporary folder for each test. The CapacityProbe tests use a stub query that blocks
 * on a promise to act as a hung mount, and the last test reads the running system.
 */
#include "VolumeList.h"

#include "MountTable.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <future>
#include <gtest/gtest.h>
#include <set>
#include <thread>

using namespace quillmore;
namespace fs = std::filesystem;

namespace {

// A decimal gigabyte. 1000 * 1000 * 1000 still fits in int, and because GB is qint64, products
// such as 500 * GB are computed in 64 bits.
constexpr qint64 GB = 1000 * 1000 * 1000;

// Builds an entry for a whole file system (subvolume "/") with a quarter of its size free, so
// expected values follow directly: 100 * GB gives 25 * GB, and 5 * GB gives 1250000000.
MountEntry mount(std::string path, std::string device, std::string type,
                 std::optional<qint64> total = 100 * GB, QString label = {})
{
    MountEntry entry;
    entry.mountPath = std::move(path);
    entry.device = std::move(device);
    entry.fsType = std::move(type);
    // The FilterNamesAndFlags cases show that an ext4 entry with any other subvolume is treated as
    // a bind mount and hidden, so this default keeps the entry listed.
    entry.subvolume = "/";
    entry.label = std::move(label);
    entry.total = total;
    // Integer division truncates toward zero, so a total of 0 or -1 gives 0 available. With no
    // total, available keeps the MountEntry default.
    if (total)
        entry.available = *total / 4;
    return entry;
}

// Keeps the volumes' order, so a test can check ordering without spelling out every field.
std::vector<std::string> idsOf(const QList<VolumeInfo>& volumes)
{
    std::vector<std::string> ids;
    for (const VolumeInfo& volume : volumes)
        ids.push_back(volume.id);
    return ids;
}

} // namespace

namespace quillmore {
// Declared in quillmore so argument-dependent lookup finds it for the streamed failure messages
// and for PrintTo. The field order matches the aggregate order used in the expected lists.
std::ostream& operator<<(std::ostream& out, const VolumeInfo& v)
{
    return out << "{" << v.id << ", " << v.name.toStdString() << ", " << v.url << ", "
               << v.totalCapacity << ", " << v.availableCapacity << ", internal " << v.isInternal
               << ", removable " << v.isRemovable << ", local " << v.isLocal << ", root "
               << v.isRoot << "}";
}

// gtest calls PrintTo to show values in a failed assertion; without it, mismatched volumes would
// print as raw bytes.
void PrintTo(const VolumeInfo& volume, std::ostream* out)
{
    *out << volume;
}
} // namespace quillmore

// The root comes first whatever its input position and, having no label, is named "Computer". The
// rest sort naturally ("9" before "10") and ignore case ("backup 9" after "Archive").
TEST(VolumeList, RootFirstThenNamesInNaturalCaseInsensitiveOrder)
{
    const QList<MountEntry> mounts{
        mount("/mnt/b10", "/dev/sdb1", "ext4", 100 * GB, QStringLiteral("Backup 10")),
        mount("/mnt/b9", "/dev/sdc1", "ext4", 100 * GB, QStringLiteral("backup 9")),
        mount("/mnt/arch", "/dev/sdd1", "ext4", 100 * GB, QStringLiteral("Archive")),
        mount("/", "/dev/nvme0n1p2", "ext4", 500 * GB),
    };
    const QList<VolumeInfo> volumes = volumesFromMounts(mounts);
    EXPECT_EQ(idsOf(volumes), (std::vector<std::string>{"/", "/mnt/arch", "/mnt/b9", "/mnt/b10"}));
    ASSERT_EQ(volumes.size(), 4);
    EXPECT_EQ(volumes[0].name, QStringLiteral("Computer"));
    EXPECT_EQ(volumes[1].name, QStringLiteral("Archive"));
    EXPECT_EQ(volumes[2].name, QStringLiteral("backup 9"));
    EXPECT_EQ(volumes[3].name, QStringLiteral("Backup 10"));
}

// "DATA" and "data" compare equal when case is ignored, so the result keeps their input order,
// which requires a stable sort.
TEST(VolumeList, NamesThatCompareEqualKeepTheirOrder)
{
    const QList<MountEntry> mounts{
        mount("/mnt/second", "/dev/sdb1", "ext4", 100 * GB, QStringLiteral("DATA")),
        mount("/mnt/first", "/dev/sdc1", "ext4", 100 * GB, QStringLiteral("data")),
    };
    EXPECT_EQ(idsOf(volumesFromMounts(mounts)),
              (std::vector<std::string>{"/mnt/second", "/mnt/first"}));
}

TEST(VolumeList, OnlyTheRootVolume)
{
    const QList<VolumeInfo> volumes = volumesFromMounts({mount("/", "/dev/sda1", "ext4", 64 * GB)});
    // Field order: id, name, url, total, available, internal, removable, local, root. 64 GB total
    // gives 16 GB free through the mount helper.
    const QList<VolumeInfo> expected{
        {"/", QStringLiteral("Computer"), "/", 64 * GB, 16 * GB, true, false, true, true}};
    EXPECT_EQ(volumes, expected);
}

// Each case: the mounts, and every field of the volumes that must come out.
TEST(VolumeList, FilterNamesAndFlags)
{
    // The removable flag comes from the entry's isRemovableDevice field, not from the path. The
    // expected volume is removable and not internal.
    auto removable =
        mount("/run/media/ann/STICK", "/dev/sdb1", "vfat", 32 * GB, QStringLiteral("STICK"));
    removable.isRemovableDevice = true;
    auto noAvailable = mount("/data", "/dev/sdc1", "xfs", 10 * GB);
    // With no available figure, the volume is still listed with 0 free, as the "no size" case
    // expects.
    noAvailable.available.reset();
    // Same device type as a plain disk but mounted from a subfolder, so it counts as a bind mount
    // and is dropped.
    auto bind = mount("/srv/share", "/dev/sda2", "ext4");
    bind.subvolume = "/home/ann/shared";
    auto btrfsHome = mount("/home", "/dev/sda3", "btrfs");
    btrfsHome.subvolume = "/@home";
    // btrfs subvolumes other than "/" are kept. btrfsBind repeats btrfsHome's device and subvolume
    // at a longer path, so only "/home" is listed.
    auto btrfsRoot = mount("/", "/dev/sda3", "btrfs", 100 * GB, QStringLiteral("fedora"));
    btrfsRoot.subvolume = "/@";
    auto btrfsBind = mount("/mnt/photos", "/dev/sda3", "btrfs");
    btrfsBind.subvolume = "/@home";

    struct Case
    {
        const char* name;
        QList<MountEntry> mounts;
        QList<VolumeInfo> expected;
    };
    // Each expected list is already in final order. Names come from the label, otherwise from the
    // last path component. "/bootstrap" shows that "/boot" is matched as a whole component, not a
    // prefix. "/media/x" and "/media/y" share the device "none" but differ in type, and both are
    // kept; only the ext4 one is local and internal. "/media/disk/" and "/media/disk" share one
    // id, the url keeps the slash, and the first entry wins. A zero, missing or negative size
    // drops even the root.
    const Case cases[] = {
        {"system file systems are hidden, the root never",
         {mount("/", "overlay", "overlay", 50 * GB), mount("/tmp", "tmpfs", "tmpfs"),
          mount("/dev", "udev", "devtmpfs"), mount("/snap/core/17", "/dev/loop3", "squashfs"),
          mount("/proc", "proc", "proc"), mount("/sys/fs/cgroup", "cgroup2", "cgroup2"),
          mount("/home/ann/doc", "portal", "fuse.portal"),
          mount("/run/user/1000/gvfs", "gvfsd-fuse", "fuse.gvfsd-fuse")},
         {{"/", QStringLiteral("Computer"), "/", 50 * GB, 12500000000, true, false, true, true}}},
        {"boot, snap, docker, runtime and hidden folders",
         {mount("/boot", "/dev/sda1", "ext4"), mount("/boot/efi", "/dev/sda2", "vfat"),
          mount("/efi", "/dev/sda3", "vfat"), mount("/snap/firefox/1", "/dev/sda4", "ext4"),
          mount("/var/lib/docker/volumes/x", "/dev/sda5", "ext4"),
          mount("/var/lib/snapd/hostfs", "/dev/sda6", "ext4"), mount("/run", "/dev/sda7", "ext4"),
          mount("/run/user/1000/x", "/dev/sda8", "ext4"),
          mount("/home/ann/.cache/mnt", "/dev/sda9", "ext4"), removable,
          mount("/bootstrap", "/dev/sda10", "ext4")},
         {{"/bootstrap", QStringLiteral("bootstrap"), "/bootstrap", 100 * GB, 25 * GB, true, false,
           true, false},
          {"/run/media/ann/STICK", QStringLiteral("STICK"), "/run/media/ann/STICK", 32 * GB, 8 * GB,
           false, true, true, false}}},
        {"bind mounts are hidden, btrfs subvolumes are not",
         {btrfsRoot, btrfsHome, bind},
         {{"/", QStringLiteral("fedora"), "/", 100 * GB, 25 * GB, true, false, true, true},
          {"/home", QStringLiteral("home"), "/home", 100 * GB, 25 * GB, true, false, true, false}}},
        {"a file system mounted twice is listed at its shortest path",
         {mount("/mnt/long/path", "/dev/sdb1", "ext4"), btrfsHome, btrfsBind,
          mount("/mnt/d", "/dev/sdb1", "ext4"), mount("/media/x", "none", "9p", 5 * GB),
          mount("/media/y", "none", "ext4", 5 * GB)},
         {{"/mnt/d", QStringLiteral("d"), "/mnt/d", 100 * GB, 25 * GB, true, false, true, false},
          {"/home", QStringLiteral("home"), "/home", 100 * GB, 25 * GB, true, false, true, false},
          {"/media/x", QStringLiteral("x"), "/media/x", 5 * GB, 1250000000, false, false, false,
           false},
          {"/media/y", QStringLiteral("y"), "/media/y", 5 * GB, 1250000000, true, false, true,
           false}}},
        {"equal ids: the first reported wins",
         {mount("/media/disk/", "/dev/sdb1", "ext4", 10 * GB, QStringLiteral("First")),
          mount("/media/disk", "/dev/sdc1", "ext4", 20 * GB, QStringLiteral("Second"))},
         {{"/media/disk", QStringLiteral("First"), "/media/disk/", 10 * GB, 2500000000, true, false,
           true, false}}},
        {"no size, no entry; unknown free space is zero",
         {mount("/", "/dev/sda1", "ext4", 0), mount("/mnt/a", "/dev/sdb1", "ext4", std::nullopt),
          mount("/mnt/b", "/dev/sdc1", "ext4", -1), noAvailable},
         {{"/data", QStringLiteral("data"), "/data", 10 * GB, 0, true, false, true, false}}},
        {"network file systems are not local",
         {mount("/mnt/nfs", "server:/export", "nfs4"), mount("/mnt/smb", "//nas/share", "cifs"),
          mount("/mnt/ssh", "ann@host:/home/ann", "fuse.sshfs"),
          mount("/mnt/odd", "host:/x", "fuse.unknown"), mount("/tank", "tank/data", "zfs")},
         {{"/mnt/nfs", QStringLiteral("nfs"), "/mnt/nfs", 100 * GB, 25 * GB, false, false, false,
           false},
          {"/mnt/odd", QStringLiteral("odd"), "/mnt/odd", 100 * GB, 25 * GB, false, false, false,
           false},
          {"/mnt/smb", QStringLiteral("smb"), "/mnt/smb", 100 * GB, 25 * GB, false, false, false,
           false},
          {"/mnt/ssh", QStringLiteral("ssh"), "/mnt/ssh", 100 * GB, 25 * GB, false, false, false,
           false},
          {"/tank", QStringLiteral("tank"), "/tank", 100 * GB, 25 * GB, true, false, true, false}}},
    };
    for (const Case& c : cases) {
        // Tags any failure inside the loop with the case's name, so one failing case is identified
        // among the seven.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(volumesFromMounts(c.mounts), c.expected);
    }
}

TEST(VolumeList, EqualityCoversEveryField)
{
    const VolumeInfo base{"/mnt/a", QStringLiteral("a"), "/mnt/a", 10, 5, true, false, true, false};
    // Nine copies, each differing from base in one field, so operator== must compare every field.
    // The url copy shows that a trailing slash makes two urls unequal.
    std::vector<VolumeInfo> changed(9, base);
    changed[0].id = "/mnt/b";
    changed[1].name = QStringLiteral("b");
    changed[2].url = "/mnt/a/";
    changed[3].totalCapacity = 11;
    changed[4].availableCapacity = 4;
    changed[5].isInternal = false;
    changed[6].isRemovable = true;
    changed[7].isLocal = false;
    changed[8].isRoot = true;
    for (const VolumeInfo& other : changed)
        EXPECT_NE(other, base) << other;
}

// Covers the mountinfo line format: a device decoded from \011 to a tab, a mount path from \040 to
// a space and one from \134 to a backslash. It also covers optional fields such as "shared:20
// master:3" skipped up to the "-" separator, the fourth field taken as the subvolume, and a
// malformed line skipped.
TEST(MountTable, ParsesMountInfo)
{
    // Mount 44 has mount 43 as its parent and sits on the same path, so only the xfs entry on top
    // is expected for /mnt/over.
    const std::string text =
        "22 1 8:2 / / rw,relatime shared:1 - ext4 /dev/sda2 rw,errors=remount-ro\n"
        "40 22 8:17 / /media/ann/My\\040Disk rw,nosuid shared:20 master:3 - vfat /dev/sdb1 rw\n"
        "41 22 8:2 /home/ann/shared /srv/share rw - ext4 /dev/sda2 rw\n"
        "42 22 0:50 / /mnt/nfs rw - nfs4 server:/export\\011tab rw\n"
        "malformed line\n"
        "43 22 0:51 / /mnt/over rw - ext4 /dev/sdc1 rw\n"
        "44 43 0:52 / /mnt/over rw - xfs /dev/sdd1 rw\n"
        "45 22 0:53 / /mnt/back\\134slash rw - btrfs /dev/sde1 rw\n";
    const QList<MountEntry> entries = mounts::parseMountInfo(text);
    struct Expected
    {
        std::string mountPath, device, fsType, subvolume;
    };
    const std::vector<Expected> expected{
        {"/", "/dev/sda2", "ext4", "/"},
        {"/media/ann/My Disk", "/dev/sdb1", "vfat", "/"},
        {"/srv/share", "/dev/sda2", "ext4", "/home/ann/shared"},
        {"/mnt/nfs", "server:/export\ttab", "nfs4", "/"},
        {"/mnt/over", "/dev/sdd1", "xfs", "/"},
        {"/mnt/back\\slash", "/dev/sde1", "btrfs", "/"},
    };
    // Asserted rather than expected, so the loop below never indexes past the parsed list.
    ASSERT_EQ(size_t(entries.size()), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(entries[qsizetype(i)].mountPath, expected[i].mountPath);
        EXPECT_EQ(entries[qsizetype(i)].device, expected[i].device);
        EXPECT_EQ(entries[qsizetype(i)].fsType, expected[i].fsType);
        EXPECT_EQ(entries[qsizetype(i)].subvolume, expected[i].subvolume);
        // Parsing leaves sizes empty; they are filled in later by CapacityProbe.
        EXPECT_FALSE(entries[qsizetype(i)].total);
    }
}

// A sysfs tree in a temporary folder, laid out as the kernel lays out /sys/devices and
// /sys/class/block.
class RemovableDeviceTest : public ::testing::Test
{
  protected:
    // class/block must exist before disk() can place its symlinks there. The QTemporaryDir deletes
    // the whole tree when the fixture is destroyed.
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        m_root = m_folder.path().toStdString();
        fs::create_directories(classBlock());
    }
    std::string classBlock() const { return m_root + "/class/block"; }
    // A disk at devices/<bus>/<disk> with its partitions, linked from class/block.
    void disk(const std::string& bus, const std::string& name, const char* removable,
              std::vector<std::string> partitions = {}, const char* mmcType = nullptr)
    {
        const fs::path folder = fs::path(m_root) / "devices" / bus / "block" / name;
        fs::create_directories(folder);
        // The kernel's removable attribute is "0" or "1" followed by a newline, and the file is
        // written the same way.
        std::ofstream(folder / "removable") << removable << "\n";
        // Only MMC disks get device/type. The test shows that "SD" counts as removable and "MMC"
        // does not.
        if (mmcType) {
            fs::create_directories(folder / "device");
            std::ofstream(folder / "device" / "type") << mmcType << "\n";
        }
        // As in sysfs, class/block holds links to the real device folders, so the code under test
        // must follow the link to find the bus path.
        fs::create_directory_symlink(folder, fs::path(classBlock()) / name);
        for (const std::string& partition : partitions) {
            fs::create_directories(folder / partition);
            // A "partition" file marks a partition folder, nested inside its disk's folder as in
            // sysfs.
            std::ofstream(folder / partition / "partition") << "1\n";
            fs::create_directory_symlink(folder / partition, fs::path(classBlock()) / partition);
        }
    }
    // Builds a virtual disk whose slaves folder names the devices it sits on, as device-mapper
    // devices appear in sysfs.
    void mapper(const std::string& name, std::vector<std::string> lower)
    {
        disk("virtual", name, "0");
        fs::create_directories(fs::path(m_root) / "devices/virtual/block" / name / "slaves");
        for (const std::string& device : lower)
            fs::create_directories(fs::path(m_root) / "devices/virtual/block" / name / "slaves" /
                                   device);
    }

    // Owns the fake tree for the lifetime of one test.
    QTemporaryDir m_folder;
    std::string m_root;
};

TEST_F(RemovableDeviceTest, ReadsTheDiskBehindEachDevice)
{
    // sdb's removable attribute is "0", yet it is expected to be removable, so its USB bus path
    // decides the answer. sda on ATA is not removable, and sr0 is removable through its attribute.
    disk("pci0000:00/0000:00:14.0/usb2/2-1/2-1:1.0/host6/target6:0:0/6:0:0:0", "sdb", "0",
         {"sdb1"});
    disk("pci0000:00/0000:00:17.0/ata1/host0/target0:0:0/0:0:0:0", "sda", "0", {"sda1", "sda2"});
    disk("pci0000:00/0000:00:17.0/ata2/host1/target1:0:0/1:0:0:0", "sr0", "1");
    disk("pci0000:00/0000:00:1d.0/nvme/nvme0", "nvme0n1", "0", {"nvme0n1p1"});
    disk("platform/mmc0/mmc0:0001", "mmcblk0", "0", {"mmcblk0p1"}, "SD");
    disk("platform/mmc1/mmc1:0001", "mmcblk1", "0", {"mmcblk1p1"}, "MMC");
    mapper("dm-0", {"sdb1"});
    mapper("dm-1", {"nvme0n1p1"});
    mapper("dm-2", {"dm-0"});

    // Partitions follow their disk, mapper devices follow the devices beneath them (dm-2 through
    // dm-0 to sdb1), and a name absent from class/block is not removable.
    const std::pair<const char*, bool> cases[] = {
        {"sdb", true},  {"sdb1", true},       {"sda", false},      {"sda2", false},
        {"sr0", true},  {"nvme0n1p1", false}, {"mmcblk0p1", true}, {"mmcblk1p1", false},
        {"dm-0", true}, {"dm-1", false},      {"dm-2", true},      {"missing", false},
    };
    for (const auto& [device, removable] : cases)
        EXPECT_EQ(mounts::isRemovableBlockDevice(device, classBlock()), removable) << device;
}

// fill() stops waiting at its deadline and leaves a hung mount unfilled. While that query is still
// running, later calls skip the mount instead of waiting or starting a second query.
TEST(CapacityProbe, AHungMountIsSkippedAtTheDeadlineAndNotAskedAgainWhileHung)
{
    std::promise<void> release;
    // The shared future is copied into the stub so the test can release the blocked query later
    // through the promise.
    std::shared_future<void> released = release.get_future().share();
    // Shared and atomic because the stub keeps running on another thread after fill() has
    // returned.
    auto hungCalls = std::make_shared<std::atomic<int>>(0);
    const mounts::CapacityProbe probe(
        [released, hungCalls](const std::string& path) -> std::optional<mounts::Capacity> {
            if (path == "/mnt/hung") {
                ++*hungCalls;
                released.wait();
            }
            if (path == "/mnt/error")
                return std::nullopt;
            return mounts::Capacity{1000, 400};
        });
    // /mnt/a appears twice, and both copies must receive the answer. The /mnt/error query answers
    // with nothing, which leaves the size empty.
    QList<MountEntry> entries{mount("/mnt/a", "/dev/sda1", "ext4", std::nullopt),
                              mount("/mnt/hung", "server:/x", "nfs", std::nullopt),
                              mount("/mnt/error", "/dev/sdb1", "ext4", std::nullopt),
                              mount("/mnt/a", "/dev/sda1", "ext4", std::nullopt)};

    QElapsedTimer timer;
    timer.start();
    probe.fill(entries, std::chrono::milliseconds(300));
    // At least the 300 ms deadline, allowing 10 ms of timer slack, because the hung query never
    // returns, but well under a second.
    EXPECT_GE(timer.elapsed(), 290);
    EXPECT_LT(timer.elapsed(), 1000);
    EXPECT_EQ(entries[0].total, 1000);
    EXPECT_EQ(entries[0].available, 400);
    EXPECT_FALSE(entries[1].total);
    EXPECT_FALSE(entries[2].total);
    EXPECT_EQ(entries[3].total, 1000);

    // The hung query is still running: the next call does not wait for it or start another.
    QList<MountEntry> again{mount("/mnt/hung", "server:/x", "nfs", std::nullopt)};
    timer.restart();
    probe.fill(again, std::chrono::milliseconds(300));
    // Far below the 300 ms deadline, so this call did not wait on the still-running query.
    EXPECT_LT(timer.elapsed(), 200);
    EXPECT_FALSE(again[0].total);
    // Still one call, so no second query was started for the hung mount.
    EXPECT_EQ(hungCalls->load(), 1);

    // Once it returns, the mount is asked again and answers.
    release.set_value();
    // The released query finishes asynchronously, so this polls for up to about a second until a
    // later fill() asks again and gets an answer.
    for (int attempt = 0; attempt < 100 && !again[0].total; ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        probe.fill(again, std::chrono::milliseconds(300));
    }
    EXPECT_EQ(again[0].total, 1000);
    // Exactly one new query after the release.
    EXPECT_EQ(hungCalls->load(), 2);
}

TEST(CapacityProbe, FastMountsDoNotWaitForTheDeadline)
{
    // Uses the real statvfs query, so "/" yields a real size and a nonexistent path yields none.
    const mounts::CapacityProbe probe(&mounts::CapacityProbe::statvfsCapacity);
    QList<MountEntry> entries{mount("/", "", "", std::nullopt),
                              mount("/no/such/mount", "", "", std::nullopt)};
    QElapsedTimer timer;
    timer.start();
    // Both queries finish at once, so fill() returns long before the 5-second deadline.
    probe.fill(entries, std::chrono::milliseconds(5000));
    EXPECT_LT(timer.elapsed(), 1000);
    ASSERT_TRUE(entries[0].total);
    EXPECT_GT(*entries[0].total, 0);
    EXPECT_GE(*entries[0].available, 0);
    EXPECT_LE(*entries[0].available, *entries[0].total);
    EXPECT_FALSE(entries[1].total);
}

// Reads the real mount table of the machine running the test: the root must come first, ids must
// be unique, every volume must have a positive size, and nothing under /proc may appear.
TEST(VolumeList, ReadsThisSystemQuickly)
{
    QElapsedTimer timer;
    timer.start();
    const QList<VolumeInfo> volumes = mountedVolumes();
    EXPECT_LT(timer.elapsed(), 1500);
    ASSERT_FALSE(volumes.isEmpty());
    EXPECT_EQ(volumes[0].id, "/");
    EXPECT_TRUE(volumes[0].isRoot);
    std::set<std::string> ids;
    for (const VolumeInfo& volume : volumes) {
        EXPECT_TRUE(ids.insert(volume.id).second) << volume.id;
        EXPECT_GT(volume.totalCapacity, 0) << volume.id;
        EXPECT_FALSE(volume.id.starts_with("/proc")) << volume.id;
    }
}
