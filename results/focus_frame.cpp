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
    if (watched == parent()) {
        auto *widget = static_cast<QWidget *>(watched);
        switch (event->type()) {
        case QEvent::FocusIn:
        case QEvent::MouseButtonRelease:
            showFor(widget);
            break;
        case QEvent::FocusOut:
        case QEvent::MouseButtonPress:
            hide();
            break;
        default:
            break;
        }
    }
    return QwtWidgetOverlay::eventFilter(watched, event);
}

void FocusFrame::showFor(QWidget *widget)
{
    if (!widget->hasFocus())
        return;
    show();
    raise();
    updateOverlay();
}

void FocusFrame::drawOverlay(QPainter *painter) const
{
    QPen pen(palette().color(QPalette::Highlight), kWidth);
    pen.setJoinStyle(Qt::MiterJoin);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    const qreal inset = kWidth / 2.0;
    painter->drawRect(QRectF(area()).adjusted(inset, inset, -inset, -inset));
}

QRegion FocusFrame::maskHint() const
{
    const QRect outer = area();
    return QRegion(outer).subtracted(QRegion(outer.adjusted(kWidth, kWidth, -kWidth, -kWidth)));
}

QRect FocusFrame::area() const
{
    // Inside the widget's own frame (the canvas' black line stays as it is).
    return parentWidget() ? parentWidget()->contentsRect() : rect();
}
