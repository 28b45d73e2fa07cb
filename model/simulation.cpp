/*
 * Plays one epidemic from day 0 through the requested days and records it as chart series. Each
 * public overload builds its own model and series and hands them to run, which sets the
 * parameters, then in each iteration applies due measures, steps the model twice, records after
 * each step and adjusts panic last. The overloads differ in where the random source comes from and
 * whether the run can be stopped.
 */
#include "simulation.h"

#include "epidemic_model.h"

#include <cstddef>

namespace {

// A double, so that even whole-number percentages divide without truncation: 5 becomes 0.05.
constexpr double kPercent = 100.0;

// Activity and infectiousness get two points per step, the first a quarter day before x. The bars
// carry no x, so the order of the calls is their only link to time.
void appendStep(ResultSeries &series, const EpidemicModel &model, double x, double firstPeriodX)
{
    series.occupiedBeds.append(QPointF(x, model.hospitalised));
    series.uninfected.append(QPointF(x, model.healthy));
    series.terminalBars.append(model.terminal);
    series.activeBars.append(model.active);
    series.incubationBars.append(model.incubating);
    series.healthyBars.append(model.healthy);
    series.activity.append(QPointF(firstPeriodX, model.periodActivity[0]));
    series.activity.append(QPointF(x, model.periodActivity[1]));
    series.infectiousness.append(QPointF(firstPeriodX, model.periodInfectiousness[0]));
    series.infectiousness.append(QPointF(x, model.periodInfectiousness[1]));
    series.panic.append(QPointF(x, model.panicLevel));
    series.dead.append(QPointF(x, model.deaths));
    series.infected.append(
        QPointF(x, model.incubating + model.active + model.terminal + model.hospitalised));
    // Keeps the first x only; negative means not yet found. The last condition keeps zero capacity
    // from counting as full while nobody is hospitalised or terminal.
    if (series.bedsFullAt < 0 && model.hospitalised >= model.capacity() &&
        model.hospitalised + model.terminal > 0)
        series.bedsFullAt = x;
}

void reserveSeries(ResultSeries &series, int days)
{
    // Rounds up as the loop in run does: 5 days run at day 0, 2 and 4, so 3 iterations and 6
    // steps.
    const int iterations = days > 0 ? (days + 1) / 2 : 0;
    const int steps = 2 * iterations;
    for (QVector<QPointF> *points : {&series.occupiedBeds, &series.uninfected, &series.panic,
                                     &series.dead, &series.infected})
        points->reserve(steps);
    series.activity.reserve(2 * steps);
    series.infectiousness.reserve(2 * steps);
    for (QList<double> *bars : {&series.terminalBars, &series.activeBars,
                                &series.incubationBars, &series.healthyBars})
        bars->reserve(steps);
    series.deathsPerDay.reserve(iterations);
    series.recoveriesPerDay.reserve(iterations);
}

// False when `stop` was set before the run could end; series then holds the steps so far.
bool run(EpidemicModel &model, const SimulationInputs &inputs, const StepObserver &afterStep,
         const std::atomic<bool> *stop, ResultSeries &series)
{
    // Read between the steps only, so a run that is not stopped draws what it always drew.
    const auto stopped = [stop] { return stop != nullptr && stop->load(std::memory_order_relaxed); };

    series.population = inputs.peopleCount;
    reserveSeries(series, inputs.days);

    model.contAct = inputs.contAct / kPercent;
    model.contPass = inputs.contPass / kPercent;
    model.lethalityCured = inputs.lethalityCured / kPercent;
    model.cureNonHospProbability = inputs.cureNonHospProbability / kPercent;
    model.lethalityUncured = inputs.lethalityUncured / kPercent;
    model.cureHospProbability = inputs.cureHospProbability / kPercent;
    model.detection = inputs.detection / kPercent;
    // The other head counts stay as constructed, so run needs a model that has not been stepped.
    model.healthy = inputs.peopleCount;
    model.square = inputs.square;
    model.hospitalCapacity = inputs.hospitalCapacity;
    model.illIncoming = inputs.illIncoming;

    const double panicGrowth = inputs.panicGrow / kPercent;
    const double panicLimit = inputs.panicLimit / kPercent;
    bool panicPeaked = false;

    // The counter moves two days per iteration of two half-day steps.
    for (int day = 0; day < inputs.days; day += 2) {
        // Due measures are thrown again every time, in index order, so the later index
        // wins where two measures set the same switch.
        for (int id = 0; id < kMeasureCount; ++id) {
            const MeasureSchedule &measure = inputs.measures[static_cast<std::size_t>(id)];
            // Only even days are tested, so a startDay of 3 first takes effect at day 4.
            if (measure.enabled && day >= measure.startDay)
                model.applyMeasure(id);
        }

        // Read before both steps, so each per-day entry spans a whole iteration.
        const std::int32_t deathsBefore = model.deaths;
        const std::int64_t recoveriesBefore = model.recoveries;

        if (stopped())
            return false;
        model.step();
        appendStep(series, model, day + 0.5, day + 0.25);
        if (afterStep)
            afterStep(model);

        // Stopping here leaves the first step's points in series with no matching deathsPerDay or
        // recoveriesPerDay entry.
        if (stopped())
            return false;
        model.step();
        appendStep(series, model, day + 1.0, day + 0.75);
        if (afterStep)
            afterStep(model);

        series.deathsPerDay.append(model.deaths - deathsBefore);
        series.recoveriesPerDay.append(static_cast<double>(model.recoveries - recoveriesBefore));

        // Panic rises once up to its limit, then ebbs away for good.
        if (!panicPeaked) {
            // With growth 10 and limit 25 the level runs 0.1, 0.2, 0.25, then 0.15, 0.05, 0. Only
            // passing the limit starts the decline, not meeting it.
            model.panicLevel += panicGrowth;
            if (model.panicLevel > panicLimit) {
                model.panicLevel = panicLimit;
                panicPeaked = true;
            }
        } else {
            model.panicLevel -= panicGrowth;
            if (model.panicLevel < 0.0)
                model.panicLevel = 0.0;
        }
    }
    return true;
}

} // namespace

ResultSeries runSimulation(const SimulationInputs &inputs)
{
    EpidemicModel model(inputs.exact);
    ResultSeries series;
    // Without a stop flag run cannot return false, so its result is ignored.
    run(model, inputs, {}, nullptr, series);
    return series;
}

ResultSeries runSimulation(const SimulationInputs &inputs, const RandomSource &source,
                           const StepObserver &afterStep)
{
    // The mode comes with the source; inputs.exact is not read here.
    EpidemicModel model(source);
    ResultSeries series;
    run(model, inputs, afterStep, nullptr, series);
    return series;
}

std::optional<ResultSeries> runSimulation(const SimulationInputs &inputs,
                                          const RandomSource &source,
                                          const std::atomic<bool> &stop,
                                          const StepObserver &afterStep)
{
    EpidemicModel model(source);
    ResultSeries series;
    // A stopped run yields no result at all: the partial series is dropped.
    if (!run(model, inputs, afterStep, &stop, series))
        return std::nullopt;
    return series;
}
