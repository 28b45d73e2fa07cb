#include "plot_panel.h"

#include "columns.h"
#include "count_scale_engine.h"
#include "focus_frame.h"
#include "number_text.h"
#include "number_scale_draw.h"
#include "plot_actions.h"
#include "plot_readout.h"
#include "plot_spread.h"
#include "readout.h"
#include "summaries.h"
#include "tick_spacing.h"

#include <QAction>
#include <QBrush>
#include <QColor>
#include <QEvent>
#include <QLabel>
#include <QPalette>
#include <QPen>
#include <QSize>

#include <qwt_column_symbol.h>
#include <qwt_interval.h>
#include <qwt_legend.h>
#include <qwt_legend_label.h>
#include <qwt_plot.h>
#include <qwt_plot_curve.h>
#include <qwt_plot_histogram.h>
#include <qwt_plot_layout.h>
#include <qwt_plot_multi_barchart.h>
#include <qwt_scale_widget.h>
#include <qwt_series_data.h>
#include <qwt_symbol.h>
#include <qwt_text.h>
#include <qwt_text_label.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace {

// A small plot's left axis turns to "тыс." and "млн" past seven characters ("100 000").
constexpr int kSmallPlotLabelLimit = 7;

// The stage chart's run before: the three stages of the ill stacked, as one step line, in a
// light colour none of the stages has, which reads over all of them.
const char kIllStagesBefore[] = "Болеющие, предыдущий запуск";
const char kIllStagesBeforeColour[] = "Gold";

QwtPlotCurve *makeCurve(const QString &title, const QColor &colour, qreal width)
{
    auto *curve = new QwtPlotCurve(title);
    curve->setRenderHint(QwtPlotItem::RenderAntialiased, true);
    curve->setPen(QPen(colour, width, Qt::SolidLine));
    return curve;
}

// The curve owns the symbol, so every curve needs its own. Its legend entry shows the line
// with the symbol on it, as the run draws it.
void setSymbol(QwtPlotCurve *curve, QwtSymbol::Style style, const QColor &brush,
               const QColor &pen, qreal penWidth, const QSize &size)
{
    curve->setSymbol(new QwtSymbol(style, QBrush(brush), QPen(pen, penWidth, Qt::SolidLine), size));
    curve->setLegendAttribute(QwtPlotCurve::LegendShowLine, true);
    curve->setLegendAttribute(QwtPlotCurve::LegendShowSymbol, true);
    curve->setLegendIconSize(QSize(20, 10));
}

QwtColumnSymbol *makeBarSymbol(const char *colourName)
{
    auto *symbol = new ColumnSymbol(QwtColumnSymbol::Box);
    symbol->setLineWidth(2);
    symbol->setFrameStyle(QwtColumnSymbol::Raised);
    symbol->setPalette(QPalette(QColor(colourName)));
    return symbol;
}

QwtPlotHistogram *makeHistogram(const QString &title, Qt::GlobalColor colour, int alpha)
{
    QColor brush(colour);
    brush.setAlpha(alpha);
    auto *histogram = new ColumnHistogram(title);
    histogram->setStyle(QwtPlotHistogram::Columns);
    histogram->setBrush(QBrush(brush, Qt::SolidPattern));
    return histogram;
}

// The four disease stages in bar order, stacked from the baseline up.
struct StageBar
{
    const char *title;
    const char *colourName; // an SVG colour name: "Green" is #008000
};
const StageBar kStageBars[] = {
    {"Инкубационный период", "Blue"},
    {"Активно болеющие", "Red"},
    {"Терминальная стадия", "Black"},
    {"Здоровые", "Green"},
};

// The situation plot's value axis after a run, whatever the values.
constexpr double kSituationTop = 3;

// The run never hands over empty series; an empty one still gets a sane axis 0..1.
double lastX(const QVector<QPointF> &points)
{
    return points.isEmpty() ? 0.0 : points.last().x();
}

