#include "RecentLocationsStore.h"

#include "DiskScanner.h"
#include "FileNode.h"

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

void appendCodePoint(QString& text, char32_t codePoint)
{
    if (codePoint >= 0x10000) {
        text.append(QChar(QChar::highSurrogate(codePoint)));
        text.append(QChar(QChar::lowSurrogate(codePoint)));
    } else {
        text.append(QChar(char16_t(codePoint)));
    }
}

// Length of the valid UTF-8 sequence at `i` (0 when the byte there does not start one), with
// the code point it encodes. Overlong forms, surrogates and values above U+10FFFF are invalid.
size_t validSequence(const std::string& bytes, size_t i, char32_t& codePoint)
{
    const auto at = [&](size_t k) { return static_cast<unsigned char>(bytes[k]); };
    const unsigned char lead = at(i);
    size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        codePoint = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        codePoint = lead & 0x0F;
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        codePoint = lead & 0x07;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    if (i + length > bytes.size())
        return 0;
    for (size_t k = 1; k < length; ++k) {
        const unsigned char next = at(i + k);
        if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xBF))
            return 0;
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    return length;
}

// Path bytes as JSON text: valid UTF-8 as it is, every other byte as U+DC00 + byte.
QString textFromPath(const std::string& path)
{
    QString text;
    text.reserve(qsizetype(path.size()));
    for (size_t i = 0; i < path.size();) {
        const auto byte = static_cast<unsigned char>(path[i]);
        if (byte < 0x80) {
            text.append(QChar(byte));
            ++i;
            continue;
        }
        char32_t codePoint = 0;
        if (const size_t length = validSequence(path, i, codePoint)) {
            appendCodePoint(text, codePoint);
            i += length;
        } else {
            text.append(QChar(char16_t(0xDC00 + byte)));
            ++i;
        }
    }
    return text;
}

void appendUtf8(std::string& out, char32_t codePoint)
{
    if (codePoint < 0x80) {
        out.push_back(char(codePoint));
    } else if (codePoint < 0x800) {
        out.push_back(char(0xC0 | (codePoint >> 6)));
        out.push_back(char(0x80 | (codePoint & 0x3F)));
    } else if (codePoint < 0x10000) {
        out.push_back(char(0xE0 | (codePoint >> 12)));
        out.push_back(char(0x80 | ((codePoint >> 6) & 0x3F)));
        out.push_back(char(0x80 | (codePoint & 0x3F)));
    } else {
        out.push_back(char(0xF0 | (codePoint >> 18)));
        out.push_back(char(0x80 | ((codePoint >> 12) & 0x3F)));
        out.push_back(char(0x80 | ((codePoint >> 6) & 0x3F)));
        out.push_back(char(0x80 | (codePoint & 0x3F)));
    }
}

// The inverse of textFromPath. A lone surrogate that textFromPath cannot have written (one that
// would stand for an ASCII byte, or a high surrogate) makes the text unreadable as a path.
std::optional<std::string> pathFromText(const QString& text)
{
    std::string path;
    path.reserve(size_t(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        if (QChar::isHighSurrogate(unit) && i + 1 < text.size() &&
            QChar::isLowSurrogate(text[i + 1].unicode())) {
            appendUtf8(path, QChar::surrogateToUcs4(unit, text[i + 1].unicode()));
            ++i;
        } else if (unit >= 0xDC80 && unit <= 0xDCFF) {
            path.push_back(char(unit - 0xDC00));
        } else if (QChar::isSurrogate(unit)) {
            return std::nullopt;
        } else {
            appendUtf8(path, unit);
        }
    }
    return path;
}

// A JSON number that is a whole number within the range of qint64.
std::optional<qint64> integerValue(const QJsonValue& value)
{
    if (!value.isDouble())
        return std::nullopt;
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
        if (!location.lastScanned.isValid())
            return {};
        const qint64 msecs = location.lastScanned.toMSecsSinceEpoch() - referenceDateMSecs;
        array.append(QJsonObject{
            {QStringLiteral("path"), textFromPath(location.path)},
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
        if (!element.isObject())
            return std::nullopt;
        const QJsonObject object = element.toObject();
        const QJsonValue path = object.value(QLatin1String("path"));
        const QJsonValue name = object.value(QLatin1String("name"));
        if (!path.isString() || !name.isString())
            return std::nullopt;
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
    if (!m_settings) {
        m_ownedSettings =
            std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                        QStringLiteral("Quillmore"), QStringLiteral("Quillmore"));
        m_settings = m_ownedSettings.get();
    }
    load();
}

RecentLocationsStore::~RecentLocationsStore() = default;

void RecentLocationsStore::record(const std::string& location, qint64 totalSize, qint64 itemCount)
{
    RecentLocation entry{normalizedPath(location), QString::fromUtf8(displayName(location)),
                         QDateTime::currentDateTimeUtc(), totalSize, itemCount};
    QList<RecentLocation> updated;
    updated.reserve(m_locations.size() + 1);
    updated.append(entry);
    for (const RecentLocation& existing : std::as_const(m_locations)) {
        if (existing.path != entry.path)
            updated.append(existing);
    }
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
    if (data.isEmpty())
        return;
    m_settings->setValue(defaultsKey(), data);
    // Written at once, so that a crash later in the session keeps the list.
    m_settings->sync();
}

void RecentLocationsStore::setLocations(QList<RecentLocation> locations)
{
    if (locations == m_locations)
        return;
    m_locations = std::move(locations);
    emit locationsChanged();
}

} // namespace quillmore
