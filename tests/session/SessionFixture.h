// Fakes for the session's collaborators and small on-disk fixtures for the session tests.
#pragma once

#include "ScanSession.h"

#include <QList>
#include <QSettings>
#include <QTemporaryDir>
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace quillmore {
class ScanChannel;
}

namespace quillmore::test {

class FakePicker : public FolderPicker
{
  public:
    void chooseFolder(const std::optional<std::string>& startFolder,
                      std::function<void(std::optional<std::string>)> done) override
    {
        lastStart = startFolder;
        ++calls;
        done(answer);
    }
    std::optional<std::string> answer;
    std::optional<std::string> lastStart;
    int calls = 0;
};

class FakeRevealer : public FileRevealer
{
  public:
    void reveal(const std::vector<std::string>& paths) override { calls.push_back(paths); }
    std::vector<std::vector<std::string>> calls;
};

class FakeClipboard : public Clipboard
{
  public:
    void setText(const QString& text) override { texts.push_back(text); }
    std::vector<QString> texts;
};

// The volume table the session reads; the session reads it on worker threads too.
class FakeVolumes
{
  public:
    QList<VolumeInfo> read()
    {
        std::lock_guard lock(m_mutex);
        ++m_reads;
        return m_volumes;
    }
    void set(QList<VolumeInfo> volumes)
    {
        std::lock_guard lock(m_mutex);
        m_volumes = std::move(volumes);
    }
    int reads()
    {
        std::lock_guard lock(m_mutex);
        return m_reads;
    }

  private:
    std::mutex m_mutex;
    QList<VolumeInfo> m_volumes;
    int m_reads = 0;
};

// A scanner whose streams the test feeds by hand.
class FakeScanner
{
  public:
    ScanStream scan(const std::string& location);
    std::vector<std::string> locations;
    std::vector<std::shared_ptr<ScanChannel>> channels;
};

VolumeInfo volume(const std::string& mountPath, const QString& name);

// A temporary folder with helpers that create files and folders inside it.
class DiskFixture
{
  public:
    DiskFixture();
    // Absolute path of a relative one ("" for the fixture's own folder).
    std::string path(const std::string& relative = {}) const;
    void makeFolder(const std::string& relative) const;
    void writeFile(const std::string& relative, size_t bytes) const;

  private:
    QTemporaryDir m_dir;
};

// A session over fakes, with its recent locations in a settings file of its own.
struct SessionRig
{
    explicit SessionRig(std::chrono::milliseconds noticeDuration = std::chrono::seconds(4),
                        std::chrono::milliseconds volumeDelay = std::chrono::seconds(2));

    QTemporaryDir settingsDir;
    std::unique_ptr<QSettings> settings;
    std::shared_ptr<FakeVolumes> volumes = std::make_shared<FakeVolumes>();
    std::shared_ptr<std::atomic<bool>> access = std::make_shared<std::atomic<bool>>(false);
    FakePicker* picker = nullptr;
    FakeRevealer* revealer = nullptr;
    FakeClipboard* clipboard = nullptr;
    // When set before makeSession, scans come from it instead of the disk.
    std::shared_ptr<FakeScanner> fakeScanner;
    std::unique_ptr<ScanSession> session;

    void makeSession(std::chrono::milliseconds noticeDuration = std::chrono::seconds(4),
                     std::chrono::milliseconds volumeDelay = std::chrono::seconds(2));
    // Starts a scan and waits until it finished (or failed); true when it finished.
    bool scan(const std::string& location, const std::optional<std::string>& locationID = {});
    bool waitUntilSettled(int timeoutMs = 20000);
};

} // namespace quillmore::test
