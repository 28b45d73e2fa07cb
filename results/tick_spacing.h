#pragma once

#include <QObject>
#include <QVector>

#include <qwt_interval.h>

class QwtPlot;

// Keeps a plot's tick labels apart: each axis gets the most major steps (never more than
// Qwt's own default of eight) whose labels, as they are written for those ticks, stand clear
// of each other along the canvas, and the library still chooses the ticks. Fits again as the
// plot changes size and whenever an axis' range changes (a run, a pan, a zoom), before the
// plot lays itself out and paints, so that both already use the new ticks. A child of the
// plot.
class TickSpacing : public QObject
{
    Q_OBJECT

public:
    explicit TickSpacing(QwtPlot *plot);

    bool eventFilter(QObject *watched, QEvent *event) override;

    // Whether labels centred at `centres` (pixels along the axis, in order) and `lengths`
    // long in the axis' direction leave at least `gap` pixels between neighbours.
    static bool labelsApart(const QVector<double> &centres, const QVector<int> &lengths, int gap);

private:
    void fit();
    // The canvas' length along the axis as the plot lays itself out with the ticks it has.
    double room(int axis) const;
    // Whether the labels of the axis' current ticks stand apart, with the usual gap or a
    // tight one; *count of them inside the scale.
    bool labelsFit(int axis, double room, bool tight, int *count) const;
    void setSteps(int axis, int steps);

    QwtPlot *plot;
    bool fitting = false;
    // What the last fit of each axis saw, to skip a fit that would find the same.
    struct Fitted
    {
        QwtInterval range;
        double room = -1;
    };
    Fitted fitted[2];
};
