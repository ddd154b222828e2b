/*
 * Tests the recent-locations list. encodeRecentLocations writes it as a JSON document,
 * decodeRecentLocations reads it back, and RecentLocationsStore loads it from a QSettings value,
 * records and removes entries, writes the result back and emits locationsChanged. The format tests
 * fix the exact bytes, the key order, times as seconds from a reference date, and how non-UTF-8
 * path bytes survive as escaped surrogates. The store tests use a settings file in a temporary
 * folder: settings() is the store's own QSettings, while storedValue and store open separate
 * QSettings objects on the same file. Together they fix the list rules: newest first, one entry
 * per path, trimming to eight on record, and corrupt data loaded as empty but left in place until
 * the next write.
 */
#include "RecentLocationsStore.h"

#include "DiskScanner.h"
#include "VolumeList.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimeZone>
#include <gtest/gtest.h>

using namespace quillmore;

namespace {

QDateTime utc(int year, int month, int day, int hour, int minute, int second, int msec = 0)
{
    // All times are UTC, so the encoded seconds do not depend on the local zone.
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second, msec), QTimeZone::utc());
}

RecentLocation entry(const std::string& path, qint64 totalSize = 1000)
{
    // itemCount is totalSize / 10, so 1000 gives 100. Every entry gets the same fixed time, so
    // entries with equal path and size compare equal.
    return RecentLocation{path, QString::fromStdString(path), utc(2024, 1, 2, 3, 4, 5), totalSize,
                          totalSize / 10};
}

std::vector<std::string> pathsOf(const QList<RecentLocation>& locations)
{
    std::vector<std::string> paths;
    for (const RecentLocation& location : locations)
        paths.push_back(location.path);
    return paths;
}

class RecentLocationsStoreTest : public ::testing::Test
{
  protected:
    void SetUp() override { ASSERT_TRUE(m_folder.isValid()); }

    QString settingsPath() const { return m_folder.filePath(QStringLiteral("Quillmore.conf")); }
    // Created lazily and kept, so a test can reset m_settings to drop the store's object and let a
    // later store read the file again.
    QSettings* settings()
    {
        if (!m_settings)
            m_settings = std::make_unique<QSettings>(settingsPath(), QSettings::NativeFormat);
        return m_settings.get();
    }
    // What a later launch would read: a fresh QSettings on the same file.
    QVariant storedValue() const
    {
        return QSettings(settingsPath(), QSettings::NativeFormat)
            .value(RecentLocationsStore::defaultsKey());
    }
    void store(const QVariant& value)
    {
        // The writer is destroyed at the end of this function, which writes the value to the file
        // before any store is built.
        QSettings writer(settingsPath(), QSettings::NativeFormat);
        writer.setValue(RecentLocationsStore::defaultsKey(), value);
    }
    void storeList(const QList<RecentLocation>& locations)
    {
        store(encodeRecentLocations(locations));
    }
    std::string folder(const std::string& name) const
    {
        return m_folder.path().toStdString() + "/" + name;
    }

    QTemporaryDir m_folder;
    std::unique_ptr<QSettings> m_settings;
};

} // namespace

TEST(RecentLocationsFormat, WritesTheDocumentByteForByte)
{
    // The entries cover both ends of the value ranges: the largest qint64, zero and -1. They also
    // cover a path with quotes, a backslash and a tab, and a name with non-ASCII characters.
    const QList<RecentLocation> locations{
        {"/home/ann/Pictures", QStringLiteral("Pictures"), utc(2001, 1, 1, 0, 1, 0), 5000000000,
         1234},
        {"/", QStringLiteral("Computer"), utc(2000, 12, 31, 23, 59, 59, 500),
         std::numeric_limits<qint64>::max(), 0},
        {"/srv/Fotos \"Ann\" \\ tab\t", QString::fromUtf8("Fotos “Ann” · é"),
         utc(2024, 5, 17, 9, 30, 15, 250), 0, -1},
    };
    // Keys are in alphabetical order. One minute after the reference date is 60, and half a second
    // before it is -0.5. Whole numbers are written without a decimal point. Non-ASCII characters
    // in the name stay as raw UTF-8, while the tab in the path is escaped as \t.
    const QByteArray expected =
        R"([{"itemCount":1234,"lastScanned":60,"name":"Pictures","path":"/home/ann/Pictures","totalSize":5000000000},)"
        R"({"itemCount":0,"lastScanned":-0.5,"name":"Computer","path":"/","totalSize":9223372036854775807},)"
        R"({"itemCount":-1,"lastScanned":737631015.25,"name":"Fotos “Ann” · é","path":"/srv/Fotos \"Ann\" \\ tab\t","totalSize":0}])";
    EXPECT_EQ(encodeRecentLocations(locations), expected);
    // The decoded list must equal the input, milliseconds included.
    EXPECT_EQ(decodeRecentLocations(expected), locations);
    // An empty list encodes as "[]", not as empty bytes; empty bytes are the failure result
    // checked below.
    EXPECT_EQ(encodeRecentLocations({}), QByteArray("[]"));
}

