/*
 * Implements the session-test helpers. FakeScanner records each requested location and returns a
 * stream over a fresh channel that the test feeds by hand. volume() builds a VolumeInfo with fixed
 * capacities, and DiskFixture creates real files and folders under a temporary folder. SessionRig
 * wires the fakes into a ScanSession. Its settings must exist before makeSession runs, and
 * fakeScanner only takes effect if it is set before makeSession.
 */
#include "SessionFixture.h"

#include "ScanChannel.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace quillmore::test {

ScanStream FakeScanner::scan(const std::string& location)
{
    locations.push_back(location);
    // Each call gets its own channel, so channels[i] feeds the stream for locations[i]; the stream
    // shares ownership of that channel with the test.
    channels.push_back(std::make_shared<ScanChannel>());
    return ScanStream(channels.back());
}

VolumeInfo volume(const std::string& mountPath, const QString& name)
{
    VolumeInfo info;
    info.id = mountPath;
    info.url = mountPath;
    info.name = name;
    // The capacities are fixed; a test that needs a different value edits the returned field, as
    // the status test does with availableCapacity.
    info.totalCapacity = 1000;
    info.availableCapacity = 500;
    info.isRoot = mountPath == "/";
    return info;
}

DiskFixture::DiskFixture()
{
    if (!m_dir.isValid())
        qFatal("cannot make a temporary folder");
}

std::string DiskFixture::path(const std::string& relative) const
{
    // encodeName gives the local 8-bit bytes, so the base joins byte-string names such as
    // "caf\xe9" without a round trip through UTF-16.
    const std::string base = QFile::encodeName(m_dir.path()).toStdString();
    // For example, path("") is the base itself, and path("a/b") is base + "/a/b".
    return relative.empty() ? base : base + "/" + relative;
}

void DiskFixture::makeFolder(const std::string& relative) const
{
    // decodeName converts the bytes back for QDir; mkpath also creates any missing parent folders.
    if (!QDir().mkpath(QFile::decodeName(QByteArray::fromStdString(path(relative)))))
        qFatal("cannot make a folder");
}

void DiskFixture::writeFile(const std::string& relative, size_t bytes) const
{
    // Raw bytes, so that names that are not UTF-8 can be made too.
    FILE* file = std::fopen(path(relative).c_str(), "wb");
    if (!file)
        qFatal("cannot write a file");
    // The file holds `bytes` copies of 'x', so writeFile("f", 3) writes "xxx".
    const std::string content(bytes, 'x');
    std::fwrite(content.data(), 1, content.size(), file);
    std::fclose(file);
}

SessionRig::SessionRig(std::chrono::milliseconds noticeDuration,
                       std::chrono::milliseconds volumeDelay)
{
    // Recents live in a file inside settingsDir, one per rig. The settings must exist before
    // makeSession, because the services receive only a raw pointer to them.
    settings = std::make_unique<QSettings>(settingsDir.filePath(QStringLiteral("settings.ini")),
                                           QSettings::IniFormat);
    makeSession(noticeDuration, volumeDelay);
}

void SessionRig::makeSession(std::chrono::milliseconds noticeDuration,
                             std::chrono::milliseconds volumeDelay)
{
    ScanSessionServices services;
    // Both lambdas capture copies of the shared pointers, so later store() or set() calls on the
    // rig are seen on the session's next read.
    services.probeFullDiskAccess = [access = access] { return access->load(); };
    services.readVolumes = [volumes = volumes] { return volumes->read(); };
    services.settings = settings.get();
    auto ownedPicker = std::make_unique<FakePicker>();
    auto ownedRevealer = std::make_unique<FakeRevealer>();
    auto ownedClipboard = std::make_unique<FakeClipboard>();
    // The raw pointers are taken before the moves below, because the moves leave the owning
    // pointers empty.
    picker = ownedPicker.get();
    revealer = ownedRevealer.get();
    clipboard = ownedClipboard.get();
    services.folderPicker = std::move(ownedPicker);
    services.revealer = std::move(ownedRevealer);
    services.clipboard = std::move(ownedClipboard);
    // Only with a fakeScanner is services.scan replaced; the fake ignores the second argument.
    if (fakeScanner)
        services.scan = [scanner = fakeScanner](const std::string& location,
                                                const std::vector<FileNodePtr>&) {
            return scanner->scan(location);
        };
    services.noticeDuration = noticeDuration;
    services.volumeRefreshDelay = volumeDelay;
    // The old session is destroyed before the new one is built, so two sessions never exist at
    // once over the same settings file.
    session.reset();
    session = std::make_unique<ScanSession>(std::move(services));
}

bool SessionRig::scan(const std::string& location, const std::optional<std::string>& locationID)
{
    session->startScan(location, locationID);
    return waitUntilSettled();
}

bool SessionRig::waitUntilSettled(int timeoutMs)
{
    // qWaitFor runs the event loop until scanning stops, or returns false once timeoutMs passes.
    // After scanning stops, the phase tells a finished scan from a failed one.
    if (!QTest::qWaitFor([&] { return !session->phase().isScanning(); }, timeoutMs))
        return false;
    return session->phase().isFinished();
}

} // namespace quillmore::test