// Top of the course-of-the-epidemic axis: the population, unless a curve rises above it
// (arrivals can outgrow a small city); never a zero-width axis.
double totalAxisTop(int population, std::initializer_list<const QVector<QPointF> *> curves)
{
    double top = population;
    for (const QVector<QPointF> *points : curves)
        for (const QPointF &point : *points)
            top = std::max(top, point.y());
    return top > 0 ? top : 1.0;
}

// Names the parts of a styled plot with items attached, for assistive technology: its title,
// its two axes, its canvas and each legend entry, in the words shown on screen.
void nameParts(QwtPlot *plot)
{
    const QString title = plot->title().text();
    plot->titleLabel()->setAccessibleName(title);
    plot->canvas()->setAccessibleName(title);
    for (int axis : {QwtPlot::xBottom, QwtPlot::yLeft})
        plot->axisWidget(axis)->setAccessibleName(
            QStringLiteral("Ось: %1").arg(Readout::spokenUnitName(plot->axisTitle(axis).text())));
    if (auto *legend = qobject_cast<QwtLegend *>(plot->legend())) {
        legend->setAccessibleName(QStringLiteral("Легенда"));
        for (QwtLegendLabel *label : legend->contentsWidget()->findChildren<QwtLegendLabel *>())
            label->setAccessibleName(label->text().text());
    }
}

// ------------------------------------------------------------ the run before

// Every series of the run before is drawn in this pen: the colour of its series, lighter,
// thin and in long dashes, so that it differs from this run's by more than one thing and
// still reads as dashed along dense, noisy data.
QPen referencePen(const QColor &colour)
{
    QColor light = colour;
    light.setAlpha(PlotPanel::kPreviousRunAlpha);
    QPen pen(light, PlotPanel::kPreviousRunWidth, Qt::CustomDashLine);
    pen.setDashPattern(PlotPanel::previousRunDashes());
    return pen;
}

QString referenceTitle(const QString &title)
{
    return title + Readout::previousRunSuffix();
}

// The one styling of the run before's items: the reference pen, no legend entry of its own,
// below this run's curves (lines cross) or above its filled columns (an outline under them
// would hide).
void styleReference(QwtPlotItem *item, const QwtPlotItem *current, bool outline)
{
    item->setItemAttribute(QwtPlotItem::Legend, false);
    item->setRenderHint(QwtPlotItem::RenderAntialiased, true);
    item->setZ(current->z() + (outline ? 1 : -1));
}

QwtPlotCurve *makeReferenceCurve(const QwtPlotItem *current, const QString &title,
                                 const QColor &colour, bool steps)
{
    auto *curve = new QwtPlotCurve(title);
    curve->setPen(referencePen(colour));
    if (steps)
        curve->setStyle(QwtPlotCurve::Steps);
    styleReference(curve, current, steps);
    return curve;
}

QwtPlotHistogram *makeReferenceHistogram(const QwtPlotHistogram *current)
{
    auto *histogram = new QwtPlotHistogram(referenceTitle(current->title().text()));
    histogram->setStyle(QwtPlotHistogram::Outline);
    histogram->setPen(referencePen(current->brush().color()));
    histogram->setBrush(Qt::NoBrush);
    styleReference(histogram, current, true);
    return histogram;
}

QVector<QPointF> pointsOf(const QwtPlotCurve *curve)
{
    QVector<QPointF> points;
    points.reserve(int(curve->dataSize()));
    for (size_t i = 0; i < curve->dataSize(); ++i)
        points.append(curve->sample(int(i)));
    return points;
}

QVector<QwtIntervalSample> intervalsOf(const QwtPlotHistogram *histogram)
{
    QVector<QwtIntervalSample> intervals;
    intervals.reserve(int(histogram->dataSize()));
    for (size_t i = 0; i < histogram->dataSize(); ++i)
        intervals.append(histogram->sample(int(i)));
    return intervals;
}

