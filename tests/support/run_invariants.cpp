/*
 * Checks a simulation run against rules worked out separately from the model. A checker
 * precomputes the panic level of each iteration, then its observer snapshots the model after each
 * step and tests that snapshot against the inputs, the previous snapshot and the precomputed
 * levels. Once the run has returned, checkSeries compares the returned series with the stored
 * snapshots, so it has to come after the last step. The position in the snapshot list serves as
 * the step number, which ties a checker to a single run observed in order. Violations from both
 * phases go through fail into one shared text and counter, and checking carries on after a
 * violation.
 */
#include "run_invariants.h"

#include "epidemic_model.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <type_traits>

namespace {

// Caps the messages kept as text; violations beyond it are still counted.
constexpr int kReportedViolations = 12;

// The run's own panic schedule: up by the growth until it passes the limit, then down to 0.
std::vector<double> panicSchedule(const SimulationInputs &in, int iterations)
{
    std::vector<double> levels;
    levels.reserve(static_cast<std::size_t>(iterations));
    double level = 0.0;
    bool peaked = false;
    for (int j = 0; j < iterations; ++j) {
        // Stored before the update, so entry j is the level in force during iteration j and entry
        // 0 is 0.
        levels.push_back(level);
        if (!peaked) {
            level += in.panicGrow / 100.0;
            // The comparison is strict, so landing exactly on the limit does not yet start the
            // descent. Growth 10 with limit 20 gives 0, 0.1, 0.2, then 0.3 is cut back to 0.2,
            // then 0.1 and 0: the peak appears twice. After the descent the level stays at 0,
            // because peaked is not reset.
            if (level > in.panicLimit / 100.0) {
                level = in.panicLimit / 100.0;
                peaked = true;
            }
        } else {
            level -= in.panicGrow / 100.0;
            if (level < 0.0)
                level = 0.0;
        }
    }
    return levels;
}

std::string where(int step)
{
    // Integer division gives both steps of an iteration the same even day: steps 4 and 5 are both
    // day 4.
    return "step " + std::to_string(step) + " (day " + std::to_string(2 * (step / 2)) + "): ";
}

std::string num(double v)
{
    std::ostringstream out;
    // 17 significant digits are enough to tell any two different doubles apart, so a mismatch
    // cannot print as two equal numbers.
    out.precision(17);
    out << v;
    return out.str();
}

} // namespace

RunInvariantChecker::RunInvariantChecker(const SimulationInputs &inputs)
    : in(inputs), panicLevels(panicSchedule(inputs, iterationsFor(inputs.days))),
      headCount(inputs.peopleCount)
{
    seen.reserve(static_cast<std::size_t>(stepsFor(std::max(in.days, 1))));
}

StepObserver RunInvariantChecker::observer()
{
    // The lambda holds a plain pointer to this checker, so the checker must stay alive and in
    // place for as long as the observer may be called.
    return [this](const EpidemicModel &model) { afterStep(model); };
}

bool RunInvariantChecker::measureDue(int id, int step) const
{
    const MeasureSchedule &m = in.measures[static_cast<std::size_t>(id)];
    // Compares the first day of the step's iteration, so a measure takes effect for both steps of
    // a pair or for neither. With startDay 3, step 3 (day 2) is not due yet and step 4 (day 4) is.
    return m.enabled && 2 * (step / 2) >= m.startDay;
}

void RunInvariantChecker::fail(const std::string &message)
{
    // The counter rises even when the message is dropped; report() needs the full total for its
    // closing line.
    if (violationCount++ < kReportedViolations)
        text += message + '\n';
}

std::string RunInvariantChecker::report() const
{
    if (violationCount <= kReportedViolations)
        return text;
    // With 15 violations, 12 are listed and this line says 3 more.
    return text + "... and " + std::to_string(violationCount - kReportedViolations) +
           " more violations\n";
}

