#include "graphs_dialog.h"

#include "accessibility.h"
#include "comparison_key.h"
#include "graphs_dialog_form.h"
#include "run_progress.h"
#include "plot_layout.h"
#include "plot_actions.h"
#include "plot_navigation.h"
#include "plot_panel.h"
#include "simulation.h"
#include "summaries.h"

#include <QAction>
#include <QFrame>
#include <QColor>
#include <QPalette>
#include <QString>

#include <qwt_legend.h>
#include <qwt_plot.h>
#include <qwt_plot_canvas.h>
#include <qwt_plot_grid.h>
#include <qwt_plot_layout.h>

GraphsDialog::GraphsDialog(QWidget *parent)
    : QDialog(parent), ui(new GraphsDialogForm)
{
    installAccessibility();
    ui->setupForm(this);
    setWindowFlags(Qt::Window);
    createPlotItems();
    keepPlotsReadable();
}

void GraphsDialog::keepPlotsReadable()
{
    // The plots' own minimum widths would let the window shrink until two small plots side
    // by side have no room for their titles, scales and legends (a canvas a few pixels
    // wide): it is never narrower than it opens, where everything of every plot shows.
    setMinimumWidth(width());
}

GraphsDialog::~GraphsDialog()
{
    // Runs still going are the caller's to end; the window going away asks nothing of them.
    ui->runProgress->disconnect(this);
    ui->runProgress->finish();
    // The key watches the plots: it goes before they do.
    delete comparisonKey;
    delete ui;
}

void GraphsDialog::setupPlot(QwtPlot *plot, const QColor &tint, const QString &title)
{
    plot->setTitle(title);
    plot->setAccessibleName(title);
    plot->setAccessibleDescription(summaries::noRunYet());

    // the tint shows around the canvas: title, scales and legend
    plot->setAutoFillBackground(true);
    plot->setPalette(QPalette(tint));

    plot->setPlotLayout(new PlotLayout);
    plot->plotLayout()->setAlignCanvasToScales(true);

    // legend
    plot->insertLegend(new QwtLegend, QwtPlot::BottomLegend);

    // grid
    auto *grid = new QwtPlotGrid;
    grid->setMajorPen(Qt::black, 0, Qt::DotLine);
    grid->attach(plot);

    // axes
    plot->setAxisTitle(QwtPlot::xBottom, QStringLiteral("Дни"));
    plot->setAxisTitle(QwtPlot::yLeft, QStringLiteral("Чел."));

    // canvas
    auto *canvas = new QwtPlotCanvas;
    canvas->setLineWidth(1);
    canvas->setFrameStyle(QFrame::Box | QFrame::Plain);
    canvas->setBorderRadius(2);
    canvas->setPalette(QPalette(Qt::white));
    plot->setCanvas(canvas);

    // panning and zooming, both children of the canvas, both kept to readable views
    new PlotPanner(canvas);
    new PlotMagnifier(canvas);
}

void GraphsDialog::createPlotItems()
{
    setupPlot(ui->totalPlot, palette().color(QPalette::Button),
              QStringLiteral("Течение эпидемии"));
    setupPlot(ui->illPlot, QColor(165, 193, 228), QStringLiteral("Динамика заболевания"));
    setupPlot(ui->diePlot, QColor(219, 162, 152), QStringLiteral("Смертность / выздоровление"));
    setupPlot(ui->sitPlot, QColor(167, 225, 150), QStringLiteral("Обстановка"));
    setupPlot(ui->hospitalPlot, QColor(154, 225, 225), QStringLiteral("Больницы"));

    ui->sitPlot->setAxisTitle(QwtPlot::yLeft, QStringLiteral("у.е."));

    // Neighbours in a row of the grid keep their canvases level.
    const auto pair = [](QwtPlot *a, QwtPlot *b) {
        static_cast<PlotLayout *>(a->plotLayout())->setNeighbour(b);
        static_cast<PlotLayout *>(b->plotLayout())->setNeighbour(a);
    };
    pair(ui->illPlot, ui->diePlot);
    pair(ui->hospitalPlot, ui->sitPlot);

    ui->illPlot->setMinimumSize(100, 200);
    ui->diePlot->setMinimumSize(100, 200);
    ui->sitPlot->setMinimumSize(100, 200);
    ui->hospitalPlot->setMinimumSize(100, 200);
    ui->totalPlot->setMinimumSize(100, 250);

    // Each panel attaches its items after its plot's grid; the attach order is the legend
    // order.
    QAction *compare = ui->actionCompare;
    stagePanel = std::make_unique<StagePanel>(ui->illPlot, compare);
    hospitalPanel = std::make_unique<HospitalPanel>(ui->hospitalPlot, compare);
    dailyPanel = std::make_unique<DailyPanel>(ui->diePlot, compare);
    situationPanel = std::make_unique<SituationPanel>(ui->sitPlot, compare);
    coursePanel = std::make_unique<CoursePanel>(ui->totalPlot, compare);
    createSpreads();

    QList<QwtPlot *> plots;
    for (PlotPanel *panel : panels())
        plots.append(panel->plot());
    comparisonKey = new ComparisonKey(this, plots);
    createViewActions();

    // Tab goes through the plots as they stand: the large one, then the grid row by row.
    QWidget::setTabOrder(ui->totalPlot->canvas(), ui->illPlot->canvas());
    QWidget::setTabOrder(ui->illPlot->canvas(), ui->diePlot->canvas());
    QWidget::setTabOrder(ui->diePlot->canvas(), ui->hospitalPlot->canvas());
    QWidget::setTabOrder(ui->hospitalPlot->canvas(), ui->sitPlot->canvas());
}

