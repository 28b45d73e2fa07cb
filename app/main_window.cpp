#include "main_window.h"

#include "counter_measure.h"
#include "counter_measure_form.h"
#include "form_reader.h"
#include "graphs_dialog.h"
#include "main_window_form.h"
#include "measure_catalogue.h"
#include "row_in_view.h"
#include "run_feedback.h"
#include "simulation.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// Long enough for a window manager to map the results, short enough that a display that
// never exposes them does not hold the run back noticeably.
constexpr int kShowResultsTimeoutMs = 1000;

} // namespace

MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent), ui(new MainWindowForm),
      simulate([](const SimulationInputs &inputs) { return runSimulation(inputs); })
{
    ui->setupForm(this);
    graphsDialog = new GraphsDialog(this);
    // A run shows the results but leaves the keyboard where it is, for the next run's key.
    graphsDialog->setAttribute(Qt::WA_ShowWithoutActivating);
    createMeasureRows();
}

MainWindow::~MainWindow()
{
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
    const QScopedValueRollback<bool> inRun(running, true);
    const bool shown = isVisible();
    QWidget *const active = QApplication::activeWindow();
    graphsDialog->show();
    // After the show, so that the results window, new on the first run, gets it too.
    const BusyCursor busy;
    waitUntilOnScreen(graphsDialog, kShowResultsTimeoutMs);
    // The results are only shown: where the platform hands them the keyboard all the same,
    // it goes back, so the next key reaches the window it was typed in.
    if (active && QApplication::activeWindow() != active)
        active->activateWindow();
    // Closed while the results came up: the program is ending, nobody would see the run.
    if (shown && !isVisible())
        return;
    graphsDialog->updatePlots(simulate(readSimulationInputs(*ui, measures)));
    paintNow(graphsDialog);
}

void MainWindow::on_pushButton_noMeasures_pressed()
{
    applyPreset(measures, Preset::NoMeasures);
}

void MainWindow::on_pushButton_lateMeasures_pressed()
{
    applyPreset(measures, Preset::Late);
}

void MainWindow::on_pushButton_middleMeasures_pressed()
{
    applyPreset(measures, Preset::Optimal);
}

void MainWindow::on_pushButton_hardMeasures_pressed()
{
    applyPreset(measures, Preset::Hard);
}