// The first `bars` bars of a stacked chart, as a step line over its columns: point i starts
// the step over column i (at i − 0.5), one more point closes the last step.
QVector<QPointF> stepsOf(const QwtPlotMultiBarChart *chart, int bars)
{
    QVector<QPointF> points;
    const int n = int(chart->dataSize());
    for (int i = 0; i < n; ++i) {
        const QVector<double> set = chart->sample(i).set;
        double sum = 0;
        for (int bar = 0; bar < std::min(bars, int(set.size())); ++bar)
            sum += set[bar];
        points.append(QPointF(i - 0.5, sum));
    }
    if (n > 0)
        points.append(QPointF(n - 0.5, points.last().y()));
    return points;
}

// The values of a step line by column, as the table lists them.
QVector<QPointF> columnsOfSteps(const QVector<QPointF> &steps)
{
    QVector<QPointF> columns;
    for (int i = 0; i + 1 < steps.size(); ++i)
        columns.append(QPointF(steps[i].x() + 0.5, steps[i].y()));
    return columns;
}

// A daily entry in the table stands at the day its interval starts.
QVector<QPointF> startsOf(const QVector<QwtIntervalSample> &intervals)
{
    QVector<QPointF> points;
    points.reserve(intervals.size());
    for (const QwtIntervalSample &sample : intervals)
        points.append(QPointF(sample.interval.minValue(), sample.value));
    return points;
}

QList<double> valuesOf(const QVector<QwtIntervalSample> &intervals)
{
    QList<double> values;
    values.reserve(intervals.size());
    for (const QwtIntervalSample &sample : intervals)
        values.append(sample.value);
    return values;
}

} // namespace

// ------------------------------------------------------------ PlotPanel

QwtPlotItem *PlotPanel::Track::previous() const
{
    return previousCurve ? static_cast<QwtPlotItem *>(previousCurve) : previousHistogram;
}

PlotPanel::PlotPanel(QwtPlot *plot, QAction *compare, const Style &style)
    : thePlot(plot), compare(compare), style(style), runSummary(plot->accessibleDescription()),
      theSpread(std::make_unique<PlotSpread>(plot))
{
}

PlotPanel::~PlotPanel()
{
    // The plot deletes the items attached to it; the run before's, while not shown,
    // belong to the panel.
    for (const Track &track : trackList)
        if (!track.previous()->plot())
            delete track.previous();
}

void PlotPanel::finishSetUp()
{
    nameParts(thePlot);
    // Russian numbers on both axes, as many as have room, the readout of values on the
    // canvas and a focus frame.
    thePlot->setAxisScaleDraw(QwtPlot::xBottom, new NumberScaleDraw);
    thePlot->setAxisScaleDraw(QwtPlot::yLeft, new NumberScaleDraw(style.leftLabelLimit));
    if (style.counts)
        thePlot->setAxisScaleEngine(QwtPlot::yLeft, new CountScaleEngine);
    new TickSpacing(thePlot);
    new PlotReadout(thePlot, style.unit, style.fractions);
    new FocusFrame(thePlot->canvas());
    new PlotActions(thePlot, compare, [this] { return table(); });
}

PlotReadout *PlotPanel::readout() const
{
    return PlotReadout::of(thePlot);
}

PlotActions *PlotPanel::actions() const
{
    return PlotActions::of(thePlot);
}

bool PlotPanel::comparing() const
{
    return compare->isChecked();
}

void PlotPanel::followCurve(QwtPlotCurve *current)
{
    Track track;
    track.current = current;
    track.previousCurve = makeReferenceCurve(current, referenceTitle(current->title().text()),
                                             current->pen().color(), false);
    trackList.push_back(track);
}

void PlotPanel::followHistogram(QwtPlotHistogram *current)
{
    Track track;
    track.current = current;
    track.previousHistogram = makeReferenceHistogram(current);
    trackList.push_back(track);
}

void PlotPanel::followChart(QwtPlotMultiBarChart *current, const QString &title,
                            const QColor &colour, int bars)
{
    Track track;
    track.current = current;
    track.previousCurve = makeReferenceCurve(current, title, colour, true);
    // Over filled columns a line as light as over white would vanish.
    QPen pen = track.previousCurve->pen();
    QColor over = colour;
    over.setAlpha(kPreviousRunOverColumnsAlpha);
    pen.setColor(over);
    track.previousCurve->setPen(pen);
    chartBars = bars;
    trackList.push_back(track);
}

