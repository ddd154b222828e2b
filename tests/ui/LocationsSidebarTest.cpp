/*
 * Drives the locations sidebar and its row model against a real ScanSession whose services are all
 * fakes set up by the fixture. Volumes come from a fixed two-entry table, the picker answers at
 * once, and each scan only records its location and gets a channel that is never fed, so every
 * open can be counted. Clicks, arrow keys and the context menu act on the list's rows, and the
 * tests check the resulting scans, the session's active location and the sidebar's highlight. The
 * free functions for volume symbols, capacity texts and date details are checked last, against
 * tables.
 */
#include "LocationsSidebar.h"

#include "FolderShortcuts.h"
#include "LocationsSidebarModel.h"
#include "ScanChannel.h"
#include "ScanSession.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <gtest/gtest.h>
#include <memory>

namespace quillmore {
namespace {

using Kind = LocationsSidebarModel::Kind;

// The mount path serves as both id and url, and only "/" is marked as the root volume; callers set
// the local, removable and internal flags themselves.
VolumeInfo makeVolume(const std::string& mount, const QString& name, qint64 total, qint64 available)
{
    VolumeInfo volume;
    volume.id = mount;
    volume.url = mount;
    volume.name = name;
    volume.totalCapacity = total;
    volume.availableCapacity = available;
    volume.isRoot = mount == "/";
    return volume;
}

class RecordingPicker : public FolderPicker
{
  public:
    // Records the start folder and calls done before returning, so a picked folder is scanned
    // within this call.
    void chooseFolder(const std::optional<std::string>& startFolder,
                      std::function<void(std::optional<std::string>)> done) override
    {
        starts.push_back(startFolder);
        done(answer);
    }
    std::optional<std::string> answer;
    std::vector<std::optional<std::string>> starts;
};

// A sidebar over a session whose scans never end on their own (so every choice is a new scan
// the test can count), with its settings in a temporary folder and a fixed volume table.
class LocationsSidebarTest : public ::testing::Test
{
  protected:
    // The locale is set first so sizes and dates read in US English, and the settings file lives
    // in the temporary folder so recents never carry over between tests.
    void SetUp() override
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        settings = std::make_unique<QSettings>(dir.filePath(QStringLiteral("settings.ini")),
                                               QSettings::IniFormat);
        ScanSessionServices services;
        // The lambda holds its own copy of the shared flag, so a test's store() is seen at the
        // next refreshFullDiskAccess.
        services.probeFullDiskAccess = [access = access] { return access->load(); };
        services.readVolumes = [] {
            return QList<VolumeInfo>{makeVolume("/", QStringLiteral("Computer"), 1000, 500),
                                     makeVolume("/mnt/usb", QStringLiteral("Stick"), 1000, 100)};
        };
        services.settings = settings.get();
        auto ownedPicker = std::make_unique<RecordingPicker>();
        // The raw pointer is taken before the move hands ownership to the session, and it stays
        // usable while the session lives.
        picker = ownedPicker.get();
        services.folderPicker = std::move(ownedPicker);
        // Nothing is ever pushed to these channels, so each scan stays running; the vector keeps
        // them alive and scanned lists every open in order.
        services.scan = [this](const std::string& location, const std::vector<FileNodePtr>&) {
            scanned.push_back(location);
            channels.push_back(std::make_shared<ScanChannel>());
            return ScanStream(channels.back());
        };
        session = std::make_unique<ScanSession>(std::move(services));
        sidebar = std::make_unique<LocationsSidebar>(session.get());
        // Shown and sized so the list has real row geometry for visualRect and mouse clicks.
        sidebar->resize(260, 900);
        sidebar->show();
        list = sidebar->findChild<QListView*>(QStringLiteral("locationsList"));
        ASSERT_NE(list, nullptr);
        model = qobject_cast<LocationsSidebarModel*>(list->model());
        ASSERT_NE(model, nullptr);
    }

    // The sidebar was built over the session pointer, so it goes first; the locale then returns to
    // C for later tests.
    void TearDown() override
    {
        sidebar.reset();
        session.reset();
        QLocale::setDefault(QLocale::c());
    }

    QStringList headers() const
    {
        QStringList titles;
        for (int i = 0; i < model->rowCount(); ++i)
            if (model->row(i).kind == Kind::Header)
                titles.append(model->row(i).title);
        return titles;
    }

