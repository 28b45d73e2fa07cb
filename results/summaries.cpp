/*
 * Turns the series behind the plots into Russian sentences, reducing them to peaks, sums and last
 * values before wording the numbers. The functions for the current run answer empty data with
 * noData(), while the previous* ones return an empty string, so a caller can tell that there is
 * nothing to add. No state is kept between calls, so their order does not matter.
 */
#include "summaries.h"

#include "number_text.h"
#include "readout.h"

#include <algorithm>
#include <numeric>

namespace summaries {

namespace {

QString count(double value)
{
    return QString::number(qRound64(value));
}

// Fractions in Russian notation, "0,45", as a Russian screen reader reads them.
QString fraction(double value)
{
    return spokenNumber(value, 2);
}

// The day a point of the run's time axis falls on, as the readout names it.
QString dayOf(double x)
{
    return QString::number(Readout::dayOf(x));
}

// The first point with the largest y; the points must not be empty.
QPointF peakOf(const QVector<QPointF> &points)
{
    return *std::max_element(points.begin(), points.end(),
                             [](const QPointF &a, const QPointF &b) { return a.y() < b.y(); });
}

// Unlike the overload for points, this accepts an empty range and gives 0. The list must hold at
// least `count` values; later ones are ignored.
double peakOf(const QList<double> &values, int count)
{
    return count <= 0 ? 0.0 : *std::max_element(values.begin(), values.begin() + count);
}

// The sum of the first `count` values.
double sumOf(const QList<double> &values, int count)
{
    // The start value has to be 0.0: with an int 0 the running sum would be an int and lose its
    // fraction at each step.
    return std::accumulate(values.begin(), values.begin() + count, 0.0);
}

QString before()
{
    return QStringLiteral("Предыдущий запуск: ");
}

} // namespace

QString noRunYet()
{
    return QStringLiteral("Моделирование ещё не проводилось.");
}

QString noData()
{
    return QStringLiteral("Нет данных.");
}

QString course(const QVector<QPointF> &infected, const QVector<QPointF> &uninfected,
               const QVector<QPointF> &dead)
{
    // All three are checked up front, because peakOf() dereferences its result and last() needs an
    // element.
    if (infected.isEmpty() || uninfected.isEmpty() || dead.isEmpty())
        return noData();
    const QPointF peak = peakOf(infected);
    // One arg() call with all the strings fills the markers in a single pass, so a percent sign
    // inside an inserted text is not taken for a marker.
    return QStringLiteral("Пик заражённых: %1, день %2. Незаражённых в конце: %3. "
                          "Погибших в конце: %4.")
        .arg(Readout::people(peak.y()), dayOf(peak.x()), Readout::people(uninfected.last().y()),
             Readout::people(dead.last().y()));
}

QString hospital(const QVector<QPointF> &occupiedBeds, double bedsFullAt)
{
    if (occupiedBeds.isEmpty())
        return noData();
    const QPointF peak = peakOf(occupiedBeds);
    const QString most = QStringLiteral("Наибольшая занятость: %1, день %2.")
                             .arg(spokenCount(peak.y(), nouns::beds), dayOf(peak.x()));
    // Zero counts as a real position on the time axis, so only a negative value means that the
    // beds sufficed.
    return most + QLatin1Char(' ') +
        (bedsFullAt >= 0 ? QStringLiteral("Места закончились на день %1.").arg(dayOf(bedsFullAt))
                         : QStringLiteral("Мест хватило."));
}

QString stages(const QList<double> &activeBars, const QList<double> &incubationBars,
               const QList<double> &terminalBars, const QList<double> &healthyBars, int columns)
{
    // Also protects the index columns - 1 below. The final healthy value is read there and not
    // from the list's end, as the list may be longer than the part in use.
    if (columns <= 0)
        return noData();
    return QStringLiteral("Столбцов: %1, по одному на полдня. Пик инкубационного периода: "
                          "%2, активно болеющих: %3, терминальной стадии: %4. "
                          "Здоровых в конце: %5.")
        .arg(QString::number(columns), Readout::people(peakOf(incubationBars, columns)),
             Readout::people(peakOf(activeBars, columns)),
             Readout::people(peakOf(terminalBars, columns)),
             Readout::people(healthyBars[columns - 1]));
}

QString daily(const QList<double> &deathsPerDay, const QList<double> &recoveriesPerDay,
              int entries)
{
    if (entries <= 0)
        return noData();
    // Ties go to the earliest entry. With deaths 0, 3, 5, 5 the worst is entry 2, so the text
    // names days 5–6 and a total of 13.
    const auto worst = std::max_element(deathsPerDay.begin(), deathsPerDay.begin() + entries);
    const int i = int(worst - deathsPerDay.begin());
    const QString recoveries = QStringLiteral("Выздоровлений всего: %1.")
                                   .arg(count(sumOf(recoveriesPerDay, entries)));
    // Nobody died: no worst two days to name.
    if (qRound64(*worst) <= 0)
        return QStringLiteral("Погибших не было. ") + recoveries;
    // Entry i covers the time axis from 2i to 2i + 2: the days 2i + 1 and 2i + 2, as the
    // points of the other plots name them.
    return QStringLiteral("Погибло всего: %1, больше всего за два дня: %2 (дни %3–%4). ")
               .arg(Readout::people(sumOf(deathsPerDay, entries)), Readout::people(*worst),
                    QString::number(2 * i + 1), QString::number(2 * i + 2))
           + recoveries;
}

QString situation(const QVector<QPointF> &infectiousness, const QVector<QPointF> &activity,
                  const QVector<QPointF> &panic)
{
    if (infectiousness.isEmpty() || activity.isEmpty() || panic.isEmpty())
        return noData();
    const QPointF worstPanic = peakOf(panic);
    // Panic is a fraction spoken as a percentage: 0.456 becomes 46. The lone percent sign after %3
    // stays as it is, since arg() replaces only those followed by a digit.
    return QStringLiteral("В условных единицах. Заразность окружения до %1, социальная "
                          "активность до %2. Наибольшая паника: %3 %, день %4.")
        .arg(fraction(peakOf(infectiousness).y()), fraction(peakOf(activity).y()),
             count(100 * worstPanic.y()), dayOf(worstPanic.x()));
}

QString previousCourse(const QVector<QPointF> &infected, const QVector<QPointF> &dead)
{
    if (infected.isEmpty() || dead.isEmpty())
        return QString();
    const QPointF peak = peakOf(infected);
    return before() + QStringLiteral("пик заражённых %1, день %2; погибших в конце %3.")
                          .arg(Readout::people(peak.y()), dayOf(peak.x()),
                               Readout::people(dead.last().y()));
}

QString previousStages(const QVector<QPointF> &ill)
{
    if (ill.isEmpty())
        return QString();
    // The peak of the stacked values is the largest total within one column, not the sum of the
    // separate peaks stages() names. Columns of 10 + 3 + 0 and 4 + 12 + 1 give 17, while the
    // separate peaks add up to 23.
    return before() + QStringLiteral("пик болеющих (три стадии вместе) %1.")
                          .arg(Readout::people(peakOf(ill).y()));
}

QString previousDaily(const QList<double> &deathsPerDay, const QList<double> &recoveriesPerDay)
{
    // One empty list is accepted and sums to 0; the sentence is dropped only when both are empty.
    // Both lists are summed over their full length, where daily() stops at `entries`, so they must
    // hold nothing beyond that run's values.
    if (deathsPerDay.isEmpty() && recoveriesPerDay.isEmpty())
        return QString();
    return before() + QStringLiteral("погибло всего %1, выздоровлений всего %2.")
                          .arg(Readout::people(sumOf(deathsPerDay, deathsPerDay.size())),
                               count(sumOf(recoveriesPerDay, recoveriesPerDay.size())));
}

QString previousHospital(const QVector<QPointF> &occupiedBeds)
{
    if (occupiedBeds.isEmpty())
        return QString();
    const QPointF peak = peakOf(occupiedBeds);
    return before() + QStringLiteral("наибольшая занятость %1, день %2.")
                          .arg(spokenCount(peak.y(), nouns::beds), dayOf(peak.x()));
}

QString previousSituation(const QVector<QPointF> &panic)
{
    if (panic.isEmpty())
        return QString();
    const QPointF peak = peakOf(panic);
    // Scaled and rounded as in situation(), so that the two runs' percentages can be compared
    // directly.
    return before() + QStringLiteral("наибольшая паника %1 %, день %2.")
                          .arg(count(100 * peak.y()), dayOf(peak.x()));
}

} // namespace summaries