void PlotPanel::keepRun()
{
    for (Track &track : trackList) {
        switch (track.current->rtti()) {
        case QwtPlotItem::Rtti_PlotCurve:
            track.previousPoints = pointsOf(static_cast<QwtPlotCurve *>(track.current));
            break;
        case QwtPlotItem::Rtti_PlotMultiBarChart:
            track.previousPoints =
                stepsOf(static_cast<QwtPlotMultiBarChart *>(track.current), chartBars);
            break;
        case QwtPlotItem::Rtti_PlotHistogram:
            track.previousIntervals = intervalsOf(static_cast<QwtPlotHistogram *>(track.current));
            break;
        default:
            break;
        }
    }
    hadRun = updated;
    previousXMax = xMax;
    previousYMax = yMax;
    previousRunSummary = previousSummary();
}

void PlotPanel::finishRun(double xMax, double yMax, const QString &summary)
{
    updated = true;
    this->xMax = xMax;
    this->yMax = yMax;
    runSummary = summary;
    settle(true);
}

void PlotPanel::finishSpread(double top, const QString &summary)
{
    finishRun(xMax, std::isnan(yMax) ? yMax : std::max(yMax, top),
              summary.isEmpty() ? runSummary : summary);
    nameParts(thePlot);
}

void PlotPanel::forgetSpread()
{
    theSpread->update({});
    theSpread->showPrevious(comparing());
}

void PlotPanel::comparisonChanged()
{
    theSpread->showPrevious(comparing());
    if (!updated)
        return;
    // The same run, shown with the one before or without it: the cursor stays where it is.
    settle(false);
    thePlot->replot();
}

bool PlotPanel::showsPreviousRun() const
{
    if (!comparing())
        return false;
    return std::any_of(trackList.begin(), trackList.end(),
                       [](const Track &track) { return !track.empty(); });
}

void PlotPanel::settle(bool newRun)
{
    showPrevious();
    double x = xMax;
    double y = yMax;
    QString said = runSummary;
    if (showsPreviousRun()) {
        // The axes cover both runs; a left axis scaled to the data covers both by itself.
        if (hadRun) {
            x = std::max(x, previousXMax);
            if (!std::isnan(y) && !std::isnan(previousYMax))
                y = std::max(y, previousYMax);
        }
        if (!previousRunSummary.isEmpty())
            said += QLatin1Char(' ') + previousRunSummary;
    }
    actions()->setWholeRun(x, y);
    settled(&said);
    readout()->setSummary(said, newRun);
}

void PlotPanel::showPrevious()
{
    const bool shown = showsPreviousRun();
    for (Track &track : trackList) {
        if (track.previousCurve)
            track.previousCurve->setSamples(shown ? track.previousPoints : QVector<QPointF>());
        else
            track.previousHistogram->setData(new QwtIntervalSeriesData(
                shown ? track.previousIntervals : QVector<QwtIntervalSample>()));
        QwtPlotItem *previous = track.previous();
        if (shown && !previous->plot())
            previous->attach(thePlot);
        else if (!shown && previous->plot())
            previous->detach();
    }
    // The spread's legend entry may cost the legend a row: let it take up to half the plot's
    // height rather than a third, so that it never has to scroll.
    thePlot->plotLayout()->setLegendPosition(QwtPlot::BottomLegend,
                                             theSpread->legendEntry()->plot() ? 0.5 : 0.0);
}

