#pragma once

#include "simulation.h"

#include <QList>
#include <QMainWindow>
#include <QPointer>

#include <functional>

class CounterMeasure;
class EnsembleRun;
class GraphsDialog;
class MainWindowForm;

// What a press of "Моделировать" computes from the form's inputs.
using SimulationRunner = std::function<ResultSeries(const SimulationInputs &)>;

// The one main window: the form, the results window and the fifteen measure rows.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    // For tests and screenshots.
    const MainWindowForm *form() const { return ui; }
    GraphsDialog *results() const { return graphsDialog; }
    const QList<CounterMeasure *> &measureRows() const { return measures; }
    // Replaces the computation of a run (runSimulation by default), so that a test can look
    // at the screen between the feedback of the press and the end of the run.
    void setSimulationRunner(SimulationRunner runner) { simulate = std::move(runner); }
    // The runs of a press with "Запусков:" above 1, while they go or after they ended;
    // nullptr before the first such press.
    EnsembleRun *ensembleRun() const { return ensemble; }

public slots:
    void on_pushButton_pressed();
    void on_pushButton_noMeasures_pressed();
    void on_pushButton_lateMeasures_pressed();
    void on_pushButton_middleMeasures_pressed();
    void on_pushButton_hardMeasures_pressed();

private:
    void createMeasureRows();
    // Many runs of the form's scenario on the thread pool; the window goes on answering.
    void startEnsemble(int runs);
    void endEnsemble(bool stopped);
    // Stops runs still going and waits for them: a new press replaces them.
    void dropEnsemble();

    MainWindowForm *ui;
    GraphsDialog *graphsDialog = nullptr;
    QList<CounterMeasure *> measures;
    SimulationRunner simulate;
    bool running = false;
    EnsembleRun *ensemble = nullptr;
    int ensembleDays = 0;
    // Where the keyboard was in the results window when the runs were started there.
    QPointer<QWidget> ensembleStayOn;
};
