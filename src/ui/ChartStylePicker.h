// The toolbar's two-segment control that switches the results between the ring chart and the
// treemap; it shows a style and reports the one the user picks.
#pragma once

#ifndef Q_MOC_RUN
#include "ChartStyle.h"
#endif

#include <QWidget>

class QButtonGroup;
class QToolButton;

namespace quillmore {

class ChartStylePicker : public QWidget
{
    Q_OBJECT
  public:
    explicit ChartStylePicker(QWidget* parent = nullptr);

    // Does not emit styleChosen.
    void setStyle(ChartStyle style);
    ChartStyle style() const;
    QToolButton* button(ChartStyle style) const;

  signals:
    void styleChosen(quillmore::ChartStyle style);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void updateIcons();

    QButtonGroup* m_group;
};

} // namespace quillmore
