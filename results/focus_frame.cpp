/*
 * Mouse and focus events of the parent widget pass through the event filter, which records the
 * button state and has follow() show or hide the overlay, while painting and mask share area() so
 * that they cover the same ring.
 */
#include "focus_frame.h"

#include <QEvent>
#include <QPainter>
#include <QPalette>
#include <QPen>

FocusFrame::FocusFrame(QWidget *widget) : QwtWidgetOverlay(widget)
{
    hide();
}

bool FocusFrame::eventFilter(QObject *watched, QEvent *event)
{
    // The base class sees every event first, and its answer is returned unchanged, so the cases
    // below only observe and never swallow an event.
    const bool handled = QwtWidgetOverlay::eventFilter(watched, event);
    if (watched == parent()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            buttonDown = true;
            follow();
            break;
        case QEvent::MouseButtonRelease:
            buttonDown = false;
            follow();
            break;
        case QEvent::FocusIn:
        case QEvent::FocusOut:
            follow();
            break;
        default:
            break;
        }
    }
    return handled;
}

bool FocusFrame::wanted() const
{
    return parentWidget() && parentWidget()->hasFocus() && !buttonDown;
}

void FocusFrame::follow()
{
    if (wanted()) {
        raise();
        updateOverlay(); // shows the overlay as well
    } else {
        hide();
    }
}

void FocusFrame::drawOverlay(QPainter *painter) const
{
    QPen pen(palette().color(QPalette::Highlight), kWidth);
    pen.setJoinStyle(Qt::MiterJoin);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    // A pen is centred on its line: width 2 gives an inset of 1, so the stroke covers pixels 0 to
    // 2 from the edge.
    const qreal inset = kWidth / 2.0;
    painter->drawRect(QRectF(area()).adjusted(inset, inset, -inset, -inset));
}

QRegion FocusFrame::maskHint() const
{
    const QRect outer = area();
    // Only the ring is left: a 100×80 area loses its inner 96×76.
    return QRegion(outer).subtracted(QRegion(outer.adjusted(kWidth, kWidth, -kWidth, -kWidth)));
}

QRect FocusFrame::area() const
{
    // Inside the widget's own frame (the canvas' black line stays as it is).
    return parentWidget() ? parentWidget()->contentsRect() : rect();
}