TEST(RecentLocationsFormat, ReadsAnyKeyOrderEscapedSlashesWhitespaceAndExtraKeys)
{
    // Decoding accepts 1e3 as the integer 1000, escaped slashes, whitespace around tokens and an
    // unknown key.
    const QByteArray document = R"( [ {
        "totalSize": 1e3, "name": "Pictures", "path": "\/home\/ann\/Pictures",
        "itemCount": 7, "lastScanned": 60.0, "comment": "ignored" } ] )";
    const QList<RecentLocation> expected{
        {"/home/ann/Pictures", QStringLiteral("Pictures"), utc(2001, 1, 1, 0, 1, 0), 1000, 7}};
    EXPECT_EQ(decodeRecentLocations(document), expected);
}

TEST(RecentLocationsFormat, LastScannedIsSecondsSinceTheReferenceDate)
{
    const QByteArray data =
        encodeRecentLocations({{"/a", QStringLiteral("a"), utc(2001, 1, 1, 0, 1, 0), 1, 1}});
    // The value parses as a double, but the text is written as 60 with no fraction.
    const QJsonValue seconds = QJsonDocument::fromJson(data).array()[0].toObject()["lastScanned"];
    EXPECT_TRUE(seconds.isDouble());
    EXPECT_EQ(seconds.toDouble(), 60.0);
    EXPECT_TRUE(data.contains("\"lastScanned\":60,")) << data.constData();
}

TEST(RecentLocationsFormat, AnInvalidDateCannotBeEncoded)
{
    // One invalid date makes the whole encoding empty instead of dropping just that entry.
    EXPECT_TRUE(encodeRecentLocations({entry("/a"), {"/b", "b", QDateTime(), 1, 1}}).isEmpty());
}

// Paths are bytes; every one must come back exactly, and valid UTF-8 must be stored as it is.
TEST(RecentLocationsFormat, PathBytesSurviveARoundTrip)
{
    struct Case
    {
        const char* name;
        std::string path;
        const char* storedAs; // the JSON text of the path, when it is not the bytes themselves
    };
    const Case cases[] = {
        {"ascii", "/home/ann/Music", nullptr},
        {"valid UTF-8", "/home/ann/Caf\xc3\xa9/\xe6\x97\xa5\xe6\x9c\xac", nullptr},
        {"four-byte character", "/tmp/\xf0\x9f\x98\x80", nullptr},
        {"Latin-1 byte", "/tmp/caf\xe9", "/tmp/caf\\udce9"},
        {"0xff and 0xfe", "/tmp/\xff\xfe", "/tmp/\\udcff\\udcfe"},
        {"encoded surrogate", "/tmp/\xed\xa0\x80", "/tmp/\\udced\\udca0\\udc80"},
        {"overlong slash", "/tmp/\xc0\xaf", "/tmp/\\udcc0\\udcaf"},
        {"truncated sequence", "/tmp/\xe6\x97", "/tmp/\\udce6\\udc97"},
        {"stray continuation after emoji", "/tmp/\xf0\x9f\x98\x80\x80",
         "/tmp/\xf0\x9f\x98\x80\\udc80"},
        {"above U+10FFFF", "/tmp/\xf4\x90\x80\x80", "/tmp/\\udcf4\\udc90\\udc80\\udc80"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QList<RecentLocation> locations{
            {c.path, QStringLiteral("x"), utc(2001, 1, 1, 0, 0, 0), 1, 2}};
        const QByteArray data = encodeRecentLocations(locations);
        // A null storedAs means the path's own bytes must appear in the JSON.
        const std::string stored = c.storedAs ? c.storedAs : c.path;
        EXPECT_TRUE(data.contains(QByteArray::fromStdString("\"path\":\"" + stored + "\"")))
            << data.constData();
        const auto decoded = decodeRecentLocations(data);
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded->at(0).path, c.path);
    }
}

