#pragma once

#include <qwt_widget_overlay.h>

// A frame in the highlight colour just inside a widget's own frame while it has the
// keyboard focus: the plot canvas' own focus indicator is too faint to find. Drawn over the
// canvas without a replot; away while a mouse button is down (the panner moves a picture of
// the canvas then).
class FocusFrame : public QwtWidgetOverlay
{
    Q_OBJECT

public:
    explicit FocusFrame(QWidget *widget);

    bool eventFilter(QObject *watched, QEvent *event) override;

    // How wide the frame is, in the widget's own pixels.
    static constexpr int kWidth = 2;

protected:
    void drawOverlay(QPainter *painter) const override;
    QRegion maskHint() const override;

private:
    bool wanted() const;
    void follow();
    QRect area() const;

    bool buttonDown = false;
};
