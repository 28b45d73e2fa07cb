#pragma once

#include "data_table.h"

#include <QList>
#include <QObject>
#include <QPointF>
#include <QString>
#include <QVector>

#include <qwt_samples.h>

#include <limits>
#include <memory>
#include <vector>

class PlotActions;
class PlotReadout;
class PlotSpread;
class QAction;
class QwtPlot;
class QwtPlotCurve;
class QwtPlotHistogram;
class QwtPlotItem;
class QwtPlotMultiBarChart;
class QColor;
class QLabel;

// One plot of the results window and all it shows: its items (this run's, the run before's
// and, per series, room for more of the same series), its readout, its actions and its
// summary. The window lays the plots out and hands each panel its series; a panel touches
// nothing but its own plot. The plot owns the items attached to it, the panel those it
// keeps detached; the window owns the panels and drops them before its plots.
class PlotPanel : public QObject
{
    Q_OBJECT

public:
    ~PlotPanel() override;

    QwtPlot *plot() const { return thePlot; }
    PlotReadout *readout() const;
    PlotActions *actions() const;

    // Whether the window's shared switch is on, and whether this plot shows a run before
    // beside this one (it is on and there was one).
    bool comparing() const;
    bool showsPreviousRun() const;
    // After the switch changed: the run before shown or taken away, axes, summary, replot.
    void comparisonChanged();

    // The plot's series as the table "Копировать данные" copies: this run's in legend order,
    // then, while compared, the run before's in the same order. After many runs each of this
    // run's series is its median, 5th and 95th percentile.
    QVector<TableColumn> table() const;

    // The spread of many runs (plot_spread.h): which band or whiskers follow which series is
    // the window's to say. Shown after many runs, whose median update() draws.
    PlotSpread *spread() const { return theSpread.get(); }
    // After many runs' median went in through update(): the value axis up to `top` at least
    // (where the run fixes it) and their summary.
    void finishSpread(double top, const QString &summary);
    // A single run: this run has no spread; the one before, if it had, is outlined.
    void forgetSpread();

    // How the run before is drawn: its series' colour at this opacity (0..255), this thin,
    // in these dashes (in pen widths, dash then gap), without symbols.
    static constexpr int kPreviousRunAlpha = 130;
    static constexpr int kPreviousRunOverColumnsAlpha = 220;
    static constexpr double kPreviousRunWidth = 1.5;
    static QVector<qreal> previousRunDashes() { return {4, 3}; }

protected:
    struct Style
    {
        QString unit;           // after every value in the readout: "чел.", "у.е."
        bool fractions = false; // levels written with decimals
        int leftLabelLimit = 0; // the left axis' longest full label, 0 for no limit
        bool counts = false;    // the left axis counts people: from 0, whole people
    };

    // The plot is styled already; the subclass attaches its items, adds their tracks and
    // then calls finishSetUp().
    PlotPanel(QwtPlot *plot, QAction *compare, const Style &style);

    // One series of the plot: this run's item and the run before's, which follows it. A
    // further item of the same series (the spread of many runs) belongs here too.
    struct Track
    {
        QwtPlotItem *current = nullptr;
        // The run before: a curve (of a curve, or the stage chart's step line) or a histogram.
        QwtPlotCurve *previousCurve = nullptr;
        QwtPlotHistogram *previousHistogram = nullptr;
        // What the run before showed, kept whether or not it is shown.
        QVector<QPointF> previousPoints;
        QVector<QwtIntervalSample> previousIntervals;

        QwtPlotItem *previous() const;
        bool empty() const { return previousPoints.isEmpty() && previousIntervals.isEmpty(); }
    };

    // The run before of a curve: the same series, thin and dashed, below this run's line.
    void followCurve(QwtPlotCurve *current);
    // The run before of a histogram: its outline over this run's columns.
    void followHistogram(QwtPlotHistogram *current);
    // The run before of a stacked chart: the first `bars` bars' total as a step line, with
    // its own title and colour.
    void followChart(QwtPlotMultiBarChart *current, const QString &title, const QColor &colour,
                     int bars);

    void finishSetUp();

    const std::vector<Track> &tracks() const { return trackList; }

