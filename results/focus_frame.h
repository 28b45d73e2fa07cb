#pragma once

#include <QPointer>

#include <qwt_widget_overlay.h>

// A frame in the highlight colour around a widget while it has the keyboard focus: the plot
// canvas' own focus indicator is too faint to find. Drawn just outside the widget, over its
// parent, so that it never covers what the widget shows along its edges (a line at 0 or at
// the population), and again whenever the widget moves or changes size. Away while a mouse
// button is down on the widget (the panner moves a picture of the canvas then). A child of
// the widget's parent.
class FocusFrame : public QwtWidgetOverlay
{
    Q_OBJECT

public:
    explicit FocusFrame(QWidget *widget);

    bool eventFilter(QObject *watched, QEvent *event) override;

    // The frame of a widget; nullptr if it has none.
    static FocusFrame *of(const QWidget *widget);

    // The widget framed.
    QWidget *framed() const { return target; }
    // Where the frame is drawn, in its parent's coordinates: around the widget's geometry.
    QRect area() const;

    // How wide the frame is, in the widget's own pixels.
    static constexpr int kWidth = 2;

protected:
    void drawOverlay(QPainter *painter) const override;
    QRegion maskHint() const override;

private:
    bool wanted() const;
    void follow();

    QPointer<QWidget> target;
    bool buttonDown = false;
};
