// The rows of the locations sidebar as one flat list: a header row before each section, then
// the volumes, the folder shortcuts and the recent scans. Each choosable row carries the
// identifier that the session's active location uses and the location that choosing it opens.
#pragma once

#include "FolderShortcuts.h"
#include "RecentLocationsStore.h"
#include "VolumeList.h"

#include <QAbstractListModel>
#include <QDateTime>
#include <QList>
#include <string>
#include <string_view>

namespace quillmore {

// The symbol of a volume's row: network, removable, internal, else an external drive.
std::string_view volumeSymbol(const VolumeInfo& volume);
// The used share of the volume: (total − available) ÷ total, 0 when the total is below 1 byte.
double capacityFraction(const VolumeInfo& volume);
// "<available> free of <total>".
QString capacityText(const VolumeInfo& volume);
// "<size> · <last scanned, relative to now>".
QString recentDetailText(const RecentLocation& location, const QDateTime& now);

class LocationsSidebarModel : public QAbstractListModel
{
    Q_OBJECT
  public:
    enum class Kind { Header, Volume, Folder, Recent };

    enum Role {
        KindRole = Qt::UserRole + 1,
        // The row's identifier as bytes ("volume:/", "folder:/home/ann", "recent:/home/ann").
        IdentifierRole,
        // The second line: capacity text of a volume, size and date of a recent scan.
        DetailRole,
        // The symbol name as UTF-8 bytes.
        SymbolRole,
        // A volume's used share.
        FractionRole,
    };

    struct Row
    {
        Kind kind = Kind::Header;
        std::string identifier;
        QString title;
        QString detail;
        std::string symbol;
        QString toolTip; // recent scans: the path
        double fraction = 0;
        RecentLocation recent; // for Kind::Recent
    };

    explicit LocationsSidebarModel(QObject* parent = nullptr);

    // Replaces every row. The "Recent" section is left out while `recents` is empty.
    void setContents(const QList<VolumeInfo>& volumes, const QList<FolderShortcut>& shortcuts,
                     const QList<RecentLocation>& recents, const QDateTime& now);
    // Writes the recent rows' dates again relative to `now`.
    void refreshDates(const QDateTime& now);

    const Row& row(int index) const { return m_rows.at(index); }
    // The row with `identifier`, or -1.
    int rowOf(const std::string& identifier) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

  private:
    QList<Row> m_rows;
};

} // namespace quillmore
