#pragma once

#include <QLabel>
#include <QList>
#include <QPointer>

class QwtPlot;

// One key for the whole window while it compares two runs: which lines are this run's and
// which the run before's. It stands in the row of the time axis title of the topmost plot
// shown, right of "Дни", outside every layout, so that showing it shrinks no plot. A child
// of the window.
class ComparisonKey : public QLabel
{
    Q_OBJECT

public:
    // plots: the window's plots, in the order they stand.
    ComparisonKey(QWidget *window, const QList<QwtPlot *> &plots);

    bool eventFilter(QObject *watched, QEvent *event) override;

    // Shows or hides the key and puts it in its place.
    void setWanted(bool wanted);
    // Into place again after the plots moved or changed size.
    void follow();

    // The text of the key.
    static QString text();

private:
    // The plots may go before the key as the window is destroyed.
    QList<QPointer<QwtPlot>> plots;
    bool wanted = false;
};
