/*
 * Stores the recent-locations list as JSON bytes in QSettings. The free functions convert between
 * the list and its bytes, and decoding rejects the whole input if any part is wrong. The store
 * loads once at construction. record and remove each build a new list, hand it to setLocations,
 * which signals only on a real change, and then save, which writes and syncs.
 */
#include "RecentLocationsStore.h"

#include "DiskScanner.h"
#include "FileNode.h"
#include "PathText.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QSettings>
#include <cmath>

namespace quillmore {

namespace {

// 2001-01-01 00:00:00 UTC, the origin of "lastScanned".
constexpr qint64 referenceDateMSecs = 978307200000;

// A JSON number that is a whole number within the range of qint64.
std::optional<qint64> integerValue(const QJsonValue& value)
{
    // A JSON number is held as a double, so anything else is rejected.
    if (!value.isDouble())
        return std::nullopt;
    // toInteger returns the default 0 for a number that is not whole or out of range, so 0 paired
    // with a nonzero double means rejection: 12.5 gives absent, 0.0 gives 0.
    const qint64 integer = value.toInteger(0);
    if (integer == 0 && value.toDouble() != 0.0)
        return std::nullopt;
    return integer;
}

std::optional<QDateTime> dateValue(const QJsonValue& value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double seconds = value.toDouble();
    // About three million years either side: far inside both qint64 milliseconds and QDateTime.
    if (!std::isfinite(seconds) || std::fabs(seconds) > 1e14)
        return std::nullopt;
    // Seconds are relative to the reference date: 1.5 becomes 1500 ms after it, rounded to the
    // nearest millisecond.
    const qint64 msecs = std::llround(seconds * 1000.0) + referenceDateMSecs;
    QDateTime date = QDateTime::fromMSecsSinceEpoch(msecs, Qt::UTC);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

} // namespace

QByteArray encodeRecentLocations(const QList<RecentLocation>& locations)
{
    QJsonArray array;
    for (const RecentLocation& location : locations) {
        // A single invalid date abandons the whole encoding; the empty result makes save skip
        // writing.
        if (!location.lastScanned.isValid())
            return {};
        // For example 10 s after the reference date gives 10000 ms, stored as 10.0.
        const qint64 msecs = location.lastScanned.toMSecsSinceEpoch() - referenceDateMSecs;
        array.append(QJsonObject{
            {QStringLiteral("path"), pathText(location.path)},
            {QStringLiteral("name"), location.name},
            {QStringLiteral("lastScanned"), double(msecs) / 1000.0},
            {QStringLiteral("totalSize"), location.totalSize},
            {QStringLiteral("itemCount"), location.itemCount},
        });
    }
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

std::optional<QList<RecentLocation>> decodeRecentLocations(const QByteArray& data)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(data, &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return std::nullopt;
    const QJsonArray array = document.array();
    QList<RecentLocation> locations;
    locations.reserve(array.size());
    for (const QJsonValue& element : array) {
        // Any malformed element rejects the whole list instead of skipping it, so load keeps the
        // list already held.
        if (!element.isObject())
            return std::nullopt;
        const QJsonObject object = element.toObject();
        const QJsonValue path = object.value(QLatin1String("path"));
        const QJsonValue name = object.value(QLatin1String("name"));
        if (!path.isString() || !name.isString())
            return std::nullopt;
        // Absent for text pathText cannot produce; missing keys give undefined values, which the
        // checks below also reject.
        std::optional<std::string> pathBytes = pathFromText(path.toString());
        const std::optional<QDateTime> lastScanned =
            dateValue(object.value(QLatin1String("lastScanned")));
        const std::optional<qint64> totalSize =
            integerValue(object.value(QLatin1String("totalSize")));
        const std::optional<qint64> itemCount =
            integerValue(object.value(QLatin1String("itemCount")));
        if (!pathBytes || !lastScanned || !totalSize || !itemCount)
            return std::nullopt;
        locations.append(RecentLocation{std::move(*pathBytes), name.toString(), *lastScanned,
                                        *totalSize, *itemCount});
    }
    return locations;
}

RecentLocationsStore::RecentLocationsStore(QSettings* settings, QObject* parent)
    : QObject(parent), m_settings(settings)
{
    // Without a given settings object the store owns one, and m_settings points at whichever is in
    // use.
    if (!m_settings) {
        m_ownedSettings =
            std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                        QStringLiteral("Quillmore"), QStringLiteral("Quillmore"));
        m_settings = m_ownedSettings.get();
    }
    // load assigns m_locations directly without emitting locationsChanged.
    load();
}

RecentLocationsStore::~RecentLocationsStore() = default;

void RecentLocationsStore::record(const std::string& location, qint64 totalSize, qint64 itemCount)
{
    // The path is stored normalized, so the comparison below matches different spellings of the
    // same location.
    RecentLocation entry{normalizedPath(location), QString::fromUtf8(displayName(location)),
                         QDateTime::currentDateTimeUtc(), totalSize, itemCount};
    QList<RecentLocation> updated;
    updated.reserve(m_locations.size() + 1);
    updated.append(entry);
    // An earlier entry for the same path is dropped, so recording a location again moves it to the
    // front.
    for (const RecentLocation& existing : std::as_const(m_locations)) {
        if (existing.path != entry.path)
            updated.append(existing);
    }
    // With 8 distinct entries and a new one the list reaches 9, and the oldest, last, entry is
    // cut.
    if (updated.size() > limit)
        updated.resize(limit);
    setLocations(std::move(updated));
    save();
}

void RecentLocationsStore::remove(const RecentLocation& location)
{
    QList<RecentLocation> remaining;
    remaining.reserve(m_locations.size());
    for (const RecentLocation& existing : std::as_const(m_locations)) {
        if (existing.path != location.path)
            remaining.append(existing);
    }
    setLocations(std::move(remaining));
    // Saves even when nothing was removed, which also overwrites an unreadable stored value.
    save();
}

void RecentLocationsStore::load()
{
    // Only a byte-array value is the stored list; a hand-written string or anything else is
    // treated like undecodable data: ignored and left in place until the next write.
    const QVariant value = m_settings->value(defaultsKey());
    if (value.typeId() != QMetaType::QByteArray)
        return;
    if (std::optional<QList<RecentLocation>> decoded = decodeRecentLocations(value.toByteArray()))
        m_locations = std::move(*decoded);
}

void RecentLocationsStore::save()
{
    const QByteArray data = encodeRecentLocations(m_locations);
    // An empty list encodes as "[]", not as empty bytes, so removing the last entry is still
    // written.
    if (data.isEmpty())
        return;
    m_settings->setValue(defaultsKey(), data);
    // Written at once, so that a crash later in the session keeps the list.
    m_settings->sync();
}

void RecentLocationsStore::setLocations(QList<RecentLocation> locations)
{
    // Comparing all fields of every entry avoids a signal when a record or remove leaves the list
    // as it was.
    if (locations == m_locations)
        return;
    m_locations = std::move(locations);
    emit locationsChanged();
}

} // namespace quillmore