TEST(RecentLocationsFormat, NamesWithLoneSurrogatesSurviveARoundTrip)
{
    // The name is built from raw UTF-16 code units appended one by one, and the round trip must
    // return an equal QString.
    QString name = QStringLiteral("a");
    name.append(QChar(0xD800));
    name.append(QChar(0xDC05));
    const QList<RecentLocation> locations{{"/a", name, utc(2001, 1, 1, 0, 0, 0), 1, 2}};
    EXPECT_EQ(decodeRecentLocations(encodeRecentLocations(locations)), locations);
}

TEST(RecentLocationsFormat, RejectsMalformedDocuments)
{
    const char* valid = R"({"path":"/a","name":"a","lastScanned":1,"totalSize":2,"itemCount":3})";
    // Every field is required and typed: path and name must be strings, the rest numbers. Counts
    // must be integers that fit in 64 bits, and the time must give a valid date. The encoder never
    // escapes an ASCII byte or writes a high surrogate in a path, so both are rejected, as is raw
    // invalid UTF-8. One bad element fails the whole document.
    const std::pair<const char*, QByteArray> cases[] = {
        {"empty", ""},
        {"not JSON", "recentLocations"},
        {"truncated", QByteArray("[") + valid},
        {"an object", valid},
        {"a number", "8"},
        {"an element that is no object", QByteArray("[") + valid + ",1]"},
        {"lacks itemCount",
         QByteArray("[") + valid + R"(,{"path":"/b","name":"b","lastScanned":1,"totalSize":2}])"},
        {"lacks path", R"([{"name":"a","lastScanned":1,"totalSize":2,"itemCount":3}])"},
        {"path is a number",
         R"([{"path":1,"name":"a","lastScanned":1,"totalSize":2,"itemCount":3}])"},
        {"name is null",
         R"([{"path":"/a","name":null,"lastScanned":1,"totalSize":2,"itemCount":3}])"},
        {"date as ISO text",
         R"([{"path":"/a","name":"a","lastScanned":"2001-01-01T00:00:00Z","totalSize":2,"itemCount":3}])"},
        {"size as text",
         R"([{"path":"/a","name":"a","lastScanned":1,"totalSize":"2","itemCount":3}])"},
        {"fractional count",
         R"([{"path":"/a","name":"a","lastScanned":1,"totalSize":2,"itemCount":1.5}])"},
        {"size beyond 64 bits",
         R"([{"path":"/a","name":"a","lastScanned":1,"totalSize":1e30,"itemCount":3}])"},
        {"date beyond any calendar",
         R"([{"path":"/a","name":"a","lastScanned":1e300,"totalSize":2,"itemCount":3}])"},
        {"path with a lone high surrogate",
         R"([{"path":"/a\ud800","name":"a","lastScanned":1,"totalSize":2,"itemCount":3}])"},
        {"path with a surrogate standing for ASCII",
         R"([{"path":"/a\udc41","name":"a","lastScanned":1,"totalSize":2,"itemCount":3}])"},
        {"raw invalid UTF-8",
         "[{\"path\":\"/a\xff\",\"name\":\"a\",\"lastScanned\":1,\"totalSize\":2,"
         "\"itemCount\":3}]"},
    };
    for (const auto& [name, data] : cases)
        EXPECT_FALSE(decodeRecentLocations(data)) << name;
    // The same element inside an array decodes, so each failure above comes from its named defect.
    EXPECT_TRUE(decodeRecentLocations(QByteArray("[") + valid + "]"));
}

TEST_F(RecentLocationsStoreTest, FirstLaunchIsEmptyAndWritesNothing)
{
    RecentLocationsStore recents(settings());
    EXPECT_TRUE(recents.locations().isEmpty());
    settings()->sync();
    EXPECT_FALSE(storedValue().isValid());
    // Loading must not create the settings file at all.
    EXPECT_FALSE(QFile::exists(settingsPath()));
}