    // An unknown identifier gives row -1, which is reported but still passed on, yielding an
    // invalid index.
    QModelIndex indexOf(const std::string& identifier) const
    {
        const int row = model->rowOf(identifier);
        EXPECT_GE(row, 0) << identifier;
        return model->index(row);
    }

    void click(const std::string& identifier)
    {
        const QModelIndex index = indexOf(identifier);
        // The folder shortcuts can push rows below the 900-pixel height, so the row is scrolled
        // into view before its rect is used.
        list->scrollTo(index);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
    }

    QTemporaryDir dir;
    std::unique_ptr<QSettings> settings;
    // Access starts denied, so the full-disk-access row begins visible.
    std::shared_ptr<std::atomic<bool>> access = std::make_shared<std::atomic<bool>>(false);
    RecordingPicker* picker = nullptr;
    std::vector<std::string> scanned;
    std::vector<std::shared_ptr<ScanChannel>> channels;
    std::unique_ptr<ScanSession> session;
    std::unique_ptr<LocationsSidebar> sidebar;
    QListView* list = nullptr;
    LocationsSidebarModel* model = nullptr;
};

TEST_F(LocationsSidebarTest, RecentSectionAppearsWithTheFirstRecordedScan)
{
    EXPECT_EQ(headers(), (QStringList{"Volumes", "Folders"}));
    // Two headers, two volumes and the shortcuts: row 0 is "Volumes", rows 1 and 2 the volumes,
    // row 3 "Folders", row 4 the first shortcut. No Recent header exists while there are no
    // recents.
    ASSERT_EQ(model->rowCount(), 2 + 2 + folderShortcuts().size());
    EXPECT_EQ(model->row(1).identifier, "volume:/");
    EXPECT_EQ(model->row(2).identifier, "volume:/mnt/usb");
    EXPECT_EQ(model->row(4).identifier, "folder:" + folderShortcuts().first().path);

    // The trailing slash is dropped from identifier and tooltip, the title is the last path
    // component, and 1,500,000 bytes reads "1.5 MB".
    session->recents()->record("/srv/photos/", 1'500'000, 12);
    EXPECT_EQ(headers(), (QStringList{"Volumes", "Folders", "Recent"}));
    const auto& recent = model->row(model->rowCount() - 1);
    EXPECT_EQ(recent.identifier, "recent:/srv/photos");
    EXPECT_EQ(recent.title, QStringLiteral("photos"));
    EXPECT_EQ(recent.detail, QStringLiteral("1.5 MB · now"));
    EXPECT_EQ(recent.toolTip, QStringLiteral("/srv/photos"));
    // Recording a scan changes the list, not the highlight.
    EXPECT_EQ(sidebar->selectedIdentifier(), std::nullopt);
}

// One open per choice, with the row's own identifier; choosing the highlighted row again, and the
// session echoing the choice back, open nothing more.
TEST_F(LocationsSidebarTest, ChoosingARowOpensItOnce)
{
    click("volume:/mnt/usb");
    EXPECT_EQ(scanned, (std::vector<std::string>{"/mnt/usb"}));
    EXPECT_EQ(session->activeLocationID(), "volume:/mnt/usb");
    EXPECT_EQ(sidebar->selectedIdentifier(), "volume:/mnt/usb");

    // The row is already highlighted, so this click starts no scan.
    click("volume:/mnt/usb");
    EXPECT_EQ(scanned.size(), 1u);

    const FolderShortcut& home = folderShortcuts().first();
    click("folder:" + home.path);
    EXPECT_EQ(scanned, (std::vector<std::string>{"/mnt/usb", home.path}));
    EXPECT_EQ(session->activeLocationID(), "folder:" + home.path);
}

// Arrows walk the rows and skip the section headers; each step is a choice.
TEST_F(LocationsSidebarTest, KeyboardMovesPastHeadersAndChooses)
{
    // Down from row 2 skips header row 3 to row 4. The three Ups go 4 to 2 (skipping the header),
    // 2 to 1, and then stop, since row 0 is a header; hence only two more scans, for "/mnt/usb"
    // and "/".
    click("volume:/mnt/usb");
    QTest::keyClick(list, Qt::Key_Down);
    const FolderShortcut& home = folderShortcuts().first();
    EXPECT_EQ(sidebar->selectedIdentifier(), "folder:" + home.path);
    EXPECT_EQ(scanned.back(), home.path);
    QTest::keyClick(list, Qt::Key_Up);
    QTest::keyClick(list, Qt::Key_Up);
    QTest::keyClick(list, Qt::Key_Up);
    EXPECT_EQ(sidebar->selectedIdentifier(), "volume:/");
    EXPECT_EQ(scanned, (std::vector<std::string>{"/mnt/usb", home.path, "/mnt/usb", "/"}));
}

TEST_F(LocationsSidebarTest, MirrorsTheActiveLocationWithoutOpening)
{
    click("volume:/");
    ASSERT_EQ(scanned.size(), 1u);

    // A scan started on the session moves the highlight but opens nothing through the sidebar; an
    // identifier with no row, such as "volume:/gone", clears it, as does closing the scan.
    session->startScan("/mnt/usb", std::string("volume:/mnt/usb"));
    EXPECT_EQ(sidebar->selectedIdentifier(), "volume:/mnt/usb");
    session->startScan("/elsewhere", std::string("volume:/gone"));
    EXPECT_EQ(sidebar->selectedIdentifier(), std::nullopt);
    session->startScan("/", std::string("volume:/"));
    session->closeScan();
    EXPECT_EQ(sidebar->selectedIdentifier(), std::nullopt);
    EXPECT_EQ(scanned, (std::vector<std::string>{"/", "/mnt/usb", "/elsewhere", "/"}));

    // After a mirrored clear the same row can be chosen again.
    click("volume:/");
    EXPECT_EQ(scanned.size(), 5u);
}

TEST_F(LocationsSidebarTest, RebuildingTheRowsKeepsTheHighlight)
{
    click("volume:/mnt/usb");
    QList<VolumeInfo> volumes = session->volumes();
    volumes[1].availableCapacity = 10;
    session->setVolumes(volumes);
    session->recents()->record("/srv/photos", 10, 1);
    EXPECT_EQ(sidebar->selectedIdentifier(), "volume:/mnt/usb");
    // Used fraction is 1 - available / total: 1 - 10 / 1000 = 0.99, so the rebuilt row reflects
    // the new volume table.
    EXPECT_DOUBLE_EQ(model->row(model->rowOf("volume:/mnt/usb")).fraction, 0.99);
    EXPECT_EQ(scanned.size(), 1u);
}

// A recent scan of a folder that is gone is listed and opened like any other; its menu removes it.
TEST_F(LocationsSidebarTest, RecentRowsOpenAndCanBeRemoved)
{
    session->recents()->record("/no/such/folder", 2000, 3);
    session->recents()->record("/srv/photos", 10, 1);
    click("recent:/no/such/folder");
    EXPECT_EQ(scanned, (std::vector<std::string>{"/no/such/folder"}));
    EXPECT_EQ(session->activeLocationID(), "recent:/no/such/folder");

    // Sends a mouse context-menu event at the row's centre and returns whatever QMenu the sidebar
    // then owns; the volume row yields none.
    const auto menuFor = [&](const std::string& identifier) -> QMenu* {
        const QPoint at = list->visualRect(indexOf(identifier)).center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, list->viewport()->mapToGlobal(at));
        QApplication::sendEvent(list->viewport(), &event);
        return sidebar->findChild<QMenu*>();
    };
    EXPECT_EQ(menuFor("volume:/"), nullptr);
    QMenu* menu = menuFor("recent:/no/such/folder");
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions().first()->text(), QStringLiteral("Remove from Recents"));
    menu->actions().first()->trigger();
    menu->close();
    // Flushing deferred deletions lets anything handed to deleteLater go before the checks below.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    ASSERT_EQ(session->recents()->locations().size(), 1);
    EXPECT_EQ(session->recents()->locations().first().path, "/srv/photos");
    EXPECT_EQ(model->rowOf("recent:/no/such/folder"), -1);
    // The Recent header stays because "/srv/photos" is still listed.
    EXPECT_EQ(headers(), (QStringList{"Volumes", "Folders", "Recent"}));
    EXPECT_EQ(scanned.size(), 1u);
}

