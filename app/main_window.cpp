#include "main_window.h"

#include "counter_measure.h"
#include "form_reader.h"
#include "graphs_dialog.h"
#include "main_window_form.h"
#include "measure_catalogue.h"
#include "simulation.h"

#include <QVBoxLayout>

MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent), ui(new MainWindowForm)
{
    ui->setupForm(this);
    graphsDialog = new GraphsDialog(this);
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
}

void MainWindow::on_pushButton_pressed()
{
    graphsDialog->show();
    graphsDialog->updatePlots(runSimulation(readSimulationInputs(*ui, measures)));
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
