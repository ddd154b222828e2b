// Where the session stands: nothing shown, a scan running, a finished tree, or a failed scan.
#pragma once

#include "FileNode.h"
#include "ScanStream.h"

#include <QMetaType>
#include <QString>

namespace quillmore {

// A small tagged value. It has no equality on purpose: every assignment of the session's phase
// is announced, since a progress record equal to the last one still means the scan is alive.
class ScanPhase
{
  public:
    enum class Kind { Idle, Scanning, Finished, Failed };

    ScanPhase() = default;
    static ScanPhase idle() { return {}; }
    static ScanPhase scanning(ScanProgress progress);
    static ScanPhase finished(FileNodePtr root);
    static ScanPhase failed(QString message);

    Kind kind() const noexcept { return m_kind; }
    bool isIdle() const noexcept { return m_kind == Kind::Idle; }
    bool isScanning() const noexcept { return m_kind == Kind::Scanning; }
    bool isFinished() const noexcept { return m_kind == Kind::Finished; }
    bool isFailed() const noexcept { return m_kind == Kind::Failed; }

    // Scanning: the latest progress record; otherwise an empty one.
    const ScanProgress& progress() const noexcept { return m_progress; }
    // Finished: the root of the tree shown; otherwise null.
    const FileNodePtr& root() const noexcept { return m_root; }
    // Failed: the sentence to show; otherwise empty.
    const QString& message() const noexcept { return m_message; }

  private:
    Kind m_kind = Kind::Idle;
    ScanProgress m_progress;
    FileNodePtr m_root;
    QString m_message;
};

} // namespace quillmore

Q_DECLARE_METATYPE(quillmore::ScanPhase)