QVector<TableColumn> PlotPanel::table() const
{
    QVector<TableColumn> columns;
    // This run's series in legend order, then the run before's in the same order.
    for (const Track &track : trackList) {
        QwtPlotItem *item = track.current;
        if (item->rtti() == QwtPlotItem::Rtti_PlotMultiBarChart) {
            const auto *chart = static_cast<const QwtPlotMultiBarChart *>(item);
            const QList<QwtText> titles = chart->barTitles();
            for (int bar = 0; bar < titles.size(); ++bar) {
                TableColumn column{titles[bar].text(), {}};
                for (size_t i = 0; i < chart->dataSize(); ++i) {
                    const QwtSetSample sample = chart->sample(int(i));
                    if (bar < sample.set.size())
                        column.points.append(QPointF(sample.value, sample.set[bar]));
                }
                columns.append(column);
            }
        } else if (item->rtti() == QwtPlotItem::Rtti_PlotCurve) {
            columns.append({item->title().text(), pointsOf(static_cast<QwtPlotCurve *>(item))});
        } else if (item->rtti() == QwtPlotItem::Rtti_PlotHistogram) {
            columns.append({item->title().text(),
                            startsOf(intervalsOf(static_cast<QwtPlotHistogram *>(item)))});
        }
    }
    theSpread->addColumns(columns);
    if (showsPreviousRun()) {
        for (const Track &track : trackList) {
            const QString title = track.previous()->title().text();
            if (track.current->rtti() == QwtPlotItem::Rtti_PlotMultiBarChart)
                columns.append({title, columnsOfSteps(track.previousPoints)});
            else if (track.previousCurve)
                columns.append({title, track.previousPoints});
            else
                columns.append({title, startsOf(track.previousIntervals)});
        }
    }
    return columns;
}

// ------------------------------------------------------------ the five plots

CoursePanel::CoursePanel(QwtPlot *plot, QAction *compare)
    : PlotPanel(plot, compare, {QStringLiteral("чел."), false, 0, true})
{
    infectedCurve = makeCurve(QStringLiteral("Заражённые"), Qt::red, 3);
    setSymbol(infectedCurve, QwtSymbol::Ellipse, Qt::yellow, Qt::red, 1, QSize(4, 4));
    infectedCurve->attach(plot);
    uninfectedCurve = makeCurve(QStringLiteral("Незаражённые"), Qt::green, 3);
    setSymbol(uninfectedCurve, QwtSymbol::Diamond, Qt::red, Qt::cyan, 2, QSize(5, 4));
    uninfectedCurve->attach(plot);
    deadCurve = makeCurve(QStringLiteral("Погибшие"), Qt::black, 2);
    setSymbol(deadCurve, QwtSymbol::XCross, Qt::yellow, Qt::black, 2, QSize(4, 4));
    deadCurve->attach(plot);
    for (QwtPlotCurve *curve : {infectedCurve, uninfectedCurve, deadCurve})
        followCurve(curve);
    finishSetUp();
}

void CoursePanel::update(const QVector<QPointF> &infected, const QVector<QPointF> &uninfected,
                         const QVector<QPointF> &dead, int population)
{
    keepRun();
    infectedCurve->setSamples(infected);
    uninfectedCurve->setSamples(uninfected);
    deadCurve->setSamples(dead);
    finishRun(lastX(infected) + 1, totalAxisTop(population, {&infected, &uninfected, &dead}),
              summaries::course(infected, uninfected, dead));
    plot()->replot();
}

QString CoursePanel::previousSummary() const
{
    return summaries::previousCourse(tracks()[0].previousPoints, tracks()[2].previousPoints);
}

StagePanel::StagePanel(QwtPlot *plot, QAction *compare)
    : PlotPanel(plot, compare,
                {QStringLiteral("чел."), false, kSmallPlotLabelLimit, true})
{
    stageChart = new QwtPlotMultiBarChart(QString());
    stageChart->setLayoutPolicy(QwtPlotAbstractBarChart::AutoAdjustSamples);
    stageChart->setSpacing(1);
    stageChart->setStyle(QwtPlotMultiBarChart::Stacked);
    QList<QwtText> barTitles;
    for (const StageBar &bar : kStageBars) {
        stageChart->setSymbol(barTitles.size(), makeBarSymbol(bar.colourName));
        barTitles.append(QwtText(QString::fromUtf8(bar.title)));
    }
    stageChart->setBarTitles(barTitles);
    stageChart->setLegendIconSize(QSize(10, 14));
    stageChart->attach(plot);
    // The run before: the three stages of the ill together.
    followChart(stageChart, QString::fromUtf8(kIllStagesBefore), QColor(kIllStagesBeforeColour),
                3);
    finishSetUp();
}

