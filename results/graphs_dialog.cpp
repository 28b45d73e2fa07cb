#include "graphs_dialog.h"

#include "accessibility.h"

#include "focus_frame.h"
#include "graphs_dialog_form.h"
#include "number_scale_draw.h"
#include "number_text.h"
#include "plot_readout.h"
#include "simulation.h"
#include "tick_spacing.h"

#include <QBrush>
#include <QColor>
#include <QPalette>
#include <QPen>
#include <QSize>
#include <QString>

#include <qwt_column_symbol.h>
#include <qwt_interval.h>
#include <qwt_legend.h>
#include <qwt_legend_label.h>
#include <qwt_plot.h>
#include <qwt_plot_canvas.h>
#include <qwt_plot_curve.h>
#include <qwt_plot_grid.h>
#include <qwt_plot_histogram.h>
#include <qwt_plot_layout.h>
#include <qwt_plot_magnifier.h>
#include <qwt_plot_multi_barchart.h>
#include <qwt_plot_panner.h>
#include <qwt_scale_widget.h>
#include <qwt_samples.h>
#include <qwt_series_data.h>
#include <qwt_symbol.h>
#include <qwt_text.h>
#include <qwt_text_label.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <numeric>

namespace {

QwtPlotCurve *makeCurve(const QString &title, const QColor &colour, qreal width)
{
    auto *curve = new QwtPlotCurve(title);
    curve->setRenderHint(QwtPlotItem::RenderAntialiased, true);
    curve->setPen(QPen(colour, width, Qt::SolidLine));
    return curve;
}

// The curve owns the symbol, so every curve needs its own.
QwtSymbol *makeSymbol(QwtSymbol::Style style, const QColor &brush, const QColor &pen,
                      qreal penWidth, const QSize &size)
{
    return new QwtSymbol(style, QBrush(brush), QPen(pen, penWidth, Qt::SolidLine), size);
}

QwtColumnSymbol *makeBarSymbol(const char *colourName)
{
    auto *symbol = new QwtColumnSymbol(QwtColumnSymbol::Box);
    symbol->setLineWidth(2);
    symbol->setFrameStyle(QwtColumnSymbol::Raised);
    symbol->setPalette(QPalette(QColor(colourName)));
    return symbol;
}

QwtPlotHistogram *makeHistogram(const QString &title, Qt::GlobalColor colour, int alpha)
{
    QColor brush(colour);
    brush.setAlpha(alpha);
    auto *histogram = new QwtPlotHistogram(title);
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

// The run never hands over empty series; an empty one still gets a sane axis 0..1.
double lastX(const QVector<QPointF> &points)
{
    return points.isEmpty() ? 0.0 : points.last().x();
}

// ------------------------------------------------------------ accessible descriptions

// What a plot tells a screen reader until the first run has filled it.
const char kNoRunYet[] = "Моделирование ещё не проводилось.";
const char kNoData[] = "Нет данных.";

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

double peakOf(const QList<double> &values)
{
    return values.isEmpty() ? 0.0 : *std::max_element(values.begin(), values.end());
}

// The sum of the first `count` values.
double sumOf(const QList<double> &values, int count)
{
    return std::accumulate(values.begin(), values.begin() + count, 0.0);
}

QString describeTotal(const QVector<QPointF> &infected, const QVector<QPointF> &uninfected,
                      const QVector<QPointF> &dead)
{
    if (infected.isEmpty() || uninfected.isEmpty() || dead.isEmpty())
        return QString::fromUtf8(kNoData);
    const QPointF peak = peakOf(infected);
    return QStringLiteral("Пик заражённых: %1 чел., день %2. Незаражённых в конце: %3 чел. "
                          "Погибших в конце: %4 чел.")
        .arg(count(peak.y()), dayOf(peak.x()), count(uninfected.last().y()),
             count(dead.last().y()));
}

QString describeHospital(const QVector<QPointF> &occupiedBeds, double bedsFullAt)
{
    if (occupiedBeds.isEmpty())
        return QString::fromUtf8(kNoData);
    const QPointF peak = peakOf(occupiedBeds);
    const QString most =
        QStringLiteral("Наибольшая занятость: %1 койкомест, день %2.")
            .arg(count(peak.y()), dayOf(peak.x()));
    return most + QLatin1Char(' ') +
        (bedsFullAt >= 0 ? QStringLiteral("Места закончились на день %1.").arg(dayOf(bedsFullAt))
                         : QStringLiteral("Мест хватило."));
}

QString describeStages(const QList<double> &activeBars, const QList<double> &incubationBars,
                       const QList<double> &terminalBars, const QList<double> &healthyBars,
                       int columns)
{
    if (columns == 0)
        return QString::fromUtf8(kNoData);
    return QStringLiteral("Столбцов: %1, по одному на полдня. Пик инкубационного периода: "
                          "%2 чел., активно болеющих: %3 чел., терминальной стадии: %4 чел. "
                          "Здоровых в конце: %5 чел.")
        .arg(QString::number(columns), count(peakOf(incubationBars)), count(peakOf(activeBars)),
             count(peakOf(terminalBars)), count(healthyBars[columns - 1]));
}

QString describeDaily(const QList<double> &deathsPerDay, const QList<double> &recoveriesPerDay,
                      int entries)
{
    if (entries == 0)
        return QString::fromUtf8(kNoData);
    const auto worst = std::max_element(deathsPerDay.begin(), deathsPerDay.begin() + entries);
    const int i = int(worst - deathsPerDay.begin());
    return QStringLiteral("Погибло всего: %1 чел., больше всего за два дня: %2 чел. (дни %3–%4). "
                          "Выздоровлений всего: %5.")
        .arg(count(sumOf(deathsPerDay, entries)), count(*worst), QString::number(2 * i),
             QString::number(2 * i + 2), count(sumOf(recoveriesPerDay, entries)));
}

QString describeSituation(const QVector<QPointF> &infectiousness,
                          const QVector<QPointF> &activity, const QVector<QPointF> &panic)
{
    if (infectiousness.isEmpty() || activity.isEmpty() || panic.isEmpty())
        return QString::fromUtf8(kNoData);
    const QPointF worstPanic = peakOf(panic);
    return QStringLiteral("В условных единицах. Заразность окружения до %1, социальная "
                          "активность до %2. Наибольшая паника: %3 %, день %4.")
        .arg(fraction(peakOf(infectiousness).y()), fraction(peakOf(activity).y()),
             count(100 * worstPanic.y()), dayOf(worstPanic.x()));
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
            QStringLiteral("Ось: %1").arg(plot->axisTitle(axis).text()));
    if (auto *legend = qobject_cast<QwtLegend *>(plot->legend())) {
        legend->setAccessibleName(QStringLiteral("Легенда"));
        for (QwtLegendLabel *label : legend->contentsWidget()->findChildren<QwtLegendLabel *>())
            label->setAccessibleName(label->text().text());
    }
}

// The summary a plot's description gives whenever no keyboard cursor stands on it.
void describe(const QwtPlot *plot, const QString &summary)
{
    PlotReadout::of(plot)->setSummary(summary);
}

// A small plot's left axis turns to "тыс." and "млн" past seven characters ("100 000").
constexpr int kSmallPlotLabelLimit = 7;

// Russian numbers on both axes, as many as have room, the readout of values on the canvas
// and a focus frame.
void makeReadable(QwtPlot *plot, int leftLabelLimit, const QString &unit, bool fractions)
{
    plot->setAxisScaleDraw(QwtPlot::xBottom, new NumberScaleDraw);
    plot->setAxisScaleDraw(QwtPlot::yLeft, new NumberScaleDraw(leftLabelLimit));
    new TickSpacing(plot);
    new PlotReadout(plot, unit, fractions);
    new FocusFrame(plot->canvas());
}

// Top of the course-of-the-epidemic axis: the population, unless a curve rises above it
// (arrivals can outgrow a small city); never a zero-width axis.
double totalAxisTop(int population, std::initializer_list<const QVector<QPointF> *> curves)
{
    double top = population;
    for (const QVector<QPointF> *points : curves)
        if (!points->isEmpty())
            top = std::max(top, peakOf(*points).y());
    return top > 0 ? top : 1.0;
}

} // namespace

