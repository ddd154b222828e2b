// The panel shown when a scan fails: a warning symbol, "Couldn’t Scan Folder", the reason, and
// the buttons "Back" and "Try Again".
#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

namespace quillmore {

class ShadedLabel;

class ScanErrorView : public QWidget
{
    Q_OBJECT
  public:
    explicit ScanErrorView(QWidget* parent = nullptr);

    void setMessage(const QString& message);
    QString message() const;

    // The glass panel, centred in whatever room the view is given.
    QWidget* panel() const { return m_panel; }
    QPushButton* backButton() const { return m_back; }
    QPushButton* retryButton() const { return m_retry; }

  signals:
    void retryRequested();
    void dismissRequested();

  protected:
    void changeEvent(QEvent* event) override;

  private:
    void fitMessage();

    QWidget* m_panel;
    QLabel* m_title;
    ShadedLabel* m_message;
    QPushButton* m_back;
    QPushButton* m_retry;
};

} // namespace quillmore