void StagePanel::update(const QList<double> &activeBars, const QList<double> &incubationBars,
                        const QList<double> &terminalBars, const QList<double> &healthyBars)
{
    // The lists always come equally long; should they not, the shortest one decides.
    const int n = std::min({healthyBars.size(), activeBars.size(), incubationBars.size(),
                            terminalBars.size()});

    QVector<QVector<double>> samples;
    samples.reserve(n);
    for (int i = 0; i < n; ++i)
        samples.append({incubationBars[i], activeBars[i], terminalBars[i], healthyBars[i]});

    keepRun();
    stageChart->setSamples(samples);
    finishRun(n + 1, kScaledToData,
              summaries::stages(activeBars, incubationBars, terminalBars, healthyBars, n));
    plot()->replot();
}

QString StagePanel::previousSummary() const
{
    return summaries::previousStages(columnsOfSteps(tracks()[0].previousPoints));
}

DailyPanel::DailyPanel(QwtPlot *plot, QAction *compare)
    : PlotPanel(plot, compare,
                {QStringLiteral("чел."), false, kSmallPlotLabelLimit, true})
{
    // deaths and recoveries share their intervals; recoveries are drawn on top
    deathsHistogram = makeHistogram(QStringLiteral("Погибло за день"), Qt::darkMagenta, 180);
    deathsHistogram->attach(plot);
    recoveriesHistogram = makeHistogram(QStringLiteral("Выздоровело за день"), Qt::darkCyan, 120);
    recoveriesHistogram->attach(plot);
    followHistogram(deathsHistogram);
    followHistogram(recoveriesHistogram);
    finishSetUp();
}

void DailyPanel::update(const QList<double> &deathsPerDay, const QList<double> &recoveriesPerDay)
{
    // As with the stages: unequal lists are cut to the shorter one, and no
    // entries at all still give a usable axis 0..1.
    const int n = std::min(deathsPerDay.size(), recoveriesPerDay.size());

    // one entry per iteration of the run, which spans two units of the time axis
    QVector<QwtIntervalSample> deaths;
    QVector<QwtIntervalSample> recoveries;
    deaths.reserve(n);
    recoveries.reserve(n);
    for (int i = 0; i < n; ++i) {
        const QwtInterval interval(2.0 * i, 2.0 * i + 2.0, QwtInterval::ExcludeMaximum);
        deaths.append(QwtIntervalSample(deathsPerDay[i], interval));
        recoveries.append(QwtIntervalSample(recoveriesPerDay[i], interval));
    }

    keepRun();
    deathsHistogram->setData(new QwtIntervalSeriesData(deaths));
    recoveriesHistogram->setData(new QwtIntervalSeriesData(recoveries));
    finishRun(n > 0 ? 2.0 * n : 1.0, kScaledToData,
              summaries::daily(deathsPerDay, recoveriesPerDay, n));
    plot()->replot();
}

QString DailyPanel::previousSummary() const
{
    return summaries::previousDaily(valuesOf(tracks()[0].previousIntervals),
                                    valuesOf(tracks()[1].previousIntervals));
}

HospitalPanel::HospitalPanel(QwtPlot *plot, QAction *compare)
    : PlotPanel(plot, compare,
                {QStringLiteral("чел."), false, kSmallPlotLabelLimit, true})
{
    hospitalCurve = makeCurve(QStringLiteral("Занято койкомест"), Qt::blue, 4);
    setSymbol(hospitalCurve, QwtSymbol::Ellipse, Qt::yellow, Qt::red, 1, QSize(4, 4));
    hospitalCurve->attach(plot);
    followCurve(hospitalCurve);
    finishSetUp();
}

void HospitalPanel::update(const QVector<QPointF> &occupiedBeds, double bedsFullAt)
{
    keepRun();
    hospitalCurve->setSamples(occupiedBeds);
    // The left axis follows the data: after a pan it must come back to it.
    finishRun(lastX(occupiedBeds) + 1, kScaledToData,
              summaries::hospital(occupiedBeds, bedsFullAt));
    plot()->replot();
}