GraphsDialog::GraphsDialog(QWidget *parent)
    : QDialog(parent), ui(new GraphsDialogForm)
{
    installAccessibility();
    ui->setupForm(this);
    setWindowFlags(Qt::Window);
    createPlotItems();
}

GraphsDialog::~GraphsDialog()
{
    delete ui;
}

void GraphsDialog::setupPlot(QwtPlot *plot, const QColor &tint, const QString &title)
{
    plot->setTitle(title);
    plot->setAccessibleName(title);
    plot->setAccessibleDescription(QString::fromUtf8(kNoRunYet));

    // the tint shows around the canvas: title, scales and legend
    plot->setAutoFillBackground(true);
    plot->setPalette(QPalette(tint));

    plot->plotLayout()->setAlignCanvasToScales(true);

    // legend
    plot->insertLegend(new QwtLegend, QwtPlot::BottomLegend);

    // grid
    auto *grid = new QwtPlotGrid;
    grid->setMajorPen(Qt::black, 0, Qt::DotLine);
    grid->attach(plot);

    // axes
    plot->setAxisTitle(QwtPlot::xBottom, QStringLiteral("Дни"));
    plot->setAxisTitle(QwtPlot::yLeft, QStringLiteral("Чел."));

    // canvas
    auto *canvas = new QwtPlotCanvas;
    canvas->setLineWidth(1);
    canvas->setFrameStyle(QFrame::Box | QFrame::Plain);
    canvas->setBorderRadius(2);
    canvas->setPalette(QPalette(Qt::white));
    plot->setCanvas(canvas);

    // panning and zooming, both children of the canvas
    new QwtPlotPanner(canvas);
    new QwtPlotMagnifier(canvas);
}

