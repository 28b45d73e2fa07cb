#pragma once

#include "data_table.h"

#include <QDialog>
#include <QList>
#include <QPointF>
#include <QVector>

#include <vector>

struct EnsembleSeries;
struct ResultSeries;
class GraphsDialogForm;
class PlotSpread;
class QwtPlot;
class QwtPlotCurve;
class QwtPlotHistogram;
class QwtPlotMultiBarChart;
class QColor;
class QShortcut;
class QString;

// The results window: five plots of one simulation run.
class GraphsDialog : public QDialog
{
    Q_OBJECT

public:
    explicit GraphsDialog(QWidget *parent = nullptr);
    ~GraphsDialog() override;

    // Hands one run's series to the five update operations below. Each operation also
    // writes its plot's accessible description: a plain-words summary of what it shows.
    void updatePlots(const ResultSeries &series);

    void updateTotalPlot(const QVector<QPointF> &infected, const QVector<QPointF> &uninfected,
                         const QVector<QPointF> &dead, int population);
    // bedsFullAt: x of the step the beds ran out, -1 if they never did (for the description).
    void updateHospitalPlot(const QVector<QPointF> &occupiedBeds, double bedsFullAt = -1);
    void updateSituationPlot(const QVector<QPointF> &infectiousness,
                             const QVector<QPointF> &activity, const QVector<QPointF> &panic);
    void updateStagePlot(const QList<double> &activeBars, const QList<double> &incubationBars,
                         const QList<double> &terminalBars, const QList<double> &healthyBars);
    void updateDailyPlot(const QList<double> &deathsPerDay, const QList<double> &recoveriesPerDay);

    // The form's widgets, for tests and screenshots.
    const GraphsDialogForm *form() const { return ui; }

    // Whether each plot shows the run before this one beside it ("Сравнивать с предыдущим
    // запуском", off at start). Each update keeps the run it replaces either way, so that
    // switching on compares the last two runs.
    bool comparing() const;
    void setComparing(bool on);

    // Many runs of one scenario. While they go the window shows how far they are with the
    // time left, "Остановить" (Escape too) and the busy cursor; the plots keep what they show.
    void ensembleStarted(int runs);
    void ensembleProgress(int finishedRuns, int totalRuns);
    // The runs have ended or were stopped: with at least two finished the plots show their
    // median and middle 90 %, otherwise they keep what they showed. True when they changed.
    bool ensembleFinished(const EnsembleSeries &series);
    bool ensembleRunning() const;

signals:
    // "Остановить", Escape, or the window closed while many runs go.
    void stopRequested();

public slots:
    void on_actionCompare_toggled(bool on);

private:
    struct Reference;
    struct PlotState;

    void setupPlot(QwtPlot *plot, const QColor &tint, const QString &title);
    void createPlotItems();
    void createReferences();
    // The spread of many runs: its items made once, shown after many runs, gone after one.
    void createSpreads();
    void showEnsemble(const EnsembleSeries &series);
    void forgetSpreads();
    PlotSpread *spreadOf(const QwtPlot *plot) const;
    void addSpreadColumns(const QwtPlot *plot, QVector<TableColumn> &columns) const;
    void keepPlotsReadable();
    PlotState &stateOf(const QwtPlot *plot);
    // Before an update replaces a plot's samples: they become the run before.
    void keepRun(QwtPlot *plot);
    // After it: the references shown or taken away, the axes over what is shown, the summary.
    void finishUpdate(QwtPlot *plot, double xMax, double yMax, const QString &summary);
    // Once more after many runs: a fixed value axis up to `top` at least, and their summary
    // (empty: the one it has).
    void finishSpread(QwtPlot *plot, double top, const QString &summary);
    void showReferences(QwtPlot *plot);
    bool referenceShown(const QwtPlot *plot) const;
    QVector<TableColumn> tableOf(const QwtPlot *plot) const;

    QwtPlotCurve *hospitalCurve = nullptr;
    QwtPlotCurve *infectiousnessCurve = nullptr;
    QwtPlotCurve *activityCurve = nullptr;
    QwtPlotCurve *panicCurve = nullptr;
    QwtPlotCurve *infectedCurve = nullptr;
    QwtPlotCurve *uninfectedCurve = nullptr;
    QwtPlotCurve *deadCurve = nullptr;
    QwtPlotMultiBarChart *stageChart = nullptr;
    QwtPlotHistogram *deathsHistogram = nullptr;
    QwtPlotHistogram *recoveriesHistogram = nullptr;
    GraphsDialogForm *ui;
    QShortcut *stopKey = nullptr;
    std::vector<Reference> references;
    std::vector<PlotState> plotStates;
    std::vector<PlotSpread *> spreads;
};
