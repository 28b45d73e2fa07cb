#pragma once

#include <QObject>

class QwtPlot;

// Keeps a plot's tick labels apart: as the plot changes size, each axis gets at most as many
// major steps as its labels have room for (never more than Qwt's own default of eight), and
// the library still chooses the ticks. Works before the plot lays itself out for the new
// size, so that layout already uses the new ticks. A child of the plot.
class TickSpacing : public QObject
{
    Q_OBJECT

public:
    explicit TickSpacing(QwtPlot *plot);

    bool eventFilter(QObject *watched, QEvent *event) override;

    // The most major steps an axis of `length` pixels can show, its labels `labelLength`
    // long in its direction and `gap` apart at least.
    static int mostSteps(int length, int labelLength, int gap);

private:
    void fit();

    QwtPlot *plot;
};