TEST_F(LocationsSidebarTest, FullDiskAccessRowFollowsTheSession)
{
    QWidget* row = sidebar->findChild<QWidget*>(QStringLiteral("fullDiskAccessRow"));
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(row->isVisible());
    access->store(true);
    // Visibility follows the probe only when the session is asked to refresh it.
    session->refreshFullDiskAccess();
    EXPECT_FALSE(row->isVisible());
    access->store(false);
    session->refreshFullDiskAccess();
    EXPECT_TRUE(row->isVisible());
}

// "Scan Folder…" opens the panel with no starting folder; the folder scanned from it has no
// location identifier, so no row stays highlighted.
TEST_F(LocationsSidebarTest, ScanFolderButtonAsksForAFolder)
{
    click("volume:/");
    picker->answer = "/picked";
    auto* button = sidebar->findChild<QPushButton*>(QStringLiteral("scanFolderButton"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), QStringLiteral("Scan Folder…"));
    QTest::mouseClick(button, Qt::LeftButton);
    // Waits up to two seconds for the picker to be asked; the scan of "/picked" carries no
    // identifier, which clears the highlight left by the earlier click.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !picker->starts.empty(); }, 2000));
    EXPECT_EQ(picker->starts, (std::vector<std::optional<std::string>>{std::nullopt}));
    EXPECT_EQ(scanned, (std::vector<std::string>{"/", "/picked"}));
    EXPECT_EQ(sidebar->selectedIdentifier(), std::nullopt);
}