QString HospitalPanel::previousSummary() const
{
    return summaries::previousHospital(tracks()[0].previousPoints);
}

SituationPanel::SituationPanel(QwtPlot *plot, QAction *compare)
    : PlotPanel(plot, compare,
                {QStringLiteral("у.е."), true, kSmallPlotLabelLimit, false})
{
    infectiousnessCurve = makeCurve(QStringLiteral("Заразность окружения"), Qt::darkBlue, 2);
    infectiousnessCurve->attach(plot);
    panicCurve = makeCurve(QStringLiteral("Паника"), Qt::red, 3);
    panicCurve->attach(plot);
    activityCurve = makeCurve(QStringLiteral("Социальная активность"), Qt::cyan, 2);
    activityCurve->attach(plot);
    for (QwtPlotCurve *curve : {infectiousnessCurve, panicCurve, activityCurve})
        followCurve(curve);

    // The axis stays 0..3 after a run; what lies above says so at the canvas' top right.
    finishSetUp();
    above = new QLabel(plot->canvas());
    above->setObjectName(QStringLiteral("aboveNote"));
    above->setAutoFillBackground(true);
    QPalette note = above->palette();
    note.setColor(QPalette::Window, Qt::white);
    note.setColor(QPalette::WindowText, Qt::darkBlue);
    above->setPalette(note);
    above->setContentsMargins(3, 1, 3, 1);
    above->hide();
    plot->canvas()->installEventFilter(this);
    // A pan or a zoom may bring the values above into view, or take them out again.
    connect(plot->axisWidget(QwtPlot::yLeft), &QwtScaleWidget::scaleDivChanged, this,
            &SituationPanel::followView);
}

QString SituationPanel::aboveText(double highest)
{
    return QStringLiteral("выше: до %1").arg(groupedNumber(highest, highest < 10 ? 2 : 0));
}

double SituationPanel::highestValue() const
{
    double highest = 0;
    for (const Track &track : tracks()) {
        const auto *curve = static_cast<const QwtPlotCurve *>(track.current);
        for (size_t i = 0; i < curve->dataSize(); ++i)
            highest = std::max(highest, curve->sample(int(i)).y());
        if (showsPreviousRun())
            for (const QPointF &point : track.previousPoints)
                highest = std::max(highest, point.y());
    }
    return highest;
}

void SituationPanel::settled(QString *summary)
{
    const double highest = highestValue();
    const bool beyond = highest > kSituationTop;
    actions()->setWholeRunTop(beyond ? highest : kScaledToData);
    if (beyond)
        *summary += QStringLiteral(" Значения выше шкалы: до %1, их показывает «Показать весь запуск».")
                        .arg(spokenNumber(highest, highest < 10 ? 2 : 0));
    followView();
}

void SituationPanel::followView()
{
    const double highest = highestValue();
    const double shown = plot()->axisScaleDiv(QwtPlot::yLeft).interval().normalized().maxValue();
    const bool beyond = highest > shown + 1e-9 * std::max(1.0, std::fabs(shown));
    if (beyond) {
        above->setText(aboveText(highest));
        above->adjustSize();
        // At the canvas' top right, where the values leave it.
        const QRect area = plot()->canvas()->contentsRect();
        above->move(area.right() + 1 - above->width() - 2, area.top() + 2);
        above->raise();
    }
    above->setVisible(beyond);
}

bool SituationPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == plot()->canvas() && event->type() == QEvent::Resize && above->isVisible())
        followView();
    return false;
}

void SituationPanel::update(const QVector<QPointF> &infectiousness,
                            const QVector<QPointF> &activity, const QVector<QPointF> &panic)
{
    keepRun();
    infectiousnessCurve->setSamples(infectiousness);
    activityCurve->setSamples(activity);
    panicCurve->setSamples(panic);
    finishRun(lastX(infectiousness) + 1, kSituationTop,
              summaries::situation(infectiousness, activity, panic));
    plot()->replot();
}

QString SituationPanel::previousSummary() const
{
    return summaries::previousSituation(tracks()[1].previousPoints);
}
