// The results window's part in many runs of one scenario: the progress while they go, and
// their median and middle 90 % on every plot once they have ended.
#include "graphs_dialog.h"

#include "accessibility.h"
#include "ensemble.h"
#include "graphs_dialog_form.h"
#include "plot_panel.h"
#include "plot_spread.h"
#include "readout.h"
#include "run_progress.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeySequence>
#include <QShortcut>

#include <qwt_plot.h>
#include <qwt_plot_curve.h>
#include <qwt_plot_histogram.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

QString text(const char *source)
{
    return QCoreApplication::translate("GraphsDialog", source);
}

// The ill stages together beside the stacked medians: a colour no stage of the chart uses.
const QColor kIllColour(230, 120, 0);
const char kIll[] = "Болеющие";
// The two daily whiskers of one interval stand apart, deaths left of the middle.
constexpr double kDailyOffset = 0.35;

// «(90 % запусков: 49–261)», counts whole and ungrouped as the summaries read them.
QString range(double low, double high)
{
    return text("(90 % запусков: %1–%2)").arg(qRound64(low)).arg(qRound64(high));
}

QString peopleWithRange(double median, double low, double high)
{
    return Readout::people(median) + QLatin1Char(' ') + range(low, high);
}

// A peak is the median of the runs' own peaks, with their middle 90 %; its day is the median
// of the days those peaks come on (the runs' peaks may fall on other days than the median's).
QString peakWithRange(const RunPeak &peak)
{
    return peopleWithRange(peak.median, peak.low, peak.high);
}

QString dayOf(double x)
{
    return QString::number(Readout::dayOf(x));
}

double yAt(const QVector<QPointF> &points, int i)
{
    return i < points.size() ? points[i].y() : 0.0;
}

double at(const QList<double> &values, int i)
{
    return i < values.size() ? values[i] : 0.0;
}

// Pointwise: an end value is the median's, with the middle 90 % of the runs at that place of
// the time axis (each run's own end, so exact).
QString pointWithRange(const EnsembleSeries &s, QVector<QPointF> ResultSeries::*member, int i)
{
    return peopleWithRange(yAt(s.median.*member, i), yAt(s.low.*member, i),
                           yAt(s.high.*member, i));
}

QString valueWithRange(const EnsembleSeries &s, QList<double> ResultSeries::*member, int i)
{
    return peopleWithRange(at(s.median.*member, i), at(s.low.*member, i), at(s.high.*member, i));
}

QString runsShown(const EnsembleSeries &s)
{
    return s.runs < s.requested
        ? text("Показано запусков: %1 из %2.").arg(s.runs).arg(s.requested)
        : text("Запусков: %1.").arg(s.runs);
}

QString describeTotal(const EnsembleSeries &s)
{
    const ResultSeries &m = s.median;
    if (m.infected.isEmpty() || m.uninfected.isEmpty() || m.dead.isEmpty())
        return QString();
    return text("Пик заражённых: %1, день %2. Незаражённых в конце: %3. Погибших в конце: %4.")
        .arg(peakWithRange(s.peaks.infected), dayOf(s.peaks.infected.at),
             pointWithRange(s, &ResultSeries::uninfected, m.uninfected.size() - 1),
             pointWithRange(s, &ResultSeries::dead, m.dead.size() - 1));
}

QString describeHospital(const EnsembleSeries &s)
{
    const ResultSeries &m = s.median;
    if (m.occupiedBeds.isEmpty())
        return QString();
    const RunPeak &beds = s.peaks.occupiedBeds;
    const QString most = text("Наибольшая занятость: %1 койкомест %2, день %3.")
                             .arg(qRound64(beds.median))
                             .arg(range(beds.low, beds.high), dayOf(beds.at));
    return most + QLatin1Char(' ')
        + (m.bedsFullAt >= 0
               ? text("Места закончились на день %1 (медиана запусков).").arg(dayOf(m.bedsFullAt))
               : text("У большинства запусков мест хватило."));
}

