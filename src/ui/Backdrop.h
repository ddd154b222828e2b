// The window's colour wash behind every screen of the detail pane: soft blue, purple, teal,
// indigo and pink at the corners and the centre, fainter in dark appearance. It follows the
// widget's palette and draws nothing else.
#pragma once

#include <QPixmap>
#include <QWidget>

namespace quillmore {

class Backdrop : public QWidget
{
    Q_OBJECT
  public:
    explicit Backdrop(QWidget* parent = nullptr);
    // The wash's overall opacity for the current palette: 0.55 dark, 0.8 light.
    double washOpacity() const;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    // The wash drawn once per size, ratio and palette: gradients cost several milliseconds a
    // paint, and the backdrop is repainted under every screen change and every animation frame.
    QPixmap m_wash;
    QColor m_washWindowColour;
};

} // namespace quillmore
