#include "main_window.h"

#include "accessibility.h"
#include "counter_measure.h"
#include "counter_measure_form.h"
#include "ensemble.h"
#include "form_reader.h"
#include "graphs_dialog.h"
#include "graphs_dialog_form.h"
#include "label_accessibility.h"
#include "limit_notice.h"
#include "main_window_form.h"
#include "measure_catalogue.h"
#include "preset_feedback.h"
#include "row_in_view.h"
#include "run_feedback.h"
#include "simulation.h"
#include "window_keys.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QPointer>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSpinBox>
#include <QVBoxLayout>

#include <qwt_plot.h>
#include <qwt_plot_canvas.h>

#include <algorithm>

namespace {

// Long enough for a window manager to map the results, short enough that a display that
// never exposes them does not hold the run back noticeably.
constexpr int kShowResultsTimeoutMs = 1000;

// A spin box the user has emptied (or left half-typed) shows its value again, the one the
// run takes.
void showValuesRunWith(QWidget *window)
{
    for (QAbstractSpinBox *box : window->findChildren<QAbstractSpinBox *>())
        box->interpretText();
}

QString text(const char *source)
{
    return QCoreApplication::translate("MainWindow", source);
}

int measuresOn(const QList<CounterMeasure *> &rows)
{
    return int(std::count_if(rows.begin(), rows.end(),
                             [](const CounterMeasure *row) { return row->enabled(); }));
}

} // namespace

MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent), ui(new MainWindowForm),
      simulate([](const SimulationInputs &inputs) { return runSimulation(inputs); })
{
    // Before any widget is asked for its accessible interface.
    installAccessibility();
    installLabelAccessibility();
    ui->setupForm(this);
    graphsDialog = new GraphsDialog(this);
    // While the run computes the keyboard stays where it was; the results take it once
    // they are drawn.
    graphsDialog->setAttribute(Qt::WA_ShowWithoutActivating);
    createMeasureRows();
    addTabKeys(this, ui->tabWidget);
    speakTabsWithTheirPlace(ui->tabWidget);
    addEnterPresses(this);
    addEnterPresses(graphsDialog);
    // After the rows: their day boxes too.
    announceLimits(this);
    new ResultsKeys(graphsDialog, this, ui->pushButton);
    const std::pair<QPushButton *, Preset> presets[] = {
        {ui->pushButton_noMeasures, Preset::NoMeasures},
        {ui->pushButton_lateMeasures, Preset::Late},
        {ui->pushButton_middleMeasures, Preset::Optimal},
        {ui->pushButton_hardMeasures, Preset::Hard},
    };
    for (const auto &[button, preset] : presets)
        button->setAccessibleDescription(presetDescription(preset));
    connect(graphsDialog, &GraphsDialog::stopRequested, this, [this] {
        if (ensemble)
            ensemble->stop();
    });
}

MainWindow::~MainWindow()
{
    // Before the results window goes: runs still going are stopped and waited for, and
    // nothing they report reaches a window being freed.
    if (ensemble)
        ensemble->disconnect(this);
    delete ensemble;
    delete ui;
}

void MainWindow::createMeasureRows()
{
    for (int i = 0; i < kMeasureCount; ++i) {
        auto *row = new CounterMeasure(this);
        ui->verticalLayout_measures->addWidget(row);
        measures.append(row);
    }
    for (const MeasureEntry &entry : kMeasureCatalogue)
        measures[entry.id]->setName(QString::fromUtf8(entry.caption));
    // "Срок от начала эпидемии:" captions its row's day box, which is named in full.
    for (CounterMeasure *row : measures)
        captionFor(row->form()->label, row->form()->spinBox);

    // Between the preset buttons and the bottom bar, each day box after its check box
    // (Tab passes over it while the row is off). Focus brought into the list by Tab
    // scrolls its row into view.
    auto *rowsInView = new RowInView(ui->scrollArea);
    QWidget *previous = ui->pushButton_hardMeasures;
    for (CounterMeasure *row : measures) {
        for (QWidget *stop : {static_cast<QWidget *>(row->form()->checkBox),
                              static_cast<QWidget *>(row->form()->spinBox)}) {
            QWidget::setTabOrder(previous, stop);
            previous = stop;
            stop->installEventFilter(rowsInView);
        }
    }
}

