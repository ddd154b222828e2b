// The real window over a scan session whose desktop services the test controls (folder picker,
// revealer, clipboard, volumes, scans), with a small folder on disk to scan.
#pragma once

#include "ActivityIndicator.h"
#include "ChartStylePicker.h"
#include "ContentView.h"
#include "DetailPane.h"
#include "DiskScanner.h"
#include "MainWindow.h"
#include "ResultsView.h"
#include "ScanChannel.h"
#include "ScanSession.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <QToolBar>
#include <QToolButton>
#include <atomic>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace quillmore {

class RecordingRevealer : public FileRevealer
{
  public:
    void reveal(const std::vector<std::string>& paths) override { calls.push_back(paths); }
    std::vector<std::vector<std::string>> calls;
};

class RecordingClipboard : public Clipboard
{
  public:
    void setText(const QString& text) override { texts.push_back(text); }
    std::vector<QString> texts;
};

class ScriptedPicker : public FolderPicker
{
  public:
    void chooseFolder(const std::optional<std::string>&,
                      std::function<void(std::optional<std::string>)> done) override
    {
        ++calls;
        done(answer);
    }
    std::optional<std::string> answer;
    int calls = 0;
};

// Scans either read the disk or, while `hold` is set, wait on a channel the test feeds.
struct Scans
{
    std::atomic<bool> hold = false;
    std::mutex mutex;
    std::vector<std::string> locations;
    std::vector<std::shared_ptr<ScanChannel>> held;

    ScanStream start(const std::string& location)
    {
        std::lock_guard lock(mutex);
        locations.push_back(location);
        if (!hold)
            return DiskScanner::scan(location);
        held.push_back(std::make_shared<ScanChannel>());
        return ScanStream(held.back());
    }
};

// QTRY_ macros report to QtTest, not to GoogleTest; this waits the same way and says whether
// the condition came true.
template <typename Condition> inline bool eventually(Condition condition, int timeoutMs = 5000)
{
    return QTest::qWaitFor(condition, timeoutMs);
}

inline VolumeInfo volumeAt(const std::string& path, const QString& name)
{
    VolumeInfo info;
    info.id = path;
    info.url = path;
    info.name = name;
    info.totalCapacity = 1000;
    info.availableCapacity = 400;
    info.isRoot = path == "/";
    return info;
}

// A window over a session whose folder picker, revealer, volumes and scans the test controls,
// with a fixture folder: "Photos" (two files) and "Notes" (one file) and a loose file.
class WindowRig : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        ASSERT_TRUE(m_disk.isValid() && m_settingsDir.isValid());
        write("Photos/a.jpg", 40000);
        write("Photos/b.jpg", 30000);
        write("Notes/n.txt", 9000);
        write("loose.bin", 20000);
        makeWindow();
    }

    void TearDown() override
    {
        window.reset();
        session.reset();
        // Volume reads still running call back into this fixture.
        QThreadPool::globalInstance()->waitForDone();
    }

    void makeWindow(std::chrono::milliseconds noticeDuration = std::chrono::seconds(4))
    {
        window.reset();
        session.reset();
        settings =
            std::make_unique<QSettings>(m_settingsDir.filePath("s.ini"), QSettings::IniFormat);
        ScanSessionServices services;
        services.settings = settings.get();
        services.probeFullDiskAccess = [] { return true; };
        services.readVolumes = [this] {
            const std::lock_guard lock(m_volumesMutex);
            ++volumeReads;
            return m_volumes;
        };
        // Only the reads a test asks for: no delayed re-read lands in the middle of a test.
        services.volumeRefreshDelay = std::chrono::hours(1);
        auto ownedPicker = std::make_unique<ScriptedPicker>();
        auto ownedRevealer = std::make_unique<RecordingRevealer>();
        auto ownedClipboard = std::make_unique<RecordingClipboard>();
        picker = ownedPicker.get();
        revealer = ownedRevealer.get();
        clipboard = ownedClipboard.get();
        services.folderPicker = std::move(ownedPicker);
        services.revealer = std::move(ownedRevealer);
        services.clipboard = std::move(ownedClipboard);
        services.scan = [scans = scans](const std::string& location,
                                        const std::vector<FileNodePtr>&) {
            return scans->start(location);
        };
        services.noticeDuration = noticeDuration;
        session = std::make_unique<ScanSession>(std::move(services));
        window = std::make_unique<MainWindow>(session.get());
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    void write(const std::string& relative, qint64 bytes)
    {
        const QString path = m_disk.filePath(QString::fromStdString(relative));
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(bytes, 'x'));
    }

    std::string folder(const QString& relative = {}) const
    {
        return QFile::encodeName(relative.isEmpty() ? m_disk.path() : m_disk.filePath(relative))
            .toStdString();
    }

    bool scanFixture(const QString& relative = {})
    {
        session->startScan(folder(relative));
        return QTest::qWaitFor([&] { return !session->phase().isScanning(); }, 20000) &&
               session->phase().isFinished();
    }

    FileNodePtr child(const std::string& name) const
    {
        for (const FileNodePtr& node : session->path().back()->children())
            if (node->name() == name)
                return node;
        return nullptr;
    }

    DetailPane* detail() const { return window->contentView()->detailPane(); }
    ResultsView* results() const { return detail()->resultsView(); }

    // The texts of the toolbar entries a user can see, in order (spacers and the spinner
    // as "|" and "spinner").
    QStringList visibleToolBar() const
    {
        QStringList entries;
        if (!window->toolBar()->isVisible())
            return entries;
        for (QAction* action : window->toolBarEntries()) {
            if (!action->isVisible())
                continue;
            QWidget* widget = window->toolBar()->widgetForAction(action);
            if (auto* button = qobject_cast<QToolButton*>(widget))
                entries << button->text();
            else if (qobject_cast<ChartStylePicker*>(widget))
                entries << "Chart Style";
            else if (widget == window->refreshIndicator())
                entries << "spinner";
            else
                entries << "|";
        }
        return entries;
    }

    QStringList finishedToolBar(bool spinner = false) const
    {
        QStringList entries{"Enclosing Folder",       "|", "Chart Style", "|",
                            "Reveal in File Manager", "|"};
        if (spinner)
            entries << "spinner";
        entries << "Rescan";
        return entries;
    }

    QTemporaryDir m_disk;
    QTemporaryDir m_settingsDir;
    std::mutex m_volumesMutex;
    QList<VolumeInfo> m_volumes{volumeAt("/", "Computer")};
    std::unique_ptr<QSettings> settings;
    std::shared_ptr<Scans> scans = std::make_shared<Scans>();
    ScriptedPicker* picker = nullptr;
    RecordingRevealer* revealer = nullptr;
    RecordingClipboard* clipboard = nullptr;
    // What the session's volume reads return (they run on worker threads).
    void setVolumes(QList<VolumeInfo> volumes)
    {
        const std::lock_guard lock(m_volumesMutex);
        m_volumes = std::move(volumes);
    }
    std::atomic<int> volumeReads = 0;
    std::unique_ptr<ScanSession> session;
    std::unique_ptr<MainWindow> window;
};

} // namespace quillmore