QString describeStages(const EnsembleSeries &s)
{
    const ResultSeries &m = s.median;
    const int n = m.healthyBars.size();
    if (n == 0)
        return QString();
    return text("Столбцов: %1, по одному на полдня. Пик инкубационного периода: %2, активно "
                "болеющих: %3, терминальной стадии: %4. Здоровых в конце: %5.")
        .arg(QString::number(n),
             peakWithRange(s.peaks.incubation), peakWithRange(s.peaks.active),
             peakWithRange(s.peaks.terminal),
             valueWithRange(s, &ResultSeries::healthyBars, n - 1));
}

QString describeDaily(const EnsembleSeries &s)
{
    const ResultSeries &m = s.median;
    const int n = std::min(m.deathsPerDay.size(), m.recoveriesPerDay.size());
    if (n == 0 || m.dead.isEmpty())
        return QString();
    // Entry i covers the days 2i + 1 and 2i + 2, as one run's summary names them.
    const long long worst = std::llround(s.peaks.deathsPerDay.at);
    double recoveries = 0;
    for (int i = 0; i < n; ++i)
        recoveries += m.recoveriesPerDay[i];
    // All deaths of a run are its deaths at the end: their spread is the runs' own.
    return text("Погибло всего: %1, больше всего за два дня: %2 (дни %3–%4). Выздоровлений "
                "всего (по медианам): %5.")
        .arg(pointWithRange(s, &ResultSeries::dead, m.dead.size() - 1),
             peakWithRange(s.peaks.deathsPerDay), QString::number(2 * worst + 1),
             QString::number(2 * worst + 2), QString::number(qRound64(recoveries)));
}

QString describeSituation(const EnsembleSeries &s)
{
    const ResultSeries &m = s.median;
    if (m.infectiousness.isEmpty() || m.activity.isEmpty() || m.panic.isEmpty())
        return QString();
    const auto level = [](double value) { return QString::number(value, 'f', 2).replace('.', ','); };
    const auto levelWithRange = [&](const RunPeak &peak) {
        return level(peak.median) + QLatin1Char(' ')
            + text("(90 % запусков: %1–%2)").arg(level(peak.low), level(peak.high));
    };
    const RunPeak &panic = s.peaks.panic;
    return text("В условных единицах. Заразность окружения до %1, социальная активность до %2. "
                "Наибольшая паника: %3 % (90 % запусков: %4–%5 %), день %6.")
        .arg(levelWithRange(s.peaks.infectiousness), levelWithRange(s.peaks.activity),
             QString::number(qRound64(100 * panic.median)),
             QString::number(qRound64(100 * panic.low)),
             QString::number(qRound64(100 * panic.high)), dayOf(panic.at));
}

QVector<QwtIntervalSample> stageWhiskers(const EnsembleSeries &s, QVector<double> *medians)
{
    // The three stages of the ill together, as the run before's line on this chart: the
    // quantiles of each run's sum, column by column.
    const int n = s.median.healthyBars.size();
    QVector<QwtIntervalSample> samples;
    samples.reserve(n);
    medians->clear();
    for (int i = 0; i < n; ++i) {
        samples.append(QwtIntervalSample(i, at(s.illLow, i), at(s.illHigh, i)));
        medians->append(at(s.illMedian, i));
    }
    return samples;
}

} // namespace

void GraphsDialog::createSpreads()
{
    for (QwtPlotCurve *curve : {coursePanel->infectedCurve, coursePanel->uninfectedCurve,
                                coursePanel->deadCurve})
        coursePanel->spread()->addBand(curve);
    stagePanel->spread()->addWhiskers(QString::fromUtf8(kIll), kIllColour);
    dailyPanel->spread()->addWhiskers(dailyPanel->deathsHistogram->title().text(),
                                      Qt::darkMagenta, -kDailyOffset);
    dailyPanel->spread()->addWhiskers(dailyPanel->recoveriesHistogram->title().text(),
                                      Qt::darkCyan, kDailyOffset);
    hospitalPanel->spread()->addBand(hospitalPanel->hospitalCurve);
    for (QwtPlotCurve *curve : {situationPanel->infectiousnessCurve, situationPanel->panicCurve,
                                situationPanel->activityCurve})
        situationPanel->spread()->addBand(curve);
}