void MainWindow::on_pushButton_pressed()
{
    // Putting the results on the screen lets queued non-input events through; a press that
    // comes with them (an assistive tool's action) must not start a run inside this one.
    if (running)
        return;
    // A run started from the results window leaves the keyboard where it is there.
    const QPointer<QWidget> stayOn = graphsDialog->isActiveWindow() ? graphsDialog->focusWidget() : nullptr;
    showValuesRunWith(this);
    dropEnsemble();
    if (ui->spinBox_runs->value() > 1) {
        ensembleStayOn = stayOn;
        startEnsemble(ui->spinBox_runs->value());
        return;
    }
    const QScopedValueRollback<bool> inRun(running, true);
    const bool shown = isVisible();
    if (graphsDialog->isMinimized())
        graphsDialog->setWindowState(graphsDialog->windowState() & ~Qt::WindowMinimized);
    graphsDialog->show();
    // After the show, so that the results window, new on the first run, gets it too.
    const BusyCursor busy;
    // Input waits until the run is over, whichever window has the keyboard meanwhile: the
    // results take it at the end.
    waitUntilOnScreen(graphsDialog, kShowResultsTimeoutMs);
    // Closed while the results came up: the program is ending, nobody would see the run.
    if (shown && !isVisible())
        return;
    const SimulationInputs inputs = readSimulationInputs(*ui, measures);
    graphsDialog->updatePlots(simulate(inputs));
    paintNow(graphsDialog);
    // The run is over: its window, that it has ended and the course plot's summary are what
    // the user hears.
    presentResults(graphsDialog, graphsDialog->form()->totalPlot->canvas(), inputs.days, stayOn);
}

void MainWindow::startEnsemble(int runs)
{
    if (graphsDialog->isMinimized())
        graphsDialog->setWindowState(graphsDialog->windowState() & ~Qt::WindowMinimized);
    graphsDialog->show();
    // Read once: the form may change while the runs go.
    const SimulationInputs inputs = readSimulationInputs(*ui, measures);
    if (!ensemble) {
        ensemble = new EnsembleRun(this);
        connect(ensemble, &EnsembleRun::progress, graphsDialog, &GraphsDialog::ensembleProgress);
        connect(ensemble, &EnsembleRun::finished, this, &MainWindow::endEnsemble);
    }
    ensembleDays = inputs.days;
    graphsDialog->ensembleStarted(runs);
    // The keyboard stays where the press came from (the form, or the results' run key).
    QWidget *here = QApplication::focusWidget() ? QApplication::focusWidget() : ui->pushButton;
    announce(here, ensembleStartedText(runs));
    ensemble->start(inputs, runs);
}

void MainWindow::endEnsemble(bool stopped)
{
    const EnsembleSeries result = ensemble->result();
    const bool shown = graphsDialog->ensembleFinished(result);
    // Closed while the runs went: nobody waits for the end.
    if (!graphsDialog->isVisible())
        return;
    if (shown)
        presentResults(graphsDialog, graphsDialog->form()->totalPlot->canvas(),
                       ensembleEndedText(ensembleDays, result.runs, result.requested, stopped),
                       ensembleStayOn);
    else
        announce(graphsDialog, text("Моделирование остановлено, графики не изменились."));
}

void MainWindow::dropEnsemble()
{
    if (!ensemble || !ensemble->isRunning())
        return;
    // Its end would come after the new press: it is not waited for but taken away.
    ensemble->disconnect(this);
    delete ensemble;
    ensemble = nullptr;
    graphsDialog->ensembleFinished(EnsembleSeries());
}

void MainWindow::on_pushButton_noMeasures_pressed()
{
    applyPreset(measures, Preset::NoMeasures);
    announceMeasuresOn(ui->pushButton_noMeasures, measuresOn(measures), measures.size());
}

void MainWindow::on_pushButton_lateMeasures_pressed()
{
    applyPreset(measures, Preset::Late);
    announceMeasuresOn(ui->pushButton_lateMeasures, measuresOn(measures), measures.size());
}

void MainWindow::on_pushButton_middleMeasures_pressed()
{
    applyPreset(measures, Preset::Optimal);
    announceMeasuresOn(ui->pushButton_middleMeasures, measuresOn(measures), measures.size());
}

void MainWindow::on_pushButton_hardMeasures_pressed()
{
    applyPreset(measures, Preset::Hard);
    announceMeasuresOn(ui->pushButton_hardMeasures, measuresOn(measures), measures.size());
}
