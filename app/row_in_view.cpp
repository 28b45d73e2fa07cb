#include "row_in_view.h"

#include <QFocusEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QWidget>

#include <algorithm>

RowInView::RowInView(QScrollArea *list) : QObject(list), list(list)
{
}

bool RowInView::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::FocusIn)
        return false;
    // Not for a click: the row would move away under the pointer before the release.
    const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
    if (reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason)
        return false;
    auto *widget = qobject_cast<QWidget *>(watched);
    // The row is the widget's ancestor right below the list's content widget.
    while (widget && widget->parentWidget() != list->widget())
        widget = widget->parentWidget();
    if (!widget)
        return false;
    // Up or down only: the rows fill the viewport's width.
    QScrollBar *bar = list->verticalScrollBar();
    const int top = widget->mapTo(list->widget(), QPoint(0, 0)).y();
    const int bottom = top + widget->height();
    const int shown = list->viewport()->height();
    if (top < bar->value())
        bar->setValue(top);
    else if (bottom > bar->value() + shown)
        bar->setValue(std::min(top, bottom - shown));
    return false;
}