void RunInvariantChecker::afterStep(const EpidemicModel &m)
{
    // Read before the snapshot is appended at the end, so it is the zero-based number of the step
    // just finished.
    const int k = stepsSeen();
    const std::string at = where(k);

    Seen s{m.healthy,
           m.incubating,
           m.active,
           m.terminal,
           m.hospitalised,
           m.deaths,
           m.recoveries,
           {m.periodActivity[0], m.periodActivity[1]},
           {m.periodInfectiousness[0], m.periodInfectiousness[1]},
           m.panicLevel};

    const struct
    {
        const char *name;
        std::int64_t value;
    } counts[] = {{"healthy", s.healthy},           {"incubating", s.incubating},
                  {"active", s.active},             {"terminal", s.terminal},
                  {"hospitalised", s.hospitalised}, {"deaths", s.deaths},
                  {"recoveries", s.recoveries}};
    for (const auto &c : counts)
        if (c.value < 0)
            fail(at + c.name + " is negative: " + std::to_string(c.value));

    // The capacity the schedule allows at this step, worked out without the model.
    const std::int64_t capacity = std::int64_t{in.hospitalCapacity} *
                                  (measureDue(BedDoubling, k) ? 2 : 1) *
                                  (measureDue(SecondBedDoubling, k) ? 2 : 1);
    // The doublings multiply: 100 beds become 200 with one of them due and 400 with both. The
    // arithmetic is 64-bit, so a large capacity does not overflow when doubled.
    if (s.hospitalised > capacity)
        fail(at + "hospitalised " + std::to_string(s.hospitalised) + " exceeds capacity " +
             std::to_string(capacity));

    // People only enter by arrivals: illIncoming a step, one fewer under arrival
    // quarantine, none behind a closed border. Nobody leaves the city.
    const std::int64_t total = s.healthy + s.incubating + s.active + s.terminal +
                               s.hospitalised + s.deaths;
    const std::int64_t delta = total - headCount;
    std::int64_t lowest = in.illIncoming;
    std::int64_t highest = in.illIncoming;
    // A closed border or full quarantine is tested first and so overrides arrival quarantine. For
    // illIncoming 3 the allowed change is exactly 3 normally, 2 to 3 under arrival quarantine and
    // 0 behind a closed border.
    if (measureDue(BorderClosure, k) || measureDue(FullQuarantine, k))
        lowest = highest = 0;
    else if (measureDue(ArrivalQuarantine, k))
        lowest = std::max<std::int64_t>(in.illIncoming - 1, 0);
    if (delta < lowest || delta > highest)
        fail(at + "head count changed by " + std::to_string(delta) + ", arrivals allow " +
             std::to_string(lowest) + ".." + std::to_string(highest));
    arrivals += delta;
    // Moves the baseline to the current total even after a violation, so one bad step is not
    // reported again on the following ones.
    headCount = total;
    if (total != std::int64_t{in.peopleCount} + arrivals)
        fail(at + "S+I+A+T+H+D " + std::to_string(total) + " is not population + arrivals " +
             std::to_string(std::int64_t{in.peopleCount} + arrivals));

    // The first step has no predecessor to compare with.
    if (!seen.empty()) {
        if (s.deaths < seen.back().deaths)
            fail(at + "deaths fell from " + std::to_string(seen.back().deaths) + " to " +
                 std::to_string(s.deaths));
        if (s.recoveries < seen.back().recoveries)
            fail(at + "recoveries fell from " + std::to_string(seen.back().recoveries) +
                 " to " + std::to_string(s.recoveries));
    }

    // Activity is a uniform draw scaled down by measures; infectiousness is at most the
    // density of the living times (1 + panic): the contact periods count those outside
    // hospital, some of whom are admitted later in the step, and nobody dies after them.
    const double living = static_cast<double>(total - s.deaths);
    // 1000 living on a square of 50 with panic 0.2 give 20 * 1.2 = 24. The lower bound of 1 keeps
    // a zero square from dividing by zero.
    const double densest = living / std::max(in.square, 1) * (1.0 + std::abs(s.panic));
    for (int p = 0; p < 2; ++p) {
        const double e = s.activity[p];
        const double h = s.infectiousness[p];
        // Finiteness is tested explicitly because comparisons with NaN are false, so the range
        // tests alone would let it through.
        if (!std::isfinite(e) || e < 0.0 || e > 1.0)
            fail(at + "periodActivity[" + std::to_string(p) + "] out of [0, 1]: " + num(e));
        // The tiny relative margin absorbs rounding when the same product is computed in a
        // different order.
        if (!std::isfinite(h) || h < 0.0 || h > densest * (1.0 + 1e-12))
            fail(at + "periodInfectiousness[" + std::to_string(p) + "] out of [0, " +
                 num(densest) + "]: " + num(h));
    }
    if (s.activity[1] != 0.0 && !(s.activity[0] > 1e-6))
        fail(at + "second period recorded in [1] although [0] holds " + num(s.activity[0]));

    // Two steps share one schedule entry. Steps past the end of the schedule are skipped here;
    // checkSeries reports the wrong step count.
    if (std::size_t(k / 2) < panicLevels.size()) {
        const double expected = panicLevels[std::size_t(k / 2)];
        if (!std::isfinite(s.panic) || std::abs(s.panic - expected) > 1e-9)
            fail(at + "panic " + num(s.panic) + ", its schedule gives " + num(expected));
    }

    // Appended last: until here seen.back() has to be the previous step.
    seen.push_back(s);
}