void GraphsDialog::createPlotItems()
{
    setupPlot(ui->totalPlot, palette().color(QPalette::Button),
              QStringLiteral("Течение эпидемии"));
    setupPlot(ui->illPlot, QColor(165, 193, 228), QStringLiteral("Динамика заболевания"));
    setupPlot(ui->diePlot, QColor(219, 162, 152), QStringLiteral("Смертность / выздоровление"));
    setupPlot(ui->sitPlot, QColor(167, 225, 150), QStringLiteral("Обстановка"));
    setupPlot(ui->hospitalPlot, QColor(154, 225, 225), QStringLiteral("Больницы"));

    ui->sitPlot->setAxisTitle(QwtPlot::yLeft, QStringLiteral("у.е."));

    ui->illPlot->setMinimumSize(100, 200);
    ui->diePlot->setMinimumSize(100, 200);
    ui->sitPlot->setMinimumSize(100, 200);
    ui->hospitalPlot->setMinimumSize(100, 200);
    ui->totalPlot->setMinimumSize(100, 250);

    // Items are attached after each plot's grid; the attach order is the legend order.

    // disease stages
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
    stageChart->attach(ui->illPlot);

    // hospital load
    hospitalCurve = makeCurve(QStringLiteral("Занято койкомест"), Qt::blue, 4);
    hospitalCurve->setSymbol(makeSymbol(QwtSymbol::Ellipse, Qt::yellow, Qt::red, 1, QSize(4, 4)));
    hospitalCurve->attach(ui->hospitalPlot);

    // deaths and recoveries share their intervals; recoveries are drawn on top
    deathsHistogram = makeHistogram(QStringLiteral("Погибло за день"), Qt::darkMagenta, 180);
    deathsHistogram->attach(ui->diePlot);
    recoveriesHistogram = makeHistogram(QStringLiteral("Выздоровело за день"), Qt::darkCyan, 120);
    recoveriesHistogram->attach(ui->diePlot);

    // situation in the city
    infectiousnessCurve = makeCurve(QStringLiteral("Заразность окружения"), Qt::darkBlue, 2);
    infectiousnessCurve->attach(ui->sitPlot);
    panicCurve = makeCurve(QStringLiteral("Паника"), Qt::red, 3);
    panicCurve->attach(ui->sitPlot);
    activityCurve = makeCurve(QStringLiteral("Социальная активность"), Qt::cyan, 2);
    activityCurve->attach(ui->sitPlot);

    // course of the epidemic
    infectedCurve = makeCurve(QStringLiteral("Заражённые"), Qt::red, 3);
    infectedCurve->setSymbol(makeSymbol(QwtSymbol::Ellipse, Qt::yellow, Qt::red, 1, QSize(4, 4)));
    infectedCurve->attach(ui->totalPlot);
    uninfectedCurve = makeCurve(QStringLiteral("Незаражённые"), Qt::green, 3);
    uninfectedCurve->setSymbol(makeSymbol(QwtSymbol::Diamond, Qt::red, Qt::cyan, 2, QSize(5, 4)));
    uninfectedCurve->attach(ui->totalPlot);
    deadCurve = makeCurve(QStringLiteral("Погибшие"), Qt::black, 2);
    deadCurve->setSymbol(makeSymbol(QwtSymbol::XCross, Qt::yellow, Qt::black, 2, QSize(4, 4)));
    deadCurve->attach(ui->totalPlot);

    for (QwtPlot *plot : {ui->totalPlot, ui->illPlot, ui->diePlot, ui->sitPlot, ui->hospitalPlot})
        nameParts(plot);

    const QString people = QStringLiteral("чел.");
    makeReadable(ui->totalPlot, 0, people, false);
    makeReadable(ui->illPlot, kSmallPlotLabelLimit, people, false);
    makeReadable(ui->diePlot, kSmallPlotLabelLimit, people, false);
    makeReadable(ui->hospitalPlot, kSmallPlotLabelLimit, people, false);
    makeReadable(ui->sitPlot, kSmallPlotLabelLimit, QStringLiteral("у.е."), true);

    // Tab goes through the plots as they stand: the large one, then the grid row by row.
    QWidget::setTabOrder(ui->totalPlot->canvas(), ui->illPlot->canvas());
    QWidget::setTabOrder(ui->illPlot->canvas(), ui->diePlot->canvas());
    QWidget::setTabOrder(ui->diePlot->canvas(), ui->hospitalPlot->canvas());
    QWidget::setTabOrder(ui->hospitalPlot->canvas(), ui->sitPlot->canvas());
}

