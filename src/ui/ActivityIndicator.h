// A small spinning arc that says work is going on in the background; it only turns while shown.
#pragma once

#include <QWidget>

namespace quillmore {

class ActivityIndicator : public QWidget
{
    Q_OBJECT
  public:
    explicit ActivityIndicator(QWidget* parent = nullptr);
    QSize sizeHint() const override { return {18, 18}; }
    bool isSpinning() const { return m_timer != 0; }

  protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    int m_timer = 0;
    int m_angle = 0;
};

} // namespace quillmore