void RunInvariantChecker::checkSeries(const ResultSeries &r)
{
    // An odd number of days rounds up to a whole iteration: 7 days make 4 iterations and 8 steps.
    const int steps = stepsFor(in.days);
    const int iterations = iterationsFor(in.days);
    if (stepsSeen() != steps)
        fail("observer saw " + std::to_string(stepsSeen()) + " steps, " +
             std::to_string(in.days) + " days make " + std::to_string(steps));
    if (r.population != in.peopleCount)
        fail("population " + std::to_string(r.population) + ", form holds " +
             std::to_string(in.peopleCount));

    const auto length = [&](const char *name, int actual, int expected) {
        if (actual != expected)
            fail(std::string(name) + " holds " + std::to_string(actual) + " entries, expected " +
                 std::to_string(expected));
    };
    length("occupiedBeds", r.occupiedBeds.size(), steps);
    length("uninfected", r.uninfected.size(), steps);
    length("terminalBars", r.terminalBars.size(), steps);
    length("activeBars", r.activeBars.size(), steps);
    length("incubationBars", r.incubationBars.size(), steps);
    length("healthyBars", r.healthyBars.size(), steps);
    // Two entries per step, one for each contact period, so 8 steps give 16.
    length("activity", r.activity.size(), 2 * steps);
    length("infectiousness", r.infectiousness.size(), 2 * steps);
    length("panic", r.panic.size(), steps);
    length("dead", r.dead.size(), steps);
    length("infected", r.infected.size(), steps);
    // Daily totals have one entry per iteration, not per step.
    length("deathsPerDay", r.deathsPerDay.size(), iterations);
    length("recoveriesPerDay", r.recoveriesPerDay.size(), iterations);

    const auto finite = [&](const char *name, auto const &values) {
        for (const auto &v : values) {
            // Decided at compile time, since a double has no x() and a QPointF cannot go to
            // isfinite. Each series reports its first bad entry only, which leaves room in the
            // capped text for other failures.
            if constexpr (std::is_same_v<std::decay_t<decltype(v)>, QPointF>) {
                if (!std::isfinite(v.x()) || !std::isfinite(v.y())) {
                    fail(std::string(name) + " holds a non-finite point");
                    return;
                }
            } else if (!std::isfinite(v)) {
                fail(std::string(name) + " holds a non-finite value");
                return;
            }
        }
    };
    finite("occupiedBeds", r.occupiedBeds);
    finite("uninfected", r.uninfected);
    finite("terminalBars", r.terminalBars);
    finite("activeBars", r.activeBars);
    finite("incubationBars", r.incubationBars);
    finite("healthyBars", r.healthyBars);
    finite("activity", r.activity);
    finite("infectiousness", r.infectiousness);
    finite("panic", r.panic);
    finite("dead", r.dead);
    finite("infected", r.infected);
    finite("deathsPerDay", r.deathsPerDay);
    finite("recoveriesPerDay", r.recoveriesPerDay);

    // Every sample is the model as the observer saw it right after that step.
    const auto point = [&](const char *name, const QVector<QPointF> &series, int index,
                           double x, double y, int k) {
        // A series that is too short has already been reported by its length, so its missing
        // entries are passed over.
        if (index >= series.size())
            return;
        const QPointF p = series[index];
        // Exact comparison works for x because the positions are multiples of 0.25, which doubles
        // hold exactly.
        if (p.x() != x || p.y() != y)
            fail(where(k) + name + "[" + std::to_string(index) + "] is (" + num(p.x()) + ", " +
                 num(p.y()) + "), expected (" + num(x) + ", " + num(y) + ")");
    };
    const auto value = [&](const char *name, const QList<double> &series, int index, double y,
                           int k) {
        if (index < series.size() && series[index] != y)
            fail(where(k) + name + "[" + std::to_string(index) + "] is " + num(series[index]) +
                 ", expected " + num(y));
    };
    // Stays within both the expected steps and the snapshots that exist, in case the two counts
    // differ.
    const int comparable = std::min(steps, stepsSeen());
    for (int k = 0; k < comparable; ++k) {
        const Seen &s = seen[static_cast<std::size_t>(k)];
        const double day = 2 * (k / 2);
        const bool second = k % 2 == 1;
        // Step 4 is plotted at 4.5 with its first contact period at 4.25; step 5 at 5.0 with its
        // first period at 4.75.
        const double x = day + (second ? 1.0 : 0.5);
        const double x0 = day + (second ? 0.75 : 0.25);
        point("occupiedBeds", r.occupiedBeds, k, x, double(s.hospitalised), k);
        point("uninfected", r.uninfected, k, x, double(s.healthy), k);
        value("terminalBars", r.terminalBars, k, double(s.terminal), k);
        value("activeBars", r.activeBars, k, double(s.active), k);
        value("incubationBars", r.incubationBars, k, double(s.incubating), k);
        value("healthyBars", r.healthyBars, k, double(s.healthy), k);
        point("activity", r.activity, 2 * k, x0, s.activity[0], k);
        point("activity", r.activity, 2 * k + 1, x, s.activity[1], k);
        point("infectiousness", r.infectiousness, 2 * k, x0, s.infectiousness[0], k);
        point("infectiousness", r.infectiousness, 2 * k + 1, x, s.infectiousness[1], k);
        point("panic", r.panic, k, x, s.panic, k);
        point("dead", r.dead, k, x, double(s.deaths), k);
        point("infected", r.infected, k, x,
              double(s.incubating + s.active + s.terminal + s.hospitalised), k);
    }
    // The model's counts are cumulative, so an iteration's total is the difference between its
    // second step and the second step of the iteration before, with 0 ahead of the first. Deaths
    // of 4 after step 1 and 9 after step 3 give 4 and 5. An iteration whose second step was not
    // seen is left out.
    for (int j = 0; 2 * j + 1 < comparable; ++j) {
        const Seen &after = seen[static_cast<std::size_t>(2 * j + 1)];
        const std::int64_t deathsBefore = j == 0 ? 0 : seen[std::size_t(2 * j - 1)].deaths;
        const std::int64_t recoveriesBefore = j == 0 ? 0 : seen[std::size_t(2 * j - 1)].recoveries;
        value("deathsPerDay", r.deathsPerDay, j, double(after.deaths - deathsBefore), 2 * j);
        value("recoveriesPerDay", r.recoveriesPerDay, j,
              double(after.recoveries - recoveriesBefore), 2 * j);
    }
}

std::string checkedRun(const SimulationInputs &inputs, const RandomSource &source)
{
    // Declared outside the run call because the observer points into it and the snapshots are
    // needed again afterwards.
    RunInvariantChecker checker(inputs);
    const ResultSeries series = runSimulation(inputs, source, checker.observer());
    checker.checkSeries(series);
    return checker.report();
}
