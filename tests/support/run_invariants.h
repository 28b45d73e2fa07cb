#pragma once

// Invariants that every run must keep, whatever in-range values the form holds.
// Shared by the extreme-input tests, the fuzz target and its corpus replay.

#include "simulation.h"

#include <cstdint>
#include <string>
#include <vector>

class EpidemicModel;

// Watches one run step by step (pass observer() to runSimulation), then checks the
// series the run returned against what it saw. Collects readable violations.
class RunInvariantChecker
{
public:
    explicit RunInvariantChecker(const SimulationInputs &inputs);

    // After every half-day step: counts non-negative, beds within the capacity the
    // schedule allows, the head count changed only by an allowed arrival count, deaths
    // and recoveries never shrink, every double finite and in its range.
    void afterStep(const EpidemicModel &model);
    StepObserver observer();

    // Lengths, x positions and values of every series against the steps seen.
    void checkSeries(const ResultSeries &series);

    bool ok() const { return violationCount == 0; }
    // The first violations, one a line; empty when the run kept every invariant.
    std::string report() const;
    int stepsSeen() const { return static_cast<int>(seen.size()); }

    // Iterations and steps a run of the given number of days makes.
    static int iterationsFor(int days) { return (days + 1) / 2; }
    static int stepsFor(int days) { return 2 * iterationsFor(days); }

private:
    struct Seen
    {
        std::int64_t healthy, incubating, active, terminal, hospitalised, deaths, recoveries;
        double activity[2];
        double infectiousness[2];
        double panic;
    };

    bool measureDue(int id, int step) const;
    void fail(const std::string &message);

    SimulationInputs in;
    std::vector<double> panicLevels; // per iteration
    std::vector<Seen> seen;
    std::int64_t headCount;
    std::int64_t arrivals = 0;
    int violationCount = 0;
    std::string text;
};

// Runs the inputs with the given source under a checker; returns its report (empty: fine).
std::string checkedRun(const SimulationInputs &inputs, const RandomSource &source);
