// The start screen while nothing is scanned: the product, one sentence on what to do, a large
// "Scan a Folder…" button, three feature chips, and the Full Disk Access button while the
// session says access is missing.
#pragma once

#include <QWidget>

namespace quillmore {

class ScanSession;

class WelcomeView : public QWidget
{
    Q_OBJECT
  public:
    explicit WelcomeView(ScanSession* session, QWidget* parent = nullptr);
};

} // namespace quillmore
