#pragma once

#include "measure_id.h"
#include "random_source.h"

#include <QList>
#include <QPointF>
#include <QVector>

#include <array>
#include <atomic>
#include <functional>
#include <optional>

class EpidemicModel;

// What one run collects for the five plots.
struct ResultSeries
{
    QVector<QPointF> occupiedBeds;
    QVector<QPointF> uninfected;
    QList<double> terminalBars;
    QList<double> activeBars;
    QList<double> incubationBars;
    QList<double> healthyBars;
    QVector<QPointF> activity;
    QVector<QPointF> infectiousness;
    QVector<QPointF> panic;
    QVector<QPointF> dead;
    QVector<QPointF> infected;
    QList<double> deathsPerDay;
    QList<double> recoveriesPerDay;
    int population = 0;
    // x of the first step after which every bed was taken while someone was ill enough to
    // need one (terminal or in hospital); -1 when the beds never ran out.
    double bedsFullAt = -1;
};

// One countermeasure as the user set it: on or off, and from which day.
struct MeasureSchedule
{
    bool enabled = false;
    int startDay = 1;
};

// The run's inputs as the form holds them: whole numbers, percentages in percent.
// Defaults are the form's defaults.
struct SimulationInputs
{
    int peopleCount = 100000;
    int square = 80000;
    int hospitalCapacity = 2000;
    int panicLimit = 30;
    int panicGrow = 3;
    int illIncoming = 5;

    int contPass = 5;
    int contAct = 50;
    int lethalityCured = 1;
    int lethalityUncured = 20;
    int cureHospProbability = 10;
    int cureNonHospProbability = 3;
    int detection = 15;

    int days = 100;
    bool exact = false;
    std::array<MeasureSchedule, kMeasureCount> measures{};
};

// Called after every half-day step with the model as it stands.
using StepObserver = std::function<void(const EpidemicModel &)>;

// Runs the model over inputs.days, seeded afresh (clock and random device).
ResultSeries runSimulation(const SimulationInputs &inputs);
// Runs the model with the given random source (its mode wins over inputs.exact).
ResultSeries runSimulation(const SimulationInputs &inputs, const RandomSource &source,
                           const StepObserver &afterStep = {});
// As above, but gives up between half-day steps once `stop` is set, and then returns
// nothing: a run cut short is no sample of the scenario. Until then it draws and computes
// exactly what the run above does.
std::optional<ResultSeries> runSimulation(const SimulationInputs &inputs,
                                          const RandomSource &source,
                                          const std::atomic<bool> &stop,
                                          const StepObserver &afterStep = {});
