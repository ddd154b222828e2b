// A picture of what a widget showed a moment ago, laid over it and faded out, so that swapping
// one screen or chart for another cross-fades instead of jumping. It deletes itself when done.
#pragma once

#include <QPixmap>
#include <QWidget>

namespace quillmore {

class FadeOverlay : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(double opacity READ opacity WRITE setOpacity)
  public:
    static constexpr int defaultDuration = 200;

    // Takes the picture of `area` (in `host`'s coordinates) now; call before changing what
    // `host` shows. Does nothing for a hidden host, where there is nothing to fade.
    static void fadeOut(QWidget* host, QRect area, int duration = defaultDuration);
    static void fadeOut(QWidget* host, int duration = defaultDuration)
    {
        fadeOut(host, host->rect(), duration);
    }

    double opacity() const { return m_opacity; }
    void setOpacity(double opacity);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    FadeOverlay(QWidget* host, QRect area, QPixmap picture);

    QPixmap m_picture;
    double m_opacity = 1;
};

} // namespace quillmore
