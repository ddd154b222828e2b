// The panel shown while a scan runs: which folder, how many items and bytes so far, the path
// being read (shortened in the middle), and "Cancel" (also Escape).
#pragma once

#ifndef Q_MOC_RUN
#include "ScanStream.h"
#endif

#include <QWidget>

class QLabel;
class QPushButton;

namespace quillmore {

class ActivityIndicator;
class ElidedLabel;

class ScanProgressView : public QWidget
{
    Q_OBJECT
  public:
    explicit ScanProgressView(QWidget* parent = nullptr);

    void setProgress(const ScanProgress& progress);
    void setFolderName(const QString& folderName);

    // The glass panel, 540 wide, centred in whatever room the view is given.
    QWidget* panel() const { return m_panel; }
    ElidedLabel* titleLabel() const { return m_title; }
    // The counts row as read: "1,234 items · 5.6 MB".
    QString countsText() const;
    ElidedLabel* pathLabel() const { return m_path; }
    QPushButton* cancelButton() const { return m_cancel; }

  signals:
    void cancelRequested();

  protected:
    void changeEvent(QEvent* event) override;

  private:
    void applyFonts();

    QWidget* m_panel;
    ActivityIndicator* m_indicator;
    ElidedLabel* m_title;
    QLabel* m_count;
    QLabel* m_itemsWord;
    QLabel* m_separator;
    QLabel* m_bytes;
    ElidedLabel* m_path;
    QPushButton* m_cancel;
};

} // namespace quillmore