TEST_F(RecentLocationsStoreTest, RecordWritesWhatALaterLaunchReadsBack)
{
    {
        RecentLocationsStore recents(settings());
        recents.record(folder("one"), 4096, 3);
        recents.record(folder("two"), 8192, 5);
        // After each record the stored value already equals the encoding of the in-memory list,
        // with no explicit sync.
        EXPECT_EQ(storedValue().toByteArray(), encodeRecentLocations(recents.locations()));
    }
    // Dropping the settings object makes the later store read what is on disk.
    m_settings.reset();
    RecentLocationsStore later(settings());
    ASSERT_EQ(later.locations().size(), 2);
    // The newest record comes first, and its name is the last component of the path.
    EXPECT_EQ(later.locations()[0].path, folder("two"));
    EXPECT_EQ(later.locations()[0].name, QStringLiteral("two"));
    EXPECT_EQ(later.locations()[0].totalSize, 8192);
    EXPECT_EQ(later.locations()[0].itemCount, 5);
    EXPECT_EQ(later.locations()[0].lastScanned.timeSpec(), Qt::UTC);
    // The recorded time is the current UTC time, allowing 60 seconds of slack.
    EXPECT_LE(qAbs(later.locations()[0].lastScanned.secsTo(QDateTime::currentDateTimeUtc())), 60);
    EXPECT_EQ(later.locations()[1].path, folder("one"));
}

TEST_F(RecentLocationsStoreTest, StoredValueIsAByteArray)
{
    RecentLocationsStore recents(settings());
    recents.record(folder("one"), 1, 1);
    // The value must be stored as a QByteArray, not as text.
    EXPECT_EQ(storedValue().typeId(), QMetaType::QByteArray);
}

TEST_F(RecentLocationsStoreTest, CorruptValuesLoadEmptyStayUntouchedAndRecordingStillWorks)
{
    const std::pair<const char*, QVariant> cases[] = {
        {"not JSON", QByteArray("{{{ not json")},
        {"not an array", QByteArray(R"({"path":"/a"})")},
        {"lacks itemCount",
         QByteArray(R"([{"path":"/a","name":"a","lastScanned":1,"totalSize":2,"itemCount":3},)"
                    R"({"path":"/b","name":"b","lastScanned":1,"totalSize":2}])")},
        {"wrong types",
         QByteArray(
             R"([{"path":"/a","name":"a","lastScanned":"yesterday","totalSize":2,"itemCount":3}])")},
        {"binary garbage", QByteArray("\x00\xff\x13\x37", 4)},
        {"a string instead of data",
         QString(R"([{"path":"/a","name":"a","lastScanned":1,"totalSize":2,"itemCount":3}])")},
        {"a number instead of data", 42},
    };
    for (const auto& [name, value] : cases) {
        SCOPED_TRACE(name);
        // Each case starts from a fresh settings file holding only its own value.
        m_settings.reset();
        QFile::remove(settingsPath());
        store(value);
        const QVariant before = storedValue();
        RecentLocationsStore recents(settings());
        EXPECT_TRUE(recents.locations().isEmpty());
        settings()->sync();
        // Loading a corrupt value must leave it unchanged.
        EXPECT_EQ(storedValue(), before);

        // The first record replaces the corrupt value with a one-entry list.
        recents.record(folder("new"), 10, 1);
        const auto stored = decodeRecentLocations(storedValue().toByteArray());
        ASSERT_TRUE(stored);
        EXPECT_EQ(*stored, recents.locations());
        EXPECT_EQ(pathsOf(*stored), std::vector<std::string>{folder("new")});
    }
}