    // Around an update: keepRun() before the items get this run's samples (what they held
    // becomes the run before), finishRun() after it with the ranges the run sets (the left
    // axis scaled to the data when yMax is not a number) and its summary; then replot.
    void keepRun();
    void finishRun(double xMax, double yMax, const QString &summary);

    // The run before in one sentence, from what the tracks keep; empty if there is nothing.
    virtual QString previousSummary() const = 0;
    // After the axes and the summary were set (a run, the comparison switched): what the
    // plot adds of its own. The summary as it stands is passed and may be added to.
    virtual void settled(QString *summary) { Q_UNUSED(summary) }

    static constexpr double kScaledToData = std::numeric_limits<double>::quiet_NaN();

private:
    void showPrevious();
    void settle(bool newRun);

    QwtPlot *thePlot;
    QAction *compare;
    Style style;
    std::vector<Track> trackList;
    int chartBars = 0;              // of the stage chart's step line

    bool updated = false;
    double xMax = 0;
    double yMax = kScaledToData;
    bool hadRun = false; // a run before this one, whose ranges follow
    double previousXMax = 0;
    double previousYMax = kScaledToData;
    QString runSummary;
    QString previousRunSummary;
    std::unique_ptr<PlotSpread> theSpread;
};

// "Течение эпидемии": the infected, the uninfected and the dead.
class CoursePanel : public PlotPanel
{
    Q_OBJECT

public:
    CoursePanel(QwtPlot *plot, QAction *compare);
    void update(const QVector<QPointF> &infected, const QVector<QPointF> &uninfected,
                const QVector<QPointF> &dead, int population);

    QwtPlotCurve *infectedCurve = nullptr;
    QwtPlotCurve *uninfectedCurve = nullptr;
    QwtPlotCurve *deadCurve = nullptr;

protected:
    QString previousSummary() const override;
};

// "Динамика заболевания": the four stages stacked, one column per half-day step.
class StagePanel : public PlotPanel
{
    Q_OBJECT

public:
    StagePanel(QwtPlot *plot, QAction *compare);
    void update(const QList<double> &activeBars, const QList<double> &incubationBars,
                const QList<double> &terminalBars, const QList<double> &healthyBars);

    QwtPlotMultiBarChart *stageChart = nullptr;

protected:
    QString previousSummary() const override;
};

// "Смертность / выздоровление": deaths and recoveries per two days.
class DailyPanel : public PlotPanel
{
    Q_OBJECT

public:
    DailyPanel(QwtPlot *plot, QAction *compare);
    void update(const QList<double> &deathsPerDay, const QList<double> &recoveriesPerDay);

    QwtPlotHistogram *deathsHistogram = nullptr;
    QwtPlotHistogram *recoveriesHistogram = nullptr;

protected:
    QString previousSummary() const override;
};

// "Больницы": the occupied beds.
class HospitalPanel : public PlotPanel
{
    Q_OBJECT

public:
    HospitalPanel(QwtPlot *plot, QAction *compare);
    void update(const QVector<QPointF> &occupiedBeds, double bedsFullAt);

    QwtPlotCurve *hospitalCurve = nullptr;

protected:
    QString previousSummary() const override;
};

// "Обстановка": infectiousness of the surroundings, panic and social activity.
class SituationPanel : public PlotPanel
{
    Q_OBJECT

public:
    SituationPanel(QwtPlot *plot, QAction *compare);
    void update(const QVector<QPointF> &infectiousness, const QVector<QPointF> &activity,
                const QVector<QPointF> &panic);

    QwtPlotCurve *infectiousnessCurve = nullptr;
    QwtPlotCurve *panicCurve = nullptr;
    QwtPlotCurve *activityCurve = nullptr;

    // The highest value the plot holds (both runs while compared), and the note on its canvas
    // while values lie above what it shows ("выше: до 381").
    double highestValue() const;
    const QLabel *aboveNote() const { return above; }
    // "выше: до 381", for the highest value.
    static QString aboveText(double highest);

protected:
    QString previousSummary() const override;
    void settled(QString *summary) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void followView();

    QLabel *above = nullptr; // on the canvas, not a plot item: it shows no series
};
