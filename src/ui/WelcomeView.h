// The start screen while nothing is scanned: the product, one sentence on what to do, a large
// "Scan a Folder…" button, three feature chips, and the Full Disk Access button while the
// session says access is missing.
#pragma once

#include <QPointer>
#include <QWidget>

class QPushButton;

namespace quillmore {

class ScanSession;

class WelcomeView : public QWidget
{
    Q_OBJECT
  public:
    explicit WelcomeView(ScanSession* session, QWidget* parent = nullptr);

    QPushButton* scanButton() const { return m_scanButton; }
    // Shown only while the session lacks Full Disk Access.
    QPushButton* accessButton() const { return m_accessButton; }

  private:
    void followAccess();

    QPointer<ScanSession> m_session;
    QPushButton* m_scanButton;
    QWidget* m_accessRow;
    QPushButton* m_accessButton;
};

} // namespace quillmore
