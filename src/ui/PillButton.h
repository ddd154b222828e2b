// A push button drawn by us as a rounded pill, so that the screens' main actions look the same
// under every widget style: accent-filled (prominent), faintly filled (bordered) or on glass.
// Its optional symbol is tinted like its text.
#pragma once

#include <QMargins>
#include <QPushButton>
#include <string>

namespace quillmore {

class PillButton : public QPushButton
{
    Q_OBJECT
  public:
    enum class Kind { Prominent, Bordered, Glass };

    PillButton(const QString& text, Kind kind, QWidget* parent = nullptr);

    // A symbol before the text; one the icon theme lacks is left out with its gap.
    void setSymbol(std::string symbol);
    bool hasSymbol() const;
    void setPadding(const QMargins& padding);
    Kind kind() const { return m_kind; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

  private:
    int symbolSide() const;
    QColor textColor() const;

    Kind m_kind;
    std::string m_symbol;
    QMargins m_padding{16, 7, 16, 7};
    bool m_hovered = false;
    bool m_keyboardFocus = false;
};

} // namespace quillmore