// The fraction is used over total and never goes below zero: 1 - 250/1000 = 0.75, 1 - 1/1000 =
// 0.999, and a zero total or more free than total gives 0. A non-local volume gets the connected
// symbol; a local one gets the internal-drive symbol only when internal and not removable, as the
// last row shows.
TEST(LocationsSidebarModel, VolumeSymbolsAndCapacityTexts)
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const struct
    {
        bool isLocal, isRemovable, isInternal;
        qint64 total, available;
        const char* symbol;
        const char* text;
        double fraction;
    } cases[] = {
        {true, false, true, 1'000'000'000'000, 250'000'000'000, "internaldrive.fill",
         "250 GB free of 1 TB", 0.75},
        {true, true, false, 64'000'000'000, 64'000'000'000, "externaldrive.fill",
         "64 GB free of 64 GB", 0},
        {false, true, true, 2000, 3000, "externaldrive.connected.to.line.below.fill",
         "3 KB free of 2 KB", 0},
        {true, false, false, 0, 0, "externaldrive.fill", "Zero KB free of Zero KB", 0},
        {true, true, true, 1000, 1, "externaldrive.fill", "1 byte free of 1 KB", 0.999},
    };
    for (const auto& c : cases) {
        VolumeInfo volume = makeVolume("/v", QStringLiteral("V"), c.total, c.available);
        volume.isLocal = c.isLocal;
        volume.isRemovable = c.isRemovable;
        volume.isInternal = c.isInternal;
        EXPECT_EQ(volumeSymbol(volume), c.symbol) << c.text;
        EXPECT_EQ(capacityText(volume), QString::fromUtf8(c.text));
        EXPECT_DOUBLE_EQ(capacityFraction(volume), c.fraction) << c.text;
    }
    QLocale::setDefault(QLocale::c());
}

// With both sizes zero the detail starts "Zero KB". The scan was 120 s before now, giving "2
// minutes ago"; refreshing an hour later makes it 3,720 s, which reads "1 hour ago" through
// DetailRole.
TEST(LocationsSidebarModel, RecentDatesMoveOn)
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const QDateTime now = QDateTime::currentDateTime();
    RecentLocation recent{"/srv", QStringLiteral("srv"), now.addSecs(-120), 0, 0};
    LocationsSidebarModel model;
    model.setContents({}, {}, {recent}, now);
    const int row = model.rowOf("recent:/srv");
    ASSERT_GE(row, 0);
    EXPECT_EQ(model.row(row).detail, QStringLiteral("Zero KB · 2 minutes ago"));
    model.refreshDates(now.addSecs(3600));
    EXPECT_EQ(model.index(row).data(LocationsSidebarModel::DetailRole).toString(),
              QStringLiteral("Zero KB · 1 hour ago"));
    QLocale::setDefault(QLocale::c());
}

} // namespace
} // namespace quillmore
