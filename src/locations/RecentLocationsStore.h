// The last few locations whose scans finished, most recent first, kept across launches.
//
// The list is mirrored to the settings file under "recentLocations" as compact JSON bytes after
// every change. Paths are byte strings; a path that is not valid UTF-8 is kept byte for byte
// (see encodeRecentLocations).
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <memory>
#include <optional>
#include <string>

class QSettings;

namespace quillmore {

struct RecentLocation
{
    std::string path;      // normalizedPath of the scanned location
    QString name;          // displayName at the time of the scan
    QDateTime lastScanned; // UTC
    qint64 totalSize = 0;
    qint64 itemCount = 0;

    friend bool operator==(const RecentLocation&, const RecentLocation&) = default;
};

// The stored form: a compact JSON array of objects with the keys "path", "name", "lastScanned"
// (seconds since 2001-01-01 00:00:00 UTC, a double), "totalSize" and "itemCount". A path that is
// valid UTF-8 is written as plain JSON text; a path with other bytes is written as its pathText,
// each such byte becoming the escape "\udc80" to "\udcff", so reading it back restores the
// bytes exactly. Empty when a date cannot be written (an invalid QDateTime).
QByteArray encodeRecentLocations(const QList<RecentLocation>& locations);
// Absent unless the bytes are a JSON array whose every element has the five keys with values of
// the right types (extra keys are ignored).
std::optional<QList<RecentLocation>> decodeRecentLocations(const QByteArray& data);

// Main thread only. Loading takes a stored list as it stands (no sorting, de-duplication or
// trimming); only `record` keeps the paths unique and the list at `limit` entries. Nothing is
// written before the first `record` or `remove`, so an unreadable stored value stays as it is
// until then.
class RecentLocationsStore : public QObject
{
    Q_OBJECT

  public:
    static constexpr int limit = 8;
    static QString defaultsKey() { return QStringLiteral("recentLocations"); }

    // `settings` is where the list lives and must outlive the store; without one the store uses
    // the user's Quillmore settings (~/.config/Quillmore/Quillmore.conf).
    explicit RecentLocationsStore(QSettings* settings = nullptr, QObject* parent = nullptr);
    ~RecentLocationsStore() override;

    const QList<RecentLocation>& locations() const { return m_locations; }

    // Puts the location first, drops its earlier entries and the oldest beyond `limit`.
    void record(const std::string& location, qint64 totalSize, qint64 itemCount);
    // Drops every entry with the location's path; writes the list even when none matched.
    void remove(const RecentLocation& location);

  signals:
    void locationsChanged();

  private:
    void load();
    void save();
    void setLocations(QList<RecentLocation> locations);

    std::unique_ptr<QSettings> m_ownedSettings;
    QSettings* m_settings = nullptr;
    QList<RecentLocation> m_locations;
};

} // namespace quillmore
