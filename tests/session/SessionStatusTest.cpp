// The access flag, the volume list and the recent locations as the session keeps them.
#include "SessionFixture.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

using namespace quillmore;
using namespace quillmore::test;
using namespace std::chrono_literals;

// Qt Test class run by SessionTestMain through makeSessionStatusTest; each slot builds its own
// SessionRig.
class SessionStatusTest : public QObject
{
    Q_OBJECT

  private slots:
    void creationReadsStatusAndScansNothing();
    void fullDiskAccessAnnouncesOnlyChanges();
    void volumesAreReadAgainLater();
    void everyCallReadsAgain();
    void directWriteOfEqualVolumesAnnouncesNothing();
};

void SessionStatusTest::creationReadsStatusAndScansNothing()
{
    SessionRig rig;
    // These values are set before makeSession below, so the rebuilt session reads them at
    // creation.
    rig.access->store(true);
    rig.volumes->set({volume("/", QStringLiteral("Computer"))});
    // Recents stored by an earlier run are there at once.
    {
        // The store is scoped so it is destroyed before the new session reads the same settings
        // file.
        RecentLocationsStore earlier(rig.settings.get());
        earlier.record("/srv/data", 1234, 5);
    }
    rig.makeSession();
    ScanSession& s = *rig.session;
    QVERIFY(s.hasFullDiskAccess());
    QCOMPARE(s.volumes().size(), 1);
    QCOMPARE(s.volumes().front().id, std::string("/"));
    QCOMPARE(s.recents()->locations().size(), 1);
    QCOMPARE(s.recents()->locations().front().path, std::string("/srv/data"));
    QVERIFY(s.phase().isIdle());
    QVERIFY(!s.isScanRunning());
    QCOMPARE(s.scanGeneration(), quint64(0));
    QVERIFY(s.knownTrees().empty());
}

void SessionStatusTest::fullDiskAccessAnnouncesOnlyChanges()
{
    SessionRig rig;
    ScanSession& s = *rig.session;
    QVERIFY(!s.hasFullDiskAccess());
    QSignalSpy spy(&s, &ScanSession::hasFullDiskAccessChanged);
    // Access is still false, so this refresh changes nothing and emits nothing.
    s.refreshFullDiskAccess();
    QCOMPARE(spy.count(), 0);
    rig.access->store(true);
    s.refreshFullDiskAccess();
    QCOMPARE(spy.count(), 1);
    QVERIFY(s.hasFullDiskAccess());
    s.refreshFullDiskAccess();
    QCOMPARE(spy.count(), 1);
}

void SessionStatusTest::volumesAreReadAgainLater()
{
    // The volume delay is 300 ms, so the delayed read runs at about 300 ms.
    SessionRig rig(4s, 300ms);
    ScanSession& s = *rig.session;
    QVERIFY(s.volumes().isEmpty());
    QSignalSpy spy(&s, &ScanSession::volumesChanged);
    QElapsedTimer clock;
    clock.start();
    s.refreshVolumesLater();
    // A volume mounted after the call shows up when the delayed read runs.
    QTest::qWait(100);
    // This runs at about 100 ms, before the delayed read, so that read sees two volumes.
    rig.volumes->set(
        {volume("/", QStringLiteral("Computer")), volume("/media/usb", QStringLiteral("USB"))});
    QVERIFY(spy.wait(3000));
    // 290 rather than 300 leaves slack for timer coarseness.
    QVERIFY2(clock.elapsed() >= 290, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(s.volumes().size(), 2);
    QCOMPARE(s.volumes()[1].name, QStringLiteral("USB"));
}

void SessionStatusTest::everyCallReadsAgain()
{
    SessionRig rig(4s, 100ms);
    ScanSession& s = *rig.session;
    const int readsAtCreation = rig.volumes->reads();
    // The session reads once at creation. Two calls later make three reads in total, which shows
    // the calls are not merged.
    QCOMPARE(readsAtCreation, 1);
    QSignalSpy spy(&s, &ScanSession::volumesChanged);
    s.refreshVolumesLater();
    s.refreshVolumesLater();
    QTRY_COMPARE_WITH_TIMEOUT(rig.volumes->reads(), 3, 3000);
    // The extra wait lets a late volumesChanged arrive, so it would be counted.
    QTest::qWait(100);
    // The list did not change, so nothing is announced.
    QCOMPARE(spy.count(), 0);
}

void SessionStatusTest::directWriteOfEqualVolumesAnnouncesNothing()
{
    SessionRig rig;
    ScanSession& s = *rig.session;
    QSignalSpy spy(&s, &ScanSession::volumesChanged);
    // The rig's volume table is empty, so the session starts with an empty list and this write is
    // equal to it.
    s.setVolumes({});
    QCOMPARE(spy.count(), 0);
    s.setVolumes({volume("/", QStringLiteral("Computer"))});
    QCOMPARE(spy.count(), 1);
    VolumeInfo changed = volume("/", QStringLiteral("Computer"));
    // Only availableCapacity differs here, yet the spy counts a change, so the comparison covers
    // the capacity fields.
    changed.availableCapacity = 1;
    s.setVolumes({changed});
    QCOMPARE(spy.count(), 2);
}

// Factory called by SessionTestMain, which takes ownership of the returned object.
QObject* makeSessionStatusTest()
{
    return new SessionStatusTest;
}

#include "SessionStatusTest.moc"
