#include "main_window.h"

#include "counter_measure.h"
#include "graphs_dialog.h"
#include "main_window_form.h"
#include "measure_catalogue.h"
#include "simulation.h"

#include <QCheckBox>
#include <QSpinBox>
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

    SimulationInputs in;
    in.peopleCount = ui->spinBox_peopleCount->value();
    in.square = ui->spinBox_square->value();
    in.hospitalCapacity = ui->spinBox_hospitalCapacity->value();
    in.panicLimit = ui->spinBox_panicLimit->value();
    in.panicGrow = ui->spinBox_panicGrow->value();
    in.illIncoming = ui->spinBox_illIncoming->value();
    in.contPass = ui->spinBox_contPass->value();
    in.contAct = ui->spinBox_contAct->value();
    in.lethalityCured = ui->spinBox_lethalityCured->value();
    in.lethalityUncured = ui->spinBox_lethalityUncured->value();
    in.cureHospProbability = ui->spinBox_cureHospProbability->value();
    in.cureNonHospProbability = ui->spinBox_cureNonHospProbability->value();
    in.detection = ui->spinBox_detection->value();
    in.days = ui->daysSpinBox->value();
    in.exact = ui->checkBox_moreMath->isChecked();
    for (int i = 0; i < kMeasureCount; ++i)
        in.measures[i] = {measures[i]->enabled(), measures[i]->startDay()};

    const ResultSeries series = runSimulation(in);

    graphsDialog->updateHospitalPlot(series.occupiedBeds);
    graphsDialog->updateStagePlot(series.activeBars, series.incubationBars, series.terminalBars,
                                  series.healthyBars);
    graphsDialog->updateDailyPlot(series.deathsPerDay, series.recoveriesPerDay);
    graphsDialog->updateSituationPlot(series.infectiousness, series.activity, series.panic);
    graphsDialog->updateTotalPlot(series.infected, series.uninfected, series.dead,
                                  series.population);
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
