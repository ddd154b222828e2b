// An indeterminate activity indicator: twelve spokes whose brightness turns around the centre.
// It animates only while shown, so a hidden indicator costs nothing.
#pragma once

#include <QWidget>

class QVariantAnimation;

namespace quillmore {

class ActivityIndicator : public QWidget
{
    Q_OBJECT
  public:
    explicit ActivityIndicator(int side = 32, QWidget* parent = nullptr);

    bool isAnimating() const;

    QSize sizeHint() const override { return {m_side, m_side}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    int m_side;
    double m_phase = 0; // 0 … 1, one turn
    QVariantAnimation* m_animation;
};

} // namespace quillmore
