// The panel shown when a scan fails: a warning symbol, "Couldn’t Scan Folder", the reason, and
// the buttons "Back" and "Try Again".
#pragma once

#include <QWidget>

namespace quillmore {

class ScanErrorView : public QWidget
{
    Q_OBJECT
  public:
    explicit ScanErrorView(QWidget* parent = nullptr);

    void setMessage(const QString& message);
    QString message() const;

  signals:
    void retryRequested();
    void dismissRequested();
};

} // namespace quillmore
