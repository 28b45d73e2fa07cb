#pragma once

#include <QObject>

class QScrollArea;

// Scrolls a list to the row that keyboard focus enters. The scroll area follows focus by
// itself only while it moves from one of its rows to another; focus that comes in by Tab or
// Shift+Tab from outside the list could land on a row out of sight. Install it on every
// widget of the rows that takes focus; it belongs to the scroll area.
class RowInView : public QObject
{
    Q_OBJECT

public:
    explicit RowInView(QScrollArea *list);

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QScrollArea *list;
};
