#pragma once

#include <QDialog>
#include <QList>
#include <QPointF>
#include <QVector>

#include <memory>

struct ResultSeries;
class GraphsDialogForm;
class PlotPanel;
class CoursePanel;
class StagePanel;
class DailyPanel;
class HospitalPanel;
class SituationPanel;
class QwtPlot;
class QColor;
class QString;

// The results window: five plots of one simulation run. The window styles and lays out the
// plots and hands each plot's panel (plot_panel.h) its series; the panel does the rest.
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
    // The five panels in the order the plots stand (the course, then the grid row by row),
    // and the panel of one plot (nullptr for another).
    QList<PlotPanel *> panels() const;
    PlotPanel *panelOf(const QwtPlot *plot) const;

    // Whether each plot shows the run before this one beside it ("Сравнивать с предыдущим
    // запуском", off at start). Each update keeps the run it replaces either way, so that
    // switching on compares the last two runs.
    bool comparing() const;
    void setComparing(bool on);

public slots:
    void on_actionCompare_toggled(bool on);

private:
    void setupPlot(QwtPlot *plot, const QColor &tint, const QString &title);
    void createPlotItems();
    void keepPlotsReadable();

    GraphsDialogForm *ui;
    // Dropped before the plots, whose items they keep while those are detached.
    std::unique_ptr<CoursePanel> coursePanel;
    std::unique_ptr<StagePanel> stagePanel;
    std::unique_ptr<DailyPanel> dailyPanel;
    std::unique_ptr<HospitalPanel> hospitalPanel;
    std::unique_ptr<SituationPanel> situationPanel;
};