void GraphsDialog::updatePlots(const ResultSeries &series)
{
    updateHospitalPlot(series.occupiedBeds, series.bedsFullAt);
    updateStagePlot(series.activeBars, series.incubationBars, series.terminalBars,
                    series.healthyBars);
    updateDailyPlot(series.deathsPerDay, series.recoveriesPerDay);
    updateSituationPlot(series.infectiousness, series.activity, series.panic);
    updateTotalPlot(series.infected, series.uninfected, series.dead, series.population);
}

void GraphsDialog::updateTotalPlot(const QVector<QPointF> &infected,
                                   const QVector<QPointF> &uninfected,
                                   const QVector<QPointF> &dead, int population)
{
    ui->totalPlot->setAxisScale(QwtPlot::xBottom, 0, lastX(infected) + 1, 0);
    ui->totalPlot->setAxisScale(QwtPlot::yLeft, 0,
                                totalAxisTop(population, {&infected, &uninfected, &dead}), 0);
    infectedCurve->setSamples(infected);
    uninfectedCurve->setSamples(uninfected);
    deadCurve->setSamples(dead);
    describe(ui->totalPlot, describeTotal(infected, uninfected, dead));
    ui->totalPlot->replot();
}

void GraphsDialog::updateHospitalPlot(const QVector<QPointF> &occupiedBeds, double bedsFullAt)
{
    ui->hospitalPlot->setAxisScale(QwtPlot::xBottom, 0, lastX(occupiedBeds) + 1, 0);
    hospitalCurve->setSamples(occupiedBeds);
    describe(ui->hospitalPlot, describeHospital(occupiedBeds, bedsFullAt));
    ui->hospitalPlot->replot();
}

void GraphsDialog::updateSituationPlot(const QVector<QPointF> &infectiousness,
                                       const QVector<QPointF> &activity,
                                       const QVector<QPointF> &panic)
{
    ui->sitPlot->setAxisScale(QwtPlot::xBottom, 0, lastX(infectiousness) + 1, 0);
    ui->sitPlot->setAxisScale(QwtPlot::yLeft, 0, 3, 0);
    infectiousnessCurve->setSamples(infectiousness);
    activityCurve->setSamples(activity);
    panicCurve->setSamples(panic);
    describe(ui->sitPlot, describeSituation(infectiousness, activity, panic));
    ui->sitPlot->replot();
}

void GraphsDialog::updateStagePlot(const QList<double> &activeBars,
                                   const QList<double> &incubationBars,
                                   const QList<double> &terminalBars,
                                   const QList<double> &healthyBars)
{
    // The lists always come equally long; should they not, the shortest one decides.
    const int n = std::min({healthyBars.size(), activeBars.size(), incubationBars.size(),
                            terminalBars.size()});

    QVector<QVector<double>> samples;
    samples.reserve(n);
    for (int i = 0; i < n; ++i)
        samples.append({incubationBars[i], activeBars[i], terminalBars[i], healthyBars[i]});

    ui->illPlot->setAxisScale(QwtPlot::xBottom, 0, n + 1, 0);
    stageChart->setSamples(samples);
    describe(ui->illPlot,
             describeStages(activeBars, incubationBars, terminalBars, healthyBars, n));
    ui->illPlot->replot();
}

void GraphsDialog::updateDailyPlot(const QList<double> &deathsPerDay,
                                   const QList<double> &recoveriesPerDay)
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

    ui->diePlot->setAxisScale(QwtPlot::xBottom, 0, n > 0 ? 2.0 * n : 1.0, 0);
    deathsHistogram->setData(new QwtIntervalSeriesData(deaths));
    recoveriesHistogram->setData(new QwtIntervalSeriesData(recoveries));
    describe(ui->diePlot, describeDaily(deathsPerDay, recoveriesPerDay, n));
    ui->diePlot->replot();
}
