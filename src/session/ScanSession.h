// The one observable state of the application and its controller.
//
// The session knows what is scanned and how far the scan got, holds the finished tree and the
// navigation inside it, keeps the trees of earlier scans for reuse, rescans single folders and
// grafts them in, shows short notices, and ties the window to the recent locations, the volume
// list and the Full Disk Access flag. Views read its properties and call its operations; they
// never change a tree themselves.
//
// Everything here runs on the main thread. The scanner's events arrive through queued calls;
// every asynchronous step holds the session weakly and first compares `scanGeneration` with the
// value it started with, so that results of superseded scans are dropped.
//
// Every property announces a change only when the new value differs from the old one (nodes by
// FileNode equality, lists and sets element by element), except `phase`, which announces every
// assignment. Paths and identifiers are the file system's bytes (std::string), never QString.
#pragma once

#include "ChartStyle.h"
#include "Clipboard.h"
#include "DiskScanner.h"
#include "FileNode.h"
#include "FileRevealer.h"
#include "FolderPicker.h"
#include "MainThreadRelay.h"
#include "RecentLocationsStore.h"
#include "ScanPhase.h"
#include "VolumeList.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

class QSettings;

namespace quillmore {

class ScanPump;

// What the session is given instead of reaching for the desktop itself, so that tests run
// headless, with their own settings file and volume table.
struct ScanSessionServices
{
    // Defaults: probeFullDiskAccess and mountedVolumes. `readVolumes` also runs on a worker
    // thread, so it must be safe to call from any thread.
    std::function<bool()> probeFullDiskAccess;
    std::function<QList<VolumeInfo>()> readVolumes;
    // Where the recent locations are kept; null for the application's own settings.
    QSettings* settings = nullptr;
    // Null: chooseFolder reports that nothing was chosen (the window supplies the dialog).
    std::unique_ptr<FolderPicker> folderPicker;
    // Null: the desktop's file manager and clipboard.
    std::unique_ptr<FileRevealer> revealer;
    std::unique_ptr<Clipboard> clipboard;
    // Starts a scan; default: DiskScanner::scan with `scanOptions`. Tests and benchmarks feed
    // the session events of their own through it.
    std::function<ScanStream(const std::string& location, const std::vector<FileNodePtr>& earlier)>
        scan;
    ScanOptions scanOptions;
    std::chrono::milliseconds noticeDuration{4000};
    std::chrono::milliseconds volumeRefreshDelay{2000};
};

class ScanSession : public QObject
{
    Q_OBJECT
    Q_PROPERTY(quillmore::ScanPhase phase READ phase NOTIFY phaseChanged)
    Q_PROPERTY(OptionalString rootURL READ rootURL NOTIFY rootURLChanged)
    Q_PROPERTY(NodeList path READ path NOTIFY pathChanged)
    Q_PROPERTY(OptionalString activeLocationID READ activeLocationID NOTIFY activeLocationIDChanged)
    Q_PROPERTY(OptionalString refreshingID READ refreshingID NOTIFY refreshingIDChanged)
    Q_PROPERTY(Selection selection READ selection WRITE setSelection NOTIFY selectionChanged)
    Q_PROPERTY(quillmore::FileNodePtr hovered READ hovered WRITE setHovered NOTIFY hoveredChanged)
    Q_PROPERTY(quillmore::ChartStyle chartStyle READ chartStyle WRITE setChartStyle NOTIFY
                   chartStyleChanged)
    Q_PROPERTY(OptionalText errorMessage READ errorMessage WRITE setErrorMessage NOTIFY
                   errorMessageChanged)
    Q_PROPERTY(OptionalText notice READ notice NOTIFY noticeChanged)
    Q_PROPERTY(bool hasFullDiskAccess READ hasFullDiskAccess NOTIFY hasFullDiskAccessChanged)
    Q_PROPERTY(
        QList<quillmore::VolumeInfo> volumes READ volumes WRITE setVolumes NOTIFY volumesChanged)
    Q_PROPERTY(quillmore::RecentLocationsStore* recents READ recents CONSTANT)
    Q_PROPERTY(QString folderName READ folderName NOTIFY folderNameChanged)

  public:
    using Phase = ScanPhase;
    using OptionalString = std::optional<std::string>;
    using OptionalText = std::optional<QString>;
    using NodeList = std::vector<FileNodePtr>;
    using Selection = std::set<std::string>;
    using KnownTrees = std::map<std::string, FileNodePtr>;

    explicit ScanSession(ScanSessionServices services = {}, QObject* parent = nullptr);
    ~ScanSession() override;

    // --- Observable state -----------------------------------------------------------------
    const Phase& phase() const noexcept { return m_phase; }
    // The location of the current or last scan, as it was given.
    const OptionalString& rootURL() const noexcept { return m_rootURL; }
    // Navigation stack: the root first, the folder shown last; empty unless finished.
    const NodeList& path() const noexcept { return m_path; }
    const OptionalString& activeLocationID() const noexcept { return m_activeLocationID; }
    // The id of the folder being rescanned, while a folder rescan runs.
    const OptionalString& refreshingID() const noexcept { return m_refreshingID; }
    const Selection& selection() const noexcept { return m_selection; }
    // Null when nothing is under the pointer.
    const FileNodePtr& hovered() const noexcept { return m_hovered; }
    ChartStyle chartStyle() const noexcept { return m_chartStyle; }
    // The trash workflow adds its members here: pendingTrash, isConfirmingTrash, appRemoval.
    const OptionalText& errorMessage() const noexcept { return m_errorMessage; }
    const OptionalText& notice() const noexcept { return m_notice; }
    bool hasFullDiskAccess() const noexcept { return m_hasFullDiskAccess; }
    const QList<VolumeInfo>& volumes() const noexcept { return m_volumes; }
    RecentLocationsStore* recents() const noexcept { return m_recents; }
    // The trash workflow adds the Trash monitor here, made after `recents`.

