// A label whose text takes one of the foreground shades (secondary, tertiary, …) of the palette
// around it, and keeps taking it when the palette turns light or dark.
#pragma once

#include <QLabel>
#include <functional>

namespace quillmore {

class ShadedLabel : public QLabel
{
    Q_OBJECT
  public:
    using Shade = std::function<QColor(const QPalette&)>;

    ShadedLabel(const QString& text, Shade shade, QWidget* parent = nullptr);

    // Wraps the text at `maxWidth` and fixes the label's size to what the text needs: as wide as
    // its longest line up to the limit, and as tall as its wrapped lines. Box layouts that
    // centre a wrapping label otherwise give it the height of a single line. Call again after
    // the text or the font changed.
    void fitToWidth(int maxWidth);

  protected:
    void changeEvent(QEvent* event) override;

  private:
    void applyShade();

    Shade m_shade;
    bool m_applying = false;
};

} // namespace quillmore
