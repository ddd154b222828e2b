// One line of text that never wraps and never widens its layout: when the width offered is too
// small the text is shortened with "…" where the elide mode says.
#pragma once

#include <QWidget>
#include <functional>

namespace quillmore {

class ElidedLabel : public QWidget
{
    Q_OBJECT
  public:
    explicit ElidedLabel(Qt::TextElideMode mode = Qt::ElideRight, QWidget* parent = nullptr);

    void setText(const QString& text);
    const QString& text() const { return m_text; }
    // The text as drawn at the current width.
    QString displayedText() const;
    void setAlignment(Qt::Alignment alignment);
    // The text colour from the palette; the palette's text colour when not set.
    void setShade(std::function<QColor(const QPalette&)> shade);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    QString m_text;
    Qt::TextElideMode m_mode;
    Qt::Alignment m_alignment = Qt::AlignLeft | Qt::AlignVCenter;
    std::function<QColor(const QPalette&)> m_shade;
};

} // namespace quillmore
