// The short confirmation over the results: a glass capsule with a check mark and the text, which
// slides up from the bottom edge of its parent while fading in, and back out when it is hidden.
// It is not laid out: it places itself centred, 18 pixels above its parent's bottom edge.
#pragma once

#include <QWidget>
#include <optional>

class QPropertyAnimation;

namespace quillmore {

class NoticeBanner : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(double progress READ progress WRITE setProgress)
  public:
    static constexpr int bottomGap = 18;

    explicit NoticeBanner(QWidget* parent);

    // Shows `text` (sliding in unless already shown), or slides out when absent.
    void setNotice(const std::optional<QString>& text);
    QString text() const { return m_text; }
    // The text as drawn at the banner's width: shortened in the middle only when it does not fit.
    QString shownText() const;
    // Whether a notice is meant to be shown; false as soon as it starts to slide out.
    bool isShowing() const { return m_showing; }

    // 0: below the bottom edge and transparent; 1: in place and opaque.
    double progress() const { return m_progress; }
    void setProgress(double progress);

    QSize sizeHint() const override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void place();

    QString m_text;
    bool m_showing = false;
    double m_progress = 0;
    QPropertyAnimation* m_animation;
};

} // namespace quillmore
