#pragma once

#include "data_table.h"

#include <QColor>
#include <QList>
#include <QPointF>
#include <QString>
#include <QVector>

#include <qwt_plot_intervalcurve.h>
#include <qwt_samples.h>

#include <vector>

class QwtPlot;
class QwtPlotCurve;

// The middle 90 % of many runs at each place of the time axis: from the 5th percentile
// (minimum) to the 95th (maximum), and the median there.
class SpreadCurve : public QwtPlotIntervalCurve
{
public:
    enum class Shape { Band, Whiskers, Outline };
    SpreadCurve(const QString &title, const QColor &colour, Shape shape);

    // The median at each sample, where the plot draws no item of its own with it (the ill
    // stages together); empty otherwise.
    QVector<double> medians;
    // Whiskers drawn beside the middle of their column, so that two sets on one column
    // stand apart: the readout takes them at value - offset.
    double offset = 0;
    // One of the run before's outlines, not this run's spread.
    bool previousRun = false;
    int rtti() const override { return kRtti; }
    static constexpr int kRtti = QwtPlotItem::Rtti_PlotUserItem + 31;
};

// The band of a curve pointwise: sample i from low[i] to high[i] at low[i]'s x.
QVector<QwtIntervalSample> bandOf(const QVector<QPointF> &low, const QVector<QPointF> &high);
// Whiskers over columns: value i from low[i] to high[i], at x = firstX + i * width.
QVector<QwtIntervalSample> whiskersOf(const QList<double> &low, const QList<double> &high,
                                      double firstX, double width);

// One plot's spread of many runs: a band under each curve or whiskers over each set of
// columns, and one legend entry «90 % запусков» in grey for all of them, shown only after
// many runs. The run before's spread, once kept, is drawn as outlines while the plot
// compares. Items are made once; the plot owns those attached.
class PlotSpread
{
public:
    explicit PlotSpread(QwtPlot *plot);
    ~PlotSpread();
    PlotSpread(const PlotSpread &) = delete;
    PlotSpread &operator=(const PlotSpread &) = delete;

    // A band under `curve`, in its colour and with its title (the readout pairs them so).
    void addBand(const QwtPlotCurve *curve);
    // Whiskers over columns, titled like the series they belong to.
    void addWhiskers(const QString &title, const QColor &colour, double offset = 0);

    // The new samples of every band, in the order they were added; the ones shown so far
    // become the run before's. Empty (a single run): nothing of the spread shows.
    void update(const std::vector<QVector<QwtIntervalSample>> &samples,
                const std::vector<QVector<double>> &medians = {});
    // The run before's outlines shown or not (the plot compares).
    void showPrevious(bool shown);

    bool shown() const { return !current.empty() && current.front()->plot(); }
    bool previousShown() const { return !previous.empty() && previous.front()->plot(); }
    const std::vector<SpreadCurve *> &items() const { return current; }
    const std::vector<SpreadCurve *> &previousItems() const { return previous; }
    SpreadCurve *legendEntry() const { return legend; }
    QwtPlot *target() const { return plot; }
    // While shown, each column of a series with a spread becomes three: «<series>, медиана»,
    // «<series>, 5 %» and «<series>, 95 %», at the series' own places.
    void addColumns(QVector<TableColumn> &columns) const;
    // The highest 95th percentile shown, with the run before's where it shows; 0 if none.
    double top() const;
    // The legend entry's title, «90 % запусков».
    static QString legendTitle();

private:
    void attach(SpreadCurve *item, bool on);

    QwtPlot *plot;
    std::vector<SpreadCurve *> current;
    std::vector<SpreadCurve *> previous;
    SpreadCurve *legend;
};
