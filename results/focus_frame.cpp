/*
 * Draws a highlight-coloured frame just outside one widget, on an overlay that belongs to the
 * widget's parent. Events of both widgets arrive in eventFilter, which keeps the button state and
 * calls follow to show or hide the frame. The mask and the painting take their rectangle from
 * area, so they stay in step.
 */
#include "focus_frame.h"

#include <QEvent>
#include <QPainter>
#include <QPalette>
#include <QPen>

FocusFrame::FocusFrame(QWidget *widget) : QwtWidgetOverlay(widget->parentWidget()), target(widget)
{
    setObjectName(QStringLiteral("focusFrame"));
    widget->installEventFilter(this);
    hide();
}

FocusFrame *FocusFrame::of(const QWidget *widget)
{
    if (!widget || !widget->parentWidget())
        return nullptr;
    // Siblings may have frames in the same parent, so the framed widget decides.
    for (FocusFrame *frame :
         widget->parentWidget()->findChildren<FocusFrame *>(QString(), Qt::FindDirectChildrenOnly))
        if (frame->framed() == widget)
            return frame;
    return nullptr;
}

bool FocusFrame::eventFilter(QObject *watched, QEvent *event)
{
    // The base class goes first: it fits the overlay to the resized parent, and follow then builds
    // the mask on that size.
    const bool handled = QwtWidgetOverlay::eventFilter(watched, event);
    if (watched == parent() && event->type() == QEvent::Resize)
        follow();
    if (watched == target) {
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
        case QEvent::Resize:
        case QEvent::Move:
        case QEvent::Show:
        case QEvent::Hide:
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
    return target && target->hasFocus() && target->isVisible() && !buttonDown;
}

void FocusFrame::follow()
{
    if (wanted()) {
        raise();
        updateOverlay(); // the mask for the new place, and shows the overlay as well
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
    // A stroke is centred on its path, so half its width inwards keeps all of it inside area and
    // the mask.
    const qreal inset = kWidth / 2.0;
    painter->drawRect(QRectF(area()).adjusted(inset, inset, -inset, -inset));
}

QRegion FocusFrame::maskHint() const
{
    // The hole is exactly the widget's geometry: with a width of 2, a widget 100 wide gives an
    // outer rectangle of 104 and a hole of 100.
    const QRect outer = area();
    return QRegion(outer).subtracted(QRegion(outer.adjusted(kWidth, kWidth, -kWidth, -kWidth)));
}

QRect FocusFrame::area() const
{
    return target ? target->geometry().adjusted(-kWidth, -kWidth, kWidth, kWidth) : QRect();
}