QList<PlotPanel *> GraphsDialog::panels() const
{
    return {coursePanel.get(), stagePanel.get(), dailyPanel.get(), hospitalPanel.get(),
            situationPanel.get()};
}

PlotPanel *GraphsDialog::panelOf(const QwtPlot *plot) const
{
    for (PlotPanel *panel : panels())
        if (panel->plot() == plot)
            return panel;
    return nullptr;
}

bool GraphsDialog::comparing() const
{
    return ui->actionCompare->isChecked();
}

void GraphsDialog::setComparing(bool on)
{
    ui->actionCompare->setChecked(on);
}

void GraphsDialog::on_actionCompare_toggled(bool)
{
    for (PlotPanel *panel : panels())
        panel->comparisonChanged();
    followComparison();
}

void GraphsDialog::followComparison()
{
    bool shown = false;
    for (PlotPanel *panel : panels())
        shown = shown || panel->showsPreviousRun();
    comparisonKey->setWanted(shown);
}

void GraphsDialog::createViewActions()
{
    for (PlotPanel *panel : panels()) {
        QwtPlot *plot = panel->plot();
        connect(panel->actions()->enlargeAction, &QAction::triggered, this,
                [this, plot] { enlarge(enlarged == plot ? nullptr : plot); });
    }
    // Escape brings the five back while one is enlarged; otherwise it is the window's own
    // (it hides the window), so the action is off then.
    showAllAction = new QAction(this);
    showAllAction->setObjectName(QStringLiteral("actionShowAllPlots"));
    showAllAction->setShortcut(QKeySequence(Qt::Key_Escape));
    showAllAction->setShortcutContext(Qt::WindowShortcut);
    showAllAction->setEnabled(false);
    connect(showAllAction, &QAction::triggered, this, [this] { enlarge(nullptr); });
    addAction(showAllAction);

    fullScreenAction = new QAction(this);
    fullScreenAction->setObjectName(QStringLiteral("actionFullScreen"));
    fullScreenAction->setShortcut(QKeySequence(Qt::Key_F11));
    fullScreenAction->setShortcutContext(Qt::WindowShortcut);
    connect(fullScreenAction, &QAction::triggered, this, &GraphsDialog::toggleFullScreen);
    addAction(fullScreenAction);
}

void GraphsDialog::enlarge(QwtPlot *plot)
{
    if (plot && !panelOf(plot))
        plot = nullptr;
    enlarged = plot;
    for (PlotPanel *panel : panels()) {
        QwtPlot *each = panel->plot();
        each->setVisible(!plot || each == plot);
        panel->actions()->enlargeAction->setChecked(each == plot);
    }
    ui->frame->setVisible(plot != ui->totalPlot);
    // While many runs go Escape stops them; the five come back by "Крупно" then.
    showAllAction->setEnabled(plot != nullptr && !ensembleRunning());
    if (plot && isVisible())
        plot->canvas()->setFocus(Qt::OtherFocusReason);
    comparisonKey->follow();
}

void GraphsDialog::toggleFullScreen()
{
    setWindowState(windowState() ^ Qt::WindowFullScreen);
}

void GraphsDialog::updatePlots(const ResultSeries &series)
{
    // One run: nothing of many runs' spread stays but, compared, the run before's.
    for (PlotPanel *panel : panels())
        panel->forgetSpread();
    ui->runProgress->finish();
    updateHospitalPlot(series.occupiedBeds, series.bedsFullAt);
    updateStagePlot(series.activeBars, series.incubationBars, series.terminalBars,
                    series.healthyBars);
    updateDailyPlot(series.deathsPerDay, series.recoveriesPerDay);
    updateSituationPlot(series.infectiousness, series.activity, series.panic);
    updateTotalPlot(series.infected, series.uninfected, series.dead, series.population);
}

void GraphsDialog::updateTotalPlot(const QVector<QPointF> &infected,
                                   const QVector<QPointF> &uninfected,
                                   const QVector<QPointF> &dead, int population)
{
    coursePanel->update(infected, uninfected, dead, population);
    followComparison();
}

void GraphsDialog::updateHospitalPlot(const QVector<QPointF> &occupiedBeds, double bedsFullAt)
{
    hospitalPanel->update(occupiedBeds, bedsFullAt);
    followComparison();
}

void GraphsDialog::updateSituationPlot(const QVector<QPointF> &infectiousness,
                                       const QVector<QPointF> &activity,
                                       const QVector<QPointF> &panic)
{
    situationPanel->update(infectiousness, activity, panic);
    followComparison();
}

void GraphsDialog::updateStagePlot(const QList<double> &activeBars,
                                   const QList<double> &incubationBars,
                                   const QList<double> &terminalBars,
                                   const QList<double> &healthyBars)
{
    stagePanel->update(activeBars, incubationBars, terminalBars, healthyBars);
    followComparison();
}

void GraphsDialog::updateDailyPlot(const QList<double> &deathsPerDay,
                                   const QList<double> &recoveriesPerDay)
{
    dailyPanel->update(deathsPerDay, recoveriesPerDay);
    followComparison();
}
