// A named symbol drawn at a fixed size in a colour taken from the palette, so that it follows
// light and dark. A symbol that the icon theme lacks takes no room at all, unless a drawing of
// our own stands in for it.
#pragma once

#include <QColor>
#include <QPalette>
#include <QWidget>
#include <functional>
#include <string>

namespace quillmore {

class SymbolLabel : public QWidget
{
    Q_OBJECT
  public:
    using TintFunction = std::function<QColor(const QPalette&)>;
    // Draws a stand-in glyph into a square in the given colour.
    using Fallback = std::function<void(QPainter&, const QRectF&, const QColor&)>;

    SymbolLabel(std::string symbol, int side, TintFunction tint, Fallback fallback = {},
                QWidget* parent = nullptr);

    // Whether anything is drawn: the theme's icon or the stand-in.
    bool hasGlyph() const;
    const std::string& symbol() const { return m_symbol; }

    QSize sizeHint() const override { return {m_side, m_side}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    std::string m_symbol;
    int m_side;
    TintFunction m_tint;
    Fallback m_fallback;
    bool m_hasIcon;
};

// A right-pointing chevron stroked into `rect`, for where the theme has no chevron glyph.
void paintChevron(QPainter& painter, const QRectF& rect, const QColor& color);

// A warning triangle with an exclamation mark, filled in `color`.
void paintWarningTriangle(QPainter& painter, const QRectF& rect, const QColor& color);

} // namespace quillmore