    // Written directly by the views.
    void setSelection(Selection selection);
    void setHovered(FileNodePtr node);
    void setChartStyle(ChartStyle style);
    // Set to absent when the alert is dismissed.
    void setErrorMessage(OptionalText message);
    void setVolumes(QList<VolumeInfo> volumes);

    // --- Derived values -------------------------------------------------------------------
    // The finished root's name, else the display name of the location, else empty.
    QString folderName() const;
    // The selected nodes that exist in the finished tree, largest first; empty unless finished.
    NodeList selectedNodes() const;

    // --- Not observed ---------------------------------------------------------------------
    // Scans started or closed; a result is stale when this moved on.
    quint64 scanGeneration() const noexcept { return m_scanGeneration; }
    // Trees of earlier scans by their root's id; none lies inside another.
    const KnownTrees& knownTrees() const noexcept { return m_knownTrees; }
    bool isScanRunning() const noexcept { return !m_scanTask.isNull(); }

    // --- Scans ----------------------------------------------------------------------------
    // Shows the open panel; `done` learns whether a scan was started (never, after the
    // session is gone).
    void chooseFolder(const OptionalString& startFolder = std::nullopt,
                      const OptionalString& locationID = std::nullopt,
                      std::function<void(bool)> done = {});
    // Navigates inside the tree shown when the location is a folder of it; else scans it.
    void openLocation(const std::string& location, const OptionalString& locationID = std::nullopt);
    void startScan(const std::string& location, const OptionalString& locationID = std::nullopt);
    void rescan();
    void closeScan();
    // Rescans one folder of the shown tree and grafts the result in.
    void refreshFolder(const FileNodePtr& folder);
    void showNotice(const QString& message);
    // Replaces the shown tree by a new version of it, keeping navigation and selection where
    // they still exist.
    void applyTree(const FileNodePtr& root);
    void rememberTree(const FileNodePtr& tree);

    // --- Navigation and selection ---------------------------------------------------------
    void zoomIn(const FileNodePtr& node);
    void zoomOut();
    void navigateToBreadcrumb(qsizetype index);
    void reveal(const NodeList& nodes);
    void copyPaths(const NodeList& nodes);

    // --- Status and locations -------------------------------------------------------------
    void refreshFullDiskAccess();
    // Reads the volumes again now, off the main thread; of reads that overlap, the newest wins.
    void refreshVolumes();
    // Reads the volumes again after a delay; each call reads once more.
    void refreshVolumesLater();
    void recordFinishedScan(const std::string& location, const FileNodePtr& root);

  signals:
    void phaseChanged();
    void rootURLChanged();
    void pathChanged();
    void activeLocationIDChanged();
    void refreshingIDChanged();
    void selectionChanged();
    void hoveredChanged();
    void chartStyleChanged();
    void errorMessageChanged();
    void noticeChanged();
    void hasFullDiskAccessChanged();
    void volumesChanged();
    void folderNameChanged();

  private:
    template <typename T> bool assign(T& property, T value, void (ScanSession::*changed)());
    void setPhase(Phase phase);
    void setRootURL(OptionalString url);
    void setPath(NodeList path);
    void setActiveLocationID(OptionalString id);
    void setRefreshingID(OptionalString id);
    void setNotice(OptionalText notice);
    void setHasFullDiskAccess(bool value);
    void updateFolderName();

    void applyVolumes(QList<VolumeInfo> volumes);
    // False when the event belongs to a superseded scan.
    bool handleScanEvent(quint64 generation, const std::string& location, const NodeList& reuseList,
                         ScanEvent&& event);
    void handleScanEnd(quint64 generation, const std::optional<ScanError>& error,
                       const std::string& location);
    void showReuseNotice(const FileNodePtr& root, const NodeList& reuseList);

    // Observable fields, in the order they are made.
    Phase m_phase;
    OptionalString m_rootURL;
    NodeList m_path;
    OptionalString m_activeLocationID;
    OptionalString m_refreshingID;
    Selection m_selection;
    FileNodePtr m_hovered;
    ChartStyle m_chartStyle = ChartStyle::Rings;
    OptionalText m_errorMessage;
    OptionalText m_notice;
    bool m_hasFullDiskAccess = false;
    QList<VolumeInfo> m_volumes;
    RecentLocationsStore* m_recents = nullptr;

    QPointer<ScanPump> m_scanTask;
    quint64 m_scanGeneration = 0;
    KnownTrees m_knownTrees;

    QString m_folderName;
    ScanSessionServices m_services;
    std::shared_ptr<MainThreadRelay> m_relay;
    // Background volume reads finish in any order; only one newer than the last applied
    // (or than a direct write) may replace the list.
    quint64 m_volumeReadsStarted = 0;
    quint64 m_volumeReadApplied = 0;
};

} // namespace quillmore
