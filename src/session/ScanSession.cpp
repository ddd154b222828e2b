/*
 * Implements the session's state machine on the main thread: the setters store each property and
 * announce it only on a real change, while `setPhase`, `setPath` and `setHovered` also refresh
 * stored values or derived names. A scan runs through a ScanPump whose handlers check
 * `m_scanGeneration` before touching state, so starting or closing a scan silences every older
 * pump. Finished trees go into `m_knownTrees` for reuse by later scans, and folder rescans are
 * grafted into the shown tree through `applyTree`. Volume reads run on pool threads and come back
 * through `m_relay`, ordered by request numbers.
 */
#include "ScanSession.h"

#include "DBusFileRevealer.h"
#include "FileErrors.h"
#include "FullDiskAccess.h"
#include "ScanPump.h"
#include "SystemClipboard.h"

#include <QFile>
#include <QThreadPool>
#include <QTimer>
#include <algorithm>
#include <utility>

namespace quillmore {

namespace {

// Dropping the last reference to a tree of a million nodes takes tens of milliseconds, long
// enough for the window to miss its frames; a replaced tree goes on a pool thread instead (the
// reference counts are atomic and the nodes are never changed, so any thread may free them).
void releaseInBackground(ScanSession::NodeList trees)
{
    // An empty list needs no pool task.
    if (trees.empty())
        return;
    // The lambda is mutable so that `clear` can run on its own copy; the nodes are freed on the
    // pool thread if no other holder remains.
    QThreadPool::globalInstance()->start([trees = std::move(trees)]() mutable { trees.clear(); });
}

// Node lists compare element by element with FileNode equality, not identity.
bool sameNodes(const ScanSession::NodeList& a, const ScanSession::NodeList& b)
{
    // The four-iterator form also compares lengths, so lists of different sizes are never equal;
    // two nulls count as equal, a null and a node do not.
    return std::equal(
        a.begin(), a.end(), b.begin(), b.end(),
        [](const FileNodePtr& x, const FileNodePtr& y) { return x == y || (x && y && *x == *y); });
}

// Same pointer, or two non-null nodes that compare equal by value.
bool sameNode(const FileNodePtr& a, const FileNodePtr& b)
{
    return a == b || (a && b && *a == *b);
}

// Decodes the file system bytes with Qt's file name codec and wraps them in curly quotation marks
// for notices.
QString quoted(std::string_view name)
{
    return QStringLiteral("\u201C") +
           QFile::decodeName(QByteArray(name.data(), qsizetype(name.size()))) +
           QStringLiteral("\u201D");
}

// The path carried by the error wins; the scan location stands in when the error has none.
QString describe(const ScanError& error, const std::string& location)
{
    const std::string& path = error.path.empty() ? location : error.path;
    return QString::fromStdString(platform::describeFileError(error.code, path, true));
}

} // namespace

// Missing services get their defaults before any of them is called, so the probes below always
// have a callable.
ScanSession::ScanSession(ScanSessionServices services, QObject* parent)
    : QObject(parent), m_services(std::move(services)), m_relay(MainThreadRelay::make(this))
{
    if (!m_services.probeFullDiskAccess)
        m_services.probeFullDiskAccess = [] { return quillmore::probeFullDiskAccess(); };
    if (!m_services.readVolumes)
        m_services.readVolumes = [] { return quillmore::mountedVolumes(); };
    if (!m_services.revealer)
        m_services.revealer = std::make_unique<DBusFileRevealer>();
    if (!m_services.clipboard)
        m_services.clipboard = std::make_unique<SystemClipboard>();
    // The options are captured by copy here, so changing `m_services.scanOptions` later does not
    // change this default scanner.
    if (!m_services.scan)
        m_services.scan = [options =
                               m_services.scanOptions](const std::string& location,
                                                       const std::vector<FileNodePtr>& earlier) {
            return DiskScanner::scan(location, earlier, options);
        };

    // The fields before these keep their initial values from the declarations, in order.
    m_hasFullDiskAccess = m_services.probeFullDiskAccess();
    // mountedVolumes answers in bounded time even with a hung network mount, so the first
    // list is read here as the window is built; later reads run on a worker thread.
    m_volumes = m_services.readVolumes();
    // Parented to the session, so Qt deletes the store with it.
    m_recents = new RecentLocationsStore(m_services.settings, this);
}

ScanSession::~ScanSession()
{
    // Pool tasks of `refreshVolumes` hold the relay and may outlive the session; detaching it
    // keeps their posted results from reaching this object.
    m_relay->detach();
}

// --- Property writes ---------------------------------------------------------------------------

// Stores `value` and announces it, unless it equals what the property holds.
template <typename T> bool ScanSession::assign(T& property, T value, void (ScanSession::*changed)())
{
    // T needs `operator==`; the returned flag lets callers run follow-up work only on a real
    // change, as `setRootURL` does.
    if (value == property)
        return false;
    property = std::move(value);
    emit(this->*changed)();
    return true;
}

void ScanSession::setPhase(Phase phase)
{
    // The root is compared by pointer, not value: a progress record keeps the kind Scanning and
    // the null root, so the folder name is not recomputed for each one.
    const bool kindOrRootChanged = phase.kind() != m_phase.kind() || phase.root() != m_phase.root();
    m_phase = std::move(phase);
    emit phaseChanged();
    if (kindOrRootChanged)
        updateFolderName();
}

void ScanSession::setRootURL(OptionalString url)
{
    if (assign(m_rootURL, std::move(url), &ScanSession::rootURLChanged))
        updateFolderName();
}

// Paths compare by node value, so a new tree with equal nodes replaces the stored pointers
// silently.
void ScanSession::setPath(NodeList path)
{
    const bool changed = !sameNodes(path, m_path);
    // Stored even when equal: the new nodes belong to the tree now shown.
    m_path = std::move(path);
    if (changed)
        emit pathChanged();
}

void ScanSession::setActiveLocationID(OptionalString id)
{
    assign(m_activeLocationID, std::move(id), &ScanSession::activeLocationIDChanged);
}

void ScanSession::setRefreshingID(OptionalString id)
{
    assign(m_refreshingID, std::move(id), &ScanSession::refreshingIDChanged);
}

void ScanSession::setSelection(Selection selection)
{
    assign(m_selection, std::move(selection), &ScanSession::selectionChanged);
}

void ScanSession::setHovered(FileNodePtr node)
{
    // Like `setPath`, the new pointer is kept even when it is equal by value.
    const bool changed = !sameNode(node, m_hovered);
    m_hovered = std::move(node);
    if (changed)
        emit hoveredChanged();
}

void ScanSession::setChartStyle(ChartStyle style)
{
    assign(m_chartStyle, style, &ScanSession::chartStyleChanged);
}

void ScanSession::setErrorMessage(OptionalText message)
{
    assign(m_errorMessage, std::move(message), &ScanSession::errorMessageChanged);
}

void ScanSession::setNotice(OptionalText notice)
{
    assign(m_notice, std::move(notice), &ScanSession::noticeChanged);
}

void ScanSession::setHasFullDiskAccess(bool value)
{
    assign(m_hasFullDiskAccess, value, &ScanSession::hasFullDiskAccessChanged);
}

// Example: reads 1 and 2 are running, so `m_volumeReadsStarted` is 2; this sets
// `m_volumeReadApplied` to 2, and both results are dropped when they arrive.
void ScanSession::setVolumes(QList<VolumeInfo> volumes)
{
    // A direct write is newer than every background read still under way.
    m_volumeReadApplied = m_volumeReadsStarted;
    applyVolumes(std::move(volumes));
}

void ScanSession::applyVolumes(QList<VolumeInfo> volumes)
{
    assign(m_volumes, std::move(volumes), &ScanSession::volumesChanged);
}

void ScanSession::updateFolderName()
{
    // A finished root's name takes precedence over the location; with neither, the name becomes
    // empty.
    QString name;
    if (m_phase.isFinished())
        name = QFile::decodeName(QByteArray::fromStdString(std::string(m_phase.root()->name())));
    else if (m_rootURL)
        name = QFile::decodeName(QByteArray::fromStdString(displayName(*m_rootURL)));
    assign(m_folderName, std::move(name), &ScanSession::folderNameChanged);
}

// --- Derived values ----------------------------------------------------------------------------

QString ScanSession::folderName() const
{
    return m_folderName;
}

ScanSession::NodeList ScanSession::selectedNodes() const
{
    // The root is matched directly because `pathTo` leaves the start node out of its chain; ids
    // that no longer resolve are dropped.
    if (!m_phase.isFinished())
        return {};
    const FileNodePtr& root = m_phase.root();
    NodeList nodes;
    nodes.reserve(m_selection.size());
    for (const std::string& id : m_selection) {
        if (root->hasID(id)) {
            nodes.push_back(root);
        } else if (auto chain = pathTo(root, id); chain && !chain->empty()) {
            nodes.push_back(std::move(chain->back()));
        }
    }
    // The sort is stable, so nodes of equal size keep the ascending id order of the set.
    std::stable_sort(nodes.begin(), nodes.end(), [](const FileNodePtr& a, const FileNodePtr& b) {
        return a->size() > b->size();
    });
    return nodes;
}

// --- Scans -------------------------------------------------------------------------------------

void ScanSession::chooseFolder(const OptionalString& startFolder, const OptionalString& locationID,
                               std::function<void(bool)> done)
{
    // Without a picker, `done` is told false at once, before this returns.
    if (!m_services.folderPicker) {
        if (done)
            done(false);
        return;
    }
    // If the session dies before the picker answers, nothing runs and `done` is never called.
    QPointer<ScanSession> self(this);
    m_services.folderPicker->chooseFolder(
        startFolder, [self, locationID, done = std::move(done)](std::optional<std::string> folder) {
            if (!self)
                return;
            const bool started = folder.has_value();
            if (started)
                self->startScan(*folder, locationID);
            if (done)
                done(started);
        });
}

// An empty chain means the location is the shown root itself. Example: root /a, location /a/b/c
// with b and c folders gives a chain [b, c] and the path [root, b, c]; a chain ending at a file
// falls through to a new scan.
void ScanSession::openLocation(const std::string& location, const OptionalString& locationID)
{
    // 1.
    const std::string identifier = normalizedPath(location);
    // 2.
    if (m_phase.isFinished()) {
        const FileNodePtr root = m_phase.root();
        if (auto chain = pathTo(root, identifier);
            chain && (chain->empty() || chain->back()->isDirectory())) {
            NodeList path{root};
            path.insert(path.end(), chain->begin(), chain->end());
            setPath(std::move(path));
            setSelection({});
            setHovered(nullptr);
            setActiveLocationID(locationID);
            return;
        }
    }
    // 3.
    startScan(location, locationID);
}

void ScanSession::startScan(const std::string& location, const OptionalString& locationID)
{
    // 1.
    if (m_scanTask)
        m_scanTask->cancel();
    // The cancelled pump deletes itself later; clearing the pointer now makes `isScanRunning`
    // false at once.
    m_scanTask = nullptr;
    // 2.
    const quint64 generation = ++m_scanGeneration;
    // 3. The tree just shown becomes available for reuse by this scan.
    if (m_phase.isFinished())
        rememberTree(m_phase.root());
    // 4. Trees that enclose the new location are never used.
    const std::string rootPath = normalizedPath(location);
    // Example: known trees /a/b and /c, new location /a: only /a/b is offered. A tree with exactly
    // the new location's id is never offered, so a rescan starts fresh.
    NodeList reuseList;
    for (const auto& [id, tree] : m_knownTrees)
        if (id != rootPath && liesInside(id, rootPath))
            reuseList.push_back(tree);
    // 5.
    setRootURL(location);
    setActiveLocationID(locationID);
    setSelection({});
    setHovered(nullptr);
    setPath({});
    setRefreshingID(std::nullopt);
    setPhase(Phase::scanning({0, 0, location}));
    // 6.
    QPointer<ScanSession> self(this);
    // The pump is parented to the session; `reuseList` is copied into the event handler so the
    // offered trees stay alive for the identity check in `showReuseNotice`, even after
    // `rememberTree` drops them.
    m_scanTask = new ScanPump(
        m_services.scan(location, reuseList),
        [self, generation, location, reuseList](ScanEvent&& event) {
            // Answering false after the session is gone makes the pump cancel itself.
            return self && self->handleScanEvent(generation, location, reuseList, std::move(event));
        },
        [self, generation, location](std::optional<ScanError> error) {
            if (self)
                self->handleScanEnd(generation, error, location);
        },
        this);
}

bool ScanSession::handleScanEvent(quint64 generation, const std::string& location,
                                  const NodeList& reuseList, ScanEvent&& event)
{
    // 1. A superseded job stops consuming at once; dropping its stream cancels the scan.
    if (generation != m_scanGeneration)
        return false;
    switch (event.kind) {
    case ScanEvent::Kind::Progress:
        // 2. The scanner already limits progress to one event per 100 ms.
        setPhase(Phase::scanning(std::move(event.progress)));
        break;
    case ScanEvent::Kind::Finished: {
        // 3.
        const FileNodePtr root = event.root;
        // The path restarts at the new root; `rememberTree` then drops known trees inside it,
        // which `reuseList` still holds.
        setPhase(Phase::finished(root));
        setPath({root});
        rememberTree(root);
        recordFinishedScan(location, root);
        showReuseNotice(root, reuseList);
        break;
    }
    }
    return true;
}

void ScanSession::handleScanEnd(quint64 generation, const std::optional<ScanError>& error,
                                const std::string& location)
{
    // 4. A stale failure changes nothing.
    if (!error || generation != m_scanGeneration)
        return;
    // A normal end needs nothing here, since the Finished event already set the phase; a cancelled
    // scan returns to idle instead of reporting a failure.
    if (error->isCancelled()) {
        setPhase(Phase::idle());
        setActiveLocationID(std::nullopt);
    } else {
        setPhase(Phase::failed(describe(*error, location)));
    }
}

void ScanSession::showReuseNotice(const FileNodePtr& root, const NodeList& reuseList)
{
    // Only trees that the scanner took whole, as the very same objects, count as reused.
    std::vector<std::string_view> names;
    // Names follow `reuseList` order, which is the map's id order.
    for (const FileNodePtr& tree : reuseList) {
        auto chain = pathTo(root, tree->id());
        if (chain && !chain->empty() && chain->back() == tree)
            names.push_back(tree->name());
    }
    if (names.empty())
        return;
    QStringList shown;
    // Example: five reused trees show three quoted names followed by " and 2 more"; four show
    // three and " and 1 more"; three or fewer show all.
    for (size_t i = 0; i < names.size() && i < 3; ++i)
        shown << quoted(names[i]);
    QString message =
        QStringLiteral("Reused your earlier scans of ") + shown.join(QStringLiteral(", "));
    if (names.size() >= 4)
        message +=
            QStringLiteral(" and ") + QString::number(names.size() - 3) + QStringLiteral(" more");
    showNotice(message);
}

void ScanSession::rescan()
{
    // Does nothing until a location has been scanned; the active location id carries over.
    if (m_rootURL)
        startScan(std::string(*m_rootURL), m_activeLocationID);
}

void ScanSession::closeScan()
{
    if (m_scanTask)
        m_scanTask->cancel();
    m_scanTask = nullptr;
    // Bumping the generation silences late handlers of every pump, including folder rescans, which
    // then skip their graft.
    ++m_scanGeneration;
    setPhase(Phase::idle());
    setPath({});
    setRootURL(std::nullopt);
    setActiveLocationID(std::nullopt);
    setSelection({});
    setHovered(nullptr);
    setRefreshingID(std::nullopt);
}

void ScanSession::refreshFolder(const FileNodePtr& folder)
{
    // 1.
    if (!m_phase.isFinished() || !folder || !folder->isDirectory())
        return;
    const FileNodePtr root = m_phase.root();
    // 2.
    const std::string id = folder->id();
    // Refreshing the root itself is a full rescan.
    if (root->hasID(id)) {
        rescan();
        return;
    }
    // 3.
    if (m_refreshingID)
        return;
    // 4.
    if (!contains(*root, *folder))
        return;
    // 5. The generation is captured, not incremented: a folder rescan supersedes nothing.
    setRefreshingID(id);
    // The pump is not stored: it deletes itself after its end handler, and `last` is the shared
    // slot the two handlers pass the result through.
    const quint64 generation = m_scanGeneration;
    QPointer<ScanSession> self(this);
    auto last = std::make_shared<FileNodePtr>();
    // 6.
    new ScanPump(
        m_services.scan(id, {}),
        [last](ScanEvent&& event) {
            // Progress events are ignored; only the finished subtree matters.
            if (event.kind == ScanEvent::Kind::Finished)
                *last = std::move(event.root);
            return true;
        },
        [self, generation, last, id](std::optional<ScanError> error) {
            if (!self)
                return;
            if (!error) {
                // 7.
                if (self->m_scanGeneration == generation && *last && self->m_phase.isFinished()) {
                    const FileNodePtr current = self->m_phase.root();
                    self->applyTree(replacingSubtree(current, *last));
                    self->showNotice(QStringLiteral("Updated ") + quoted((*last)->name()));
                }
            } else {
                // 8. Shown whatever the generation.
                self->setErrorMessage(describe(*error, id));
            }
            // Cleared on every path, so the next folder rescan may start.
            self->setRefreshingID(std::nullopt);
        },
        this);
}

void ScanSession::showNotice(const QString& message)
{
    // 1.
    setNotice(message);
    // 2. Every notice has its own timer; an older one finds a newer text and leaves it.
    QPointer<ScanSession> self(this);
    // With the session as context object, the timer is dropped if the session is destroyed first.
    QTimer::singleShot(m_services.noticeDuration, this, [self, message] {
        if (self && self->m_notice == message)
            self->setNotice(std::nullopt);
    });
}

void ScanSession::applyTree(const FileNodePtr& root)
{
    if (!root)
        return;
    // 1. The stack is cut at the first folder that is gone.
    NodeList newPath{root};
    // Example: path [root, x, y] where the new tree lost y gives [root', x']; the new tree's
    // objects replace the old ones.
    for (size_t i = 1; i < m_path.size(); ++i) {
        const std::string id = m_path[i]->id();
        if (root->hasID(id)) {
            newPath.push_back(root);
            continue;
        }
        auto chain = pathTo(root, id);
        if (!chain || chain->empty())
            break;
        newPath.push_back(std::move(chain->back()));
    }
    // 2.
    Selection kept;
    // Selection is kept by id, for every id that still resolves in the new tree.
    for (const std::string& id : m_selection) {
        if (root->hasID(id)) {
            kept.insert(id);
        } else if (auto chain = pathTo(root, id); chain && !chain->empty()) {
            kept.insert(id);
        }
    }
    setSelection(std::move(kept));
    // 3.
    setHovered(nullptr);
    // 4.
    setPhase(Phase::finished(root));
    // The phase is set first so `m_phase` already holds the new root when the path listeners run;
    // the new root pointer also recomputes the folder name.
    setPath(std::move(newPath));
    // 5.
    rememberTree(root);
}

void ScanSession::rememberTree(const FileNodePtr& tree)
{
    if (!tree)
        return;
    const std::string id = tree->id();
    NodeList replaced;
    // 1. At most one known tree encloses this one.
    for (auto& [knownID, known] : m_knownTrees) {
        // Example: known /a, remembering /a/b replaces /a by a copy with b grafted in, and the old
        // /a is released.
        if (knownID != id && liesInside(id, knownID)) {
            replaced.push_back(std::exchange(known, replacingSubtree(known, tree)));
            releaseInBackground(std::move(replaced));
            return;
        }
    }
    // 2.
    for (auto entry = m_knownTrees.begin(); entry != m_knownTrees.end();) {
        // Example: known /a/b, /a/c and /d, remembering /a releases /a/b and /a/c, leaving /a and
        // /d; this keeps the rule that no known tree lies inside another.
        if (entry->first == id || liesInside(entry->first, id)) {
            replaced.push_back(std::move(entry->second));
            entry = m_knownTrees.erase(entry);
        } else {
            ++entry;
        }
    }
    m_knownTrees[id] = tree;
    releaseInBackground(std::move(replaced));
}

// --- Navigation and selection ------------------------------------------------------------------

void ScanSession::zoomIn(const FileNodePtr& node)
{
    // 1.
    if (!node || !node->isDirectory() || node->children().empty())
        return;
    // 2.
    if (m_path.empty())
        return;
    // The search starts at the folder shown, not the root; an empty chain means the node is that
    // folder itself, so nothing changes.
    const FileNodePtr current = m_path.back();
    // 3.
    auto chain = pathTo(current, node->id());
    if (!chain || chain->empty())
        return;
    // 4. Zooming into a grandchild pushes the folder between as well.
    NodeList path = m_path;
    path.insert(path.end(), chain->begin(), chain->end());
    setPath(std::move(path));
    setSelection({});
    setHovered(nullptr);
}

void ScanSession::zoomOut()
{
    // 1.
    if (m_path.size() < 2)
        return;
    // 2.
    NodeList path = m_path;
    const FileNodePtr removed = path.back();
    path.pop_back();
    setPath(std::move(path));
    // 3. The folder just left stays highlighted in its parent.
    setSelection({removed->id()});
    // 4.
    setHovered(nullptr);
}

void ScanSession::navigateToBreadcrumb(qsizetype index)
{
    // 1.
    if (index < 0 || size_t(index) >= m_path.size())
        return;
    // 2.
    NodeList path(m_path.begin(), m_path.begin() + index + 1);
    setPath(std::move(path));
    // 3.
    setSelection({});
    setHovered(nullptr);
}

void ScanSession::reveal(const NodeList& nodes)
{
    if (nodes.empty())
        return;
    std::vector<std::string> paths;
    paths.reserve(nodes.size());
    for (const FileNodePtr& node : nodes)
        paths.push_back(node->id());
    m_services.revealer->reveal(paths);
}

void ScanSession::copyPaths(const NodeList& nodes)
{
    if (nodes.empty())
        return;
    std::string text;
    // One id per line, with no trailing newline, decoded from file system bytes for the clipboard.
    for (const FileNodePtr& node : nodes) {
        if (!text.empty())
            text += '\n';
        text += node->id();
    }
    m_services.clipboard->setText(QFile::decodeName(QByteArray::fromStdString(text)));
}

// --- Status and locations ----------------------------------------------------------------------

void ScanSession::refreshFullDiskAccess()
{
    // Announces only when the probe's answer differs from the stored flag.
    setHasFullDiskAccess(m_services.probeFullDiskAccess());
}

void ScanSession::refreshVolumesLater()
{
    // Every call has its own timer: two calls within the delay give two later reads.
    QPointer<ScanSession> self(this);
    QTimer::singleShot(m_services.volumeRefreshDelay, this, [self] {
        if (self)
            self->refreshVolumes();
    });
}

void ScanSession::refreshVolumes()
{
    // Statistics of a hung network mount can block; the read runs off the main thread and its
    // result comes back through the relay, which runs it only while the session exists.
    const quint64 request = ++m_volumeReadsStarted;
    QThreadPool::globalInstance()->start(
        [read = m_services.readVolumes, relay = m_relay, session = this, request] {
            QList<VolumeInfo> volumes = read();
            relay->post([session, request, volumes = std::move(volumes)]() mutable {
                // Example: reads 3 and 4 overlap; 4 returns first and sets the mark to 4, so 3
                // arriving later is dropped.
                if (request <= session->m_volumeReadApplied)
                    return;
                session->m_volumeReadApplied = request;
                session->applyVolumes(std::move(volumes));
            });
        });
}

void ScanSession::recordFinishedScan(const std::string& location, const FileNodePtr& root)
{
    // The recents store records the location with the root's total size and item count.
    m_recents->record(location, root->size(), root->itemCount());
}

} // namespace quillmore