TEST_F(RecentLocationsStoreTest, AGarbledSettingsFileDoesNotStopRecording)
{
    QFile file(settingsPath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Garbled INI text: whatever QSettings makes of it, the store must start empty and still be
    // able to write.
    file.write("[General\nrecentLocations=@ByteArray([{\"path\n\x01\xff=\n[[\n@Variant(\\0\\0)\n");
    file.close();
    RecentLocationsStore recents(settings());
    EXPECT_TRUE(recents.locations().isEmpty());
    recents.record(folder("new"), 10, 1);
    m_settings.reset();
    RecentLocationsStore later(settings());
    EXPECT_EQ(pathsOf(later.locations()), std::vector<std::string>{folder("new")});
}

TEST_F(RecentLocationsStoreTest, TwelveStoredEntriesLoadAsTheyAreAndTheNextRecordTrims)
{
    QList<RecentLocation> twelve;
    for (int i = 0; i < 12; ++i)
        twelve.append(entry("/stored/" + std::to_string(i)));
    // Twelve entries are more than the limit, but loading keeps all of them.
    storeList(twelve);

    RecentLocationsStore recents(settings());
    EXPECT_EQ(recents.locations(), twelve);

    // Recording trims the list to eight: the new entry plus stored entries 0 to 6.
    recents.record(folder("new"), 1, 1);
    std::vector<std::string> expected{folder("new")};
    for (int i = 0; i < 7; ++i)
        expected.push_back("/stored/" + std::to_string(i));
    EXPECT_EQ(pathsOf(recents.locations()), expected);
    EXPECT_EQ(pathsOf(*decodeRecentLocations(storedValue().toByteArray())), expected);
}

TEST_F(RecentLocationsStoreTest, RemoveDoesNotTrim)
{
    QList<RecentLocation> twelve;
    for (int i = 0; i < 12; ++i)
        twelve.append(entry("/stored/" + std::to_string(i)));
    storeList(twelve);
    RecentLocationsStore recents(settings());
    // Removing one entry leaves eleven; remove never trims.
    recents.remove(twelve[3]);
    twelve.removeAt(3);
    EXPECT_EQ(recents.locations(), twelve);
}

TEST_F(RecentLocationsStoreTest, StoredDuplicatesLoadAndRecordingThePathReplacesThemAll)
{
    storeList({entry("/a", 1), entry("/b"), entry("/a", 2), entry("/c"), entry("/a", 3)});
    RecentLocationsStore recents(settings());
    EXPECT_EQ(pathsOf(recents.locations()),
              (std::vector<std::string>{"/a", "/b", "/a", "/c", "/a"}));

    // Recording /a removes every stored /a and puts a single new one at the front, so five entries
    // become three.
    recents.record("/a", 99, 9);
    EXPECT_EQ(pathsOf(recents.locations()), (std::vector<std::string>{"/a", "/b", "/c"}));
    EXPECT_EQ(recents.locations()[0].totalSize, 99);
}

TEST_F(RecentLocationsStoreTest, TrailingSlashNamesTheSameLocation)
{
    RecentLocationsStore recents(settings());
    recents.record(folder("other"), 1, 1);
    // The trailing slash is stripped, so "dir/" and "dir" are the same entry; the later record
    // updates it and the list keeps two entries.
    recents.record(folder("dir") + "/", 100, 10);
    const QDateTime first = recents.locations()[0].lastScanned;
    recents.record(folder("dir"), 200, 20);
    ASSERT_EQ(recents.locations().size(), 2);
    const RecentLocation& front = recents.locations()[0];
    EXPECT_EQ(front.path, folder("dir"));
    EXPECT_EQ(front.name, QStringLiteral("dir"));
    EXPECT_EQ(front.totalSize, 200);
    EXPECT_EQ(front.itemCount, 20);
    EXPECT_GE(front.lastScanned, first);
}

TEST_F(RecentLocationsStoreTest, ANinthLocationDropsTheLast)
{
    RecentLocationsStore recents(settings());
    // After nine records, /loc/0 falls off the end, leaving /loc/8 down to /loc/1.
    for (int i = 0; i < 9; ++i)
        recents.record("/loc/" + std::to_string(i), i, i);
    std::vector<std::string> expected;
    for (int i = 8; i >= 1; --i)
        expected.push_back("/loc/" + std::to_string(i));
    EXPECT_EQ(pathsOf(recents.locations()), expected);
}

TEST_F(RecentLocationsStoreTest, RecordingTheLastOfAFullListMovesItToTheFront)
{
    RecentLocationsStore recents(settings());
    for (int i = 0; i < 8; ++i)
        recents.record("/loc/" + std::to_string(i), i, i);
    // Recording /loc/0 in a full list moves it from the back to the front, and no other entry is
    // lost.
    recents.record("/loc/0", 0, 0);
    std::vector<std::string> expected{"/loc/0"};
    for (int i = 7; i >= 1; --i)
        expected.push_back("/loc/" + std::to_string(i));
    EXPECT_EQ(pathsOf(recents.locations()), expected);
}

TEST_F(RecentLocationsStoreTest, RemovingAMissingLocationStillWrites)
{
    // Stored in a form that the store would not write itself, so a rewrite shows.
    const QList<RecentLocation> stored{entry("/a"), entry("/b")};
    // Indented JSON differs in bytes from the encoder's output, so any rewrite of the value is
    // visible.
    store(QJsonDocument::fromJson(encodeRecentLocations(stored)).toJson(QJsonDocument::Indented));
    RecentLocationsStore recents(settings());
    QSignalSpy changed(&recents, &RecentLocationsStore::locationsChanged);
    recents.remove(entry("/missing"));
    EXPECT_EQ(recents.locations(), stored);
    // Removing a missing entry still rewrites the value in compact form but emits no signal.
    EXPECT_EQ(storedValue().toByteArray(), encodeRecentLocations(stored));
    EXPECT_EQ(changed.count(), 0);
}

TEST_F(RecentLocationsStoreTest, RemovingFromAnEmptyListWritesAnEmptyArray)
{
    RecentLocationsStore recents(settings());
    recents.remove(entry("/missing"));
    // The value "[]" is written even though nothing was removed.
    EXPECT_EQ(storedValue().toByteArray(), QByteArray("[]"));
}

TEST_F(RecentLocationsStoreTest, RemoveMatchesByPathOnly)
{
    storeList({entry("/a", 1), entry("/b"), entry("/a", 2)});
    RecentLocationsStore recents(settings());
    // Matching is by path only: a different size still matches, and every entry with that path is
    // removed.
    recents.remove(entry("/a", 12345));
    EXPECT_EQ(pathsOf(recents.locations()), std::vector<std::string>{"/b"});
}

TEST_F(RecentLocationsStoreTest, AnnouncesOnlyRealChanges)
{
    // The signal is counted after each call; only calls that change the list may add one.
    storeList({entry("/a"), entry("/b")});
    RecentLocationsStore recents(settings());
    QSignalSpy changed(&recents, &RecentLocationsStore::locationsChanged);

    recents.remove(entry("/missing"));
    EXPECT_EQ(changed.count(), 0);
    recents.record("/c", 1, 1);
    EXPECT_EQ(changed.count(), 1);
    recents.remove(entry("/a"));
    EXPECT_EQ(changed.count(), 2);
    recents.remove(entry("/a"));
    EXPECT_EQ(changed.count(), 2);
    recents.remove(entry("/c"));
    recents.remove(entry("/b"));
    EXPECT_EQ(changed.count(), 4);
    recents.remove(entry("/b"));
    EXPECT_EQ(changed.count(), 4);
}

TEST_F(RecentLocationsStoreTest, NonUtf8PathsComeBackExactly)
{
    // The path holds bytes that are not valid UTF-8; the trailing slash is stripped, and the name
    // must not be empty.
    const std::string path = folder("caf\xe9 \xff\xfe \xc3\xa9");
    {
        RecentLocationsStore recents(settings());
        recents.record(path + "/", 1, 1);
        EXPECT_EQ(recents.locations()[0].path, path);
        EXPECT_FALSE(recents.locations()[0].name.isEmpty());
    }
    m_settings.reset();
    RecentLocationsStore later(settings());
    ASSERT_EQ(later.locations().size(), 1);
    EXPECT_EQ(later.locations()[0].path, path);
}

// The root's stored name is the one that the volume list shows for the root volume.
TEST_F(RecentLocationsStoreTest, RecordingTheRootStoresTheVolumeName)
{
    RecentLocationsStore recents(settings());
    // The root keeps its single slash instead of being stripped to an empty path.
    recents.record("/", 1, 1);
    EXPECT_EQ(recents.locations()[0].path, "/");
    const QList<VolumeInfo> volumes = mountedVolumes();
    ASSERT_FALSE(volumes.isEmpty());
    // The first mounted volume must be the root, so that its name can be compared.
    ASSERT_TRUE(volumes[0].isRoot);
    EXPECT_EQ(recents.locations()[0].name, volumes[0].name);
}
