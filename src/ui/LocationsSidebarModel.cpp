/*
 * Builds the sidebar's flat row list and answers the view's model queries from it. setContents
 * assembles a fresh list of header and item rows, each item identifier prefixed by its kind, then
 * swaps the list in within one model reset. refreshDates later rewrites only the recent rows'
 * detail text and signals each changed row. The free functions supply each volume's symbol, used
 * share and capacity text, and each recent scan's detail line.
 */
#include "LocationsSidebarModel.h"

#include "FileNode.h"
#include "Formatting.h"
#include "PathText.h"
#include "RelativeDate.h"

namespace quillmore {

// Checked in order: a non-local volume is network regardless of its other flags, and a local
// volume that is neither removable nor internal falls back to the external symbol.
std::string_view volumeSymbol(const VolumeInfo& volume)
{
    if (!volume.isLocal)
        return "externaldrive.connected.to.line.below.fill";
    if (volume.isRemovable)
        return "externaldrive.fill";
    if (volume.isInternal)
        return "internaldrive.fill";
    return "externaldrive.fill";
}

// E.g. total 500 and available 125 give used 375 and a share of 0.75. Available above total makes
// the difference negative, and it is clamped to 0.
double capacityFraction(const VolumeInfo& volume)
{
    if (volume.totalCapacity < 1)
        return 0;
    const qint64 unused = volume.totalCapacity - volume.availableCapacity;
    const qint64 used = unused >= 1 ? unused : 0;
    return double(used) / double(volume.totalCapacity);
}

QString capacityText(const VolumeInfo& volume)
{
    return formatByteCount(volume.availableCapacity) + QStringLiteral(" free of ") +
           formatByteCount(volume.totalCapacity);
}

QString recentDetailText(const RecentLocation& location, const QDateTime& now)
{
    return formatByteCount(location.totalSize) + QStringLiteral(" · ") +
           relativeDateText(location.lastScanned, now);
}

LocationsSidebarModel::LocationsSidebarModel(QObject* parent) : QAbstractListModel(parent) {}

void LocationsSidebarModel::setContents(const QList<VolumeInfo>& volumes,
                                        const QList<FolderShortcut>& shortcuts,
                                        const QList<RecentLocation>& recents, const QDateTime& now)
{
    QList<Row> rows;
    // Returns the appended row so the caller can fill the remaining fields. QList may reallocate
    // on the next append, so each caller uses the pointer before adding again.
    const auto add = [&](Kind kind, std::string identifier, QString title, std::string symbol) {
        Row row;
        row.kind = kind;
        row.identifier = std::move(identifier);
        row.title = std::move(title);
        row.symbol = std::move(symbol);
        rows.append(std::move(row));
        return &rows.last();
    };

    // The Volumes and Folders headers are added even when their lists are empty.
    add(Kind::Header, {}, tr("Volumes"), {});
    for (const VolumeInfo& volume : volumes) {
        Row* row = add(Kind::Volume, "volume:" + volume.id, volume.name,
                       std::string(volumeSymbol(volume)));
        row->detail = capacityText(volume);
        row->fraction = capacityFraction(volume);
    }

    add(Kind::Header, {}, tr("Folders"), {});
    for (const FolderShortcut& shortcut : shortcuts)
        add(Kind::Folder, "folder:" + normalizedPath(shortcut.path), shortcut.name,
            shortcut.symbol.toStdString());

    if (!recents.isEmpty()) {
        add(Kind::Header, {}, tr("Recent"), {});
        for (const RecentLocation& recent : recents) {
            Row* row =
                add(Kind::Recent, "recent:" + recent.path, recent.name, "clock.arrow.circlepath");
            row->detail = recentDetailText(recent, now);
            row->toolTip = pathText(recent.path);
            // The recent location is kept so refreshDates can recompute its date text later.
            row->recent = recent;
        }
    }

    // The rows are built in a local list first, so views see a single reset with the complete
    // contents.
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

void LocationsSidebarModel::refreshDates(const QDateTime& now)
{
    for (int i = 0; i < m_rows.size(); ++i) {
        Row& row = m_rows[i];
        if (row.kind != Kind::Recent)
            continue;
        QString detail = recentDetailText(row.recent, now);
        // Unchanged text is skipped so views repaint only rows whose relative date moved.
        if (detail == row.detail)
            continue;
        row.detail = std::move(detail);
        emit dataChanged(index(i), index(i), {DetailRole});
    }
}

int LocationsSidebarModel::rowOf(const std::string& identifier) const
{
    // Linear search where the first match wins. Header rows are skipped because their identifier
    // is empty and would otherwise match an empty query.
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].kind != Kind::Header && m_rows[i].identifier == identifier)
            return i;
    return -1;
}

int LocationsSidebarModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant LocationsSidebarModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const Row& row = m_rows[index.row()];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return row.title;
    case Qt::ToolTipRole:
        // An empty tooltip becomes a null QVariant, so rows without a path show no tooltip.
        return row.toolTip.isEmpty() ? QVariant() : QVariant(row.toolTip);
    case KindRole:
        return int(row.kind);
    case IdentifierRole:
        // Identifier and symbol are handed out as bytes; the delegate reads SymbolRole with
        // toByteArray.
        return QByteArray::fromStdString(row.identifier);
    case DetailRole:
        return row.detail;
    case SymbolRole:
        return QByteArray::fromStdString(row.symbol);
    case FractionRole:
        return row.fraction;
    case Qt::AccessibleDescriptionRole:
        return row.detail;
    default:
        return {};
    }
}

Qt::ItemFlags LocationsSidebarModel::flags(const QModelIndex& index) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return Qt::NoItemFlags;
    // Headers take neither the highlight nor the keyboard cursor.
    if (m_rows[index.row()].kind == Kind::Header)
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

} // namespace quillmore