void GraphsDialog::showEnsemble(const EnsembleSeries &s)
{
    const ResultSeries &low = s.low;
    const ResultSeries &high = s.high;
    coursePanel->spread()->update({bandOf(low.infected, high.infected),
                                   bandOf(low.uninfected, high.uninfected),
                                   bandOf(low.dead, high.dead)});
    QVector<double> illMedians;
    const QVector<QwtIntervalSample> ill = stageWhiskers(s, &illMedians);
    stagePanel->spread()->update({ill}, {illMedians});
    dailyPanel->spread()->update(
        {whiskersOf(low.deathsPerDay, high.deathsPerDay, 1 - kDailyOffset, 2),
         whiskersOf(low.recoveriesPerDay, high.recoveriesPerDay, 1 + kDailyOffset, 2)});
    hospitalPanel->spread()->update({bandOf(low.occupiedBeds, high.occupiedBeds)});
    situationPanel->spread()->update({bandOf(low.infectiousness, high.infectiousness),
                                      bandOf(low.panic, high.panic),
                                      bandOf(low.activity, high.activity)});
    for (PlotPanel *panel : panels())
        panel->spread()->showPrevious(comparing());

    // The median in each series' own pen and symbols, as one run is drawn.
    const ResultSeries &m = s.median;
    updateHospitalPlot(m.occupiedBeds, m.bedsFullAt);
    updateStagePlot(m.activeBars, m.incubationBars, m.terminalBars, m.healthyBars);
    updateDailyPlot(m.deathsPerDay, m.recoveriesPerDay);
    updateSituationPlot(m.infectiousness, m.activity, m.panic);
    updateTotalPlot(m.infected, m.uninfected, m.dead, m.population);

    // The summaries with the runs' range; the course of the epidemic's axis over the bands
    // too (the others follow their data, bands included, or keep their fixed range).
    const QString runs = runsShown(s);
    const struct
    {
        PlotPanel *panel;
        QString summary;
    } summaries[] = {
        {coursePanel.get(), describeTotal(s)},      {stagePanel.get(), describeStages(s)},
        {dailyPanel.get(), describeDaily(s)},       {hospitalPanel.get(), describeHospital(s)},
        {situationPanel.get(), describeSituation(s)},
    };
    for (const auto &entry : summaries) {
        const double top =
            entry.panel == coursePanel.get() ? entry.panel->spread()->top() : 0.0;
        entry.panel->finishSpread(
            top, entry.summary.isEmpty() ? QString() : runs + QLatin1Char(' ') + entry.summary);
        entry.panel->plot()->replot();
    }
}

void GraphsDialog::ensembleStarted(int runs)
{
    if (!stopKey) {
        // Only while runs go: otherwise Escape hides the window as always.
        stopKey = new QShortcut(QKeySequence(Qt::Key_Escape), this);
        connect(stopKey, &QShortcut::activated, this, &GraphsDialog::stopRequested);
        connect(ui->runProgress, &RunProgress::stopRequested, this, &GraphsDialog::stopRequested);
    }
    stopKey->setEnabled(true);
    // One Escape at a time: an enlarged plot's comes back once the runs have ended.
    showAllAction->setEnabled(false);
    ui->runProgress->start(runs);
    setCursor(Qt::BusyCursor);
}

void GraphsDialog::ensembleProgress(int finishedRuns, int totalRuns)
{
    ui->runProgress->setFinished(finishedRuns, totalRuns);
}

bool GraphsDialog::ensembleRunning() const
{
    return stopKey && stopKey->isEnabled();
}

bool GraphsDialog::ensembleFinished(const EnsembleSeries &series)
{
    if (stopKey)
        stopKey->setEnabled(false);
    showAllAction->setEnabled(enlarged != nullptr);
    ui->runProgress->finish();
    unsetCursor();
    if (series.runs < 2)
        return false;
    showEnsemble(series);
    if (series.runs < series.requested)
        ui->runProgress->showNote(runsShown(series));
    return true;
}
