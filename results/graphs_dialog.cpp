#include "graphs_dialog.h"

#include "accessibility.h"

#include "focus_frame.h"
#include "graphs_dialog_form.h"
#include "plot_actions.h"
#include "plot_layout.h"
#include "number_scale_draw.h"
#include "number_text.h"
#include "plot_navigation.h"
#include "plot_readout.h"
#include "plot_spread.h"
#include "simulation.h"
#include "tick_spacing.h"

#include <QAction>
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
#include <limits>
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
// The plots' minimum heights, and the least canvas height that still reads as a plot once a
// legend has grown by the run before's entry.
constexpr int kSmallPlotMinimumHeight = 200;
constexpr int kTotalPlotMinimumHeight = 250;
constexpr int kUsableCanvasHeight = 50;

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
    return QStringLiteral("Пик заражённых: %1, день %2. Незаражённых в конце: %3. "
                          "Погибших в конце: %4.")
        .arg(Readout::people(peak.y()), dayOf(peak.x()), Readout::people(uninfected.last().y()),
             Readout::people(dead.last().y()));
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
                          "%2, активно болеющих: %3, терминальной стадии: %4. "
                          "Здоровых в конце: %5.")
        .arg(QString::number(columns), Readout::people(peakOf(incubationBars)),
             Readout::people(peakOf(activeBars)), Readout::people(peakOf(terminalBars)),
             Readout::people(healthyBars[columns - 1]));
}

QString describeDaily(const QList<double> &deathsPerDay, const QList<double> &recoveriesPerDay,
                      int entries)
{
    if (entries == 0)
        return QString::fromUtf8(kNoData);
    const auto worst = std::max_element(deathsPerDay.begin(), deathsPerDay.begin() + entries);
    const int i = int(worst - deathsPerDay.begin());
    return QStringLiteral("Погибло всего: %1, больше всего за два дня: %2 (дни %3–%4). "
                          "Выздоровлений всего: %5.")
        .arg(Readout::people(sumOf(deathsPerDay, entries)), Readout::people(*worst),
             QString::number(2 * i),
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


// ------------------------------------------------------------ the run before

// The legend entry that stands for every series of the run before.
const char kPreviousRun[] = "Предыдущий запуск";
// The stage chart's run before: the three stages of the ill stacked, as one step line.
const char kIllStages[] = "Болеющие";

// Every series of the run before is drawn in this pen: the colour of its series, thin and
// dashed, so that it differs from this run's by more than its colour.
QPen referencePen(const QColor &colour)
{
    QColor opaque = colour;
    opaque.setAlpha(255);
    return QPen(opaque, 1.5, Qt::DashLine);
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
    auto *curve = new QwtPlotCurve(referenceTitle(title));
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

// A curve without points whose legend entry names the run before, in its dashed pen.
QwtPlotCurve *makeLegendMarker()
{
    auto *marker = new QwtPlotCurve(QString::fromUtf8(kPreviousRun));
    marker->setPen(referencePen(Qt::darkGray));
    marker->setLegendAttribute(QwtPlotCurve::LegendShowLine, true);
    marker->setLegendIconSize(QSize(24, 8));
    marker->setItemAttribute(QwtPlotItem::AutoScale, false);
    marker->setZ(100);
    return marker;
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

// The three stages of the ill, stacked, as a step line over the columns: point i starts
// the step over column i (at i − 0.5), one more point closes the last step.
QVector<QPointF> illStepsOf(const QwtPlotMultiBarChart *chart)
{
    QVector<QPointF> points;
    const int n = int(chart->dataSize());
    for (int i = 0; i < n; ++i) {
        const QVector<double> set = chart->sample(i).set;
        double ill = 0;
        for (int bar = 0; bar < std::min(3, int(set.size())); ++bar)
            ill += set[bar];
        points.append(QPointF(i - 0.5, ill));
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

} // namespace

// One series of the run before: the item of this run it follows, the item that shows it,
// and what it showed in the run before (kept whether or not it is shown).
struct GraphsDialog::Reference
{
    QwtPlot *plot = nullptr;
    QwtPlotCurve *currentCurve = nullptr;
    QwtPlotHistogram *currentHistogram = nullptr;
    QwtPlotMultiBarChart *currentChart = nullptr;
    QwtPlotCurve *curve = nullptr;         // for a curve, or the stage chart's step line
    QwtPlotHistogram *histogram = nullptr; // for a daily histogram
    QVector<QPointF> points;
    QVector<QwtIntervalSample> intervals;

    QwtPlotItem *item() const { return curve ? static_cast<QwtPlotItem *>(curve) : histogram; }
    bool empty() const { return points.isEmpty() && intervals.isEmpty(); }
};

// What a plot's axes and summary were made of by this run and by the run before.
struct GraphsDialog::PlotState
{
    QwtPlot *plot = nullptr;
    QwtPlotCurve *marker = nullptr;
    bool updated = false;
    double xMax = 0;
    double yMax = std::numeric_limits<double>::quiet_NaN(); // NaN: scaled to the data
    bool hadRun = false; // a run before this one, whose ranges follow
    double previousXMax = 0;
    double previousYMax = std::numeric_limits<double>::quiet_NaN();
    QString summary;
    QString previousSummary; // what the run before said, as a sentence of its own
};

GraphsDialog::GraphsDialog(QWidget *parent)
    : QDialog(parent), ui(new GraphsDialogForm)
{
    installAccessibility();
    ui->setupForm(this);
    setWindowFlags(Qt::Window);
    createPlotItems();
    keepPlotsReadable();
}

void GraphsDialog::keepPlotsReadable()
{
    // The plots' own minimum widths would let the window shrink until two small plots side
    // by side have no room for their titles, scales and legends (a canvas a few pixels
    // wide): it is never narrower than it opens, where everything of every plot shows.
    setMinimumWidth(width());
}

GraphsDialog::~GraphsDialog()
{
    // A plot deletes the items attached to it; those of the run before that are not shown
    // belong to nobody else.
    for (const Reference &reference : references)
        if (!reference.item()->plot())
            delete reference.item();
    for (const PlotState &state : plotStates)
        if (!state.marker->plot())
            delete state.marker;
    for (PlotSpread *spread : spreads)
        delete spread;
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

    plot->setPlotLayout(new PlotLayout);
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

    // panning and zooming, both children of the canvas, both kept to readable views
    new PlotPanner(canvas);
    new PlotMagnifier(canvas);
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

    ui->illPlot->setMinimumSize(100, kSmallPlotMinimumHeight);
    ui->diePlot->setMinimumSize(100, kSmallPlotMinimumHeight);
    ui->sitPlot->setMinimumSize(100, kSmallPlotMinimumHeight);
    ui->hospitalPlot->setMinimumSize(100, kSmallPlotMinimumHeight);
    ui->totalPlot->setMinimumSize(100, kTotalPlotMinimumHeight);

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

    createReferences();
    createSpreads();

    // Tab goes through the plots as they stand: the large one, then the grid row by row.
    QWidget::setTabOrder(ui->totalPlot->canvas(), ui->illPlot->canvas());
    QWidget::setTabOrder(ui->illPlot->canvas(), ui->diePlot->canvas());
    QWidget::setTabOrder(ui->diePlot->canvas(), ui->hospitalPlot->canvas());
    QWidget::setTabOrder(ui->hospitalPlot->canvas(), ui->sitPlot->canvas());
}

void GraphsDialog::createReferences()
{
    // Created once, beside the items they follow; attached only while they are shown.
    const auto follow = [this](QwtPlotCurve *current) {
        Reference reference;
        reference.plot = current->plot();
        reference.currentCurve = current;
        reference.curve =
            makeReferenceCurve(current, current->title().text(), current->pen().color(), false);
        references.push_back(reference);
    };
    follow(infectedCurve);
    follow(uninfectedCurve);
    follow(deadCurve);
    Reference stages;
    stages.plot = ui->illPlot;
    stages.currentChart = stageChart;
    stages.curve =
        makeReferenceCurve(stageChart, QString::fromUtf8(kIllStages), Qt::black, true);
    references.push_back(stages);
    for (QwtPlotHistogram *current : {deathsHistogram, recoveriesHistogram}) {
        Reference reference;
        reference.plot = ui->diePlot;
        reference.currentHistogram = current;
        reference.histogram = makeReferenceHistogram(current);
        references.push_back(reference);
    }
    follow(hospitalCurve);
    follow(infectiousnessCurve);
    follow(panicCurve);
    follow(activityCurve);

    QAction *compare = ui->actionCompare;
    for (QwtPlot *plot : {ui->totalPlot, ui->illPlot, ui->diePlot, ui->sitPlot, ui->hospitalPlot}) {
        PlotState state;
        state.plot = plot;
        state.marker = makeLegendMarker();
        state.summary = plot->accessibleDescription();
        plotStates.push_back(state);
        new PlotActions(plot, compare, [this, plot] { return tableOf(plot); });
    }
}

GraphsDialog::PlotState &GraphsDialog::stateOf(const QwtPlot *plot)
{
    for (PlotState &state : plotStates)
        if (state.plot == plot)
            return state;
    return plotStates.front(); // every plot of the window has one
}

bool GraphsDialog::comparing() const
{
    return ui->actionCompare->isChecked();
}

void GraphsDialog::setComparing(bool on)
{
    ui->actionCompare->setChecked(on);
}

void GraphsDialog::on_actionCompare_toggled(bool)
{
    for (PlotSpread *spread : spreads)
        spread->showPrevious(comparing());
    for (PlotState &state : plotStates) {
        if (!state.updated)
            continue;
        finishUpdate(state.plot, state.xMax, state.yMax, state.summary);
        state.plot->replot();
    }
}

bool GraphsDialog::referenceShown(const QwtPlot *plot) const
{
    if (!comparing())
        return false;
    for (const Reference &reference : references)
        if (reference.plot == plot && !reference.empty())
            return true;
    return false;
}

namespace {

QString previousSummaryOf(const QwtPlot *plot, const GraphsDialogForm *ui,
                          const std::vector<QVector<QPointF>> &points,
                          const std::vector<QVector<QwtIntervalSample>> &intervals)
{
    const QString before = QStringLiteral("Предыдущий запуск: ");
    if (plot == ui->totalPlot && points.size() >= 3 && !points[0].isEmpty()
        && !points[2].isEmpty()) {
        const QPointF peak = peakOf(points[0]);
        return before + QStringLiteral("пик заражённых %1, день %2; погибших в конце %3.")
                            .arg(Readout::people(peak.y()), dayOf(peak.x()),
                                 Readout::people(points[2].last().y()));
    }
    if (plot == ui->illPlot && !points.empty() && !points[0].isEmpty())
        return before + QStringLiteral("пик болеющих (три стадии вместе) %1.")
                            .arg(Readout::people(peakOf(points[0]).y()));
    if (plot == ui->diePlot && intervals.size() >= 2) {
        double deaths = 0;
        double recoveries = 0;
        for (const QwtIntervalSample &sample : intervals[0])
            deaths += sample.value;
        for (const QwtIntervalSample &sample : intervals[1])
            recoveries += sample.value;
        return before + QStringLiteral("погибло всего %1, выздоровлений всего %2.")
                            .arg(Readout::people(deaths), count(recoveries));
    }
    if (plot == ui->hospitalPlot && !points.empty() && !points[0].isEmpty()) {
        const QPointF peak = peakOf(points[0]);
        return before + QStringLiteral("наибольшая занятость %1 койкомест, день %2.")
                            .arg(count(peak.y()), dayOf(peak.x()));
    }
    if (plot == ui->sitPlot && points.size() >= 2 && !points[1].isEmpty()) {
        const QPointF peak = peakOf(points[1]);
        return before + QStringLiteral("наибольшая паника %1 %, день %2.")
                            .arg(count(100 * peak.y()), dayOf(peak.x()));
    }
    return QString();
}

} // namespace

void GraphsDialog::keepRun(QwtPlot *plot)
{
    PlotState &state = stateOf(plot);
    std::vector<QVector<QPointF>> points;
    std::vector<QVector<QwtIntervalSample>> intervals;
    for (Reference &reference : references) {
        if (reference.plot != plot)
            continue;
        if (reference.currentCurve)
            reference.points = pointsOf(reference.currentCurve);
        else if (reference.currentChart)
            reference.points = illStepsOf(reference.currentChart);
        else
            reference.intervals = intervalsOf(reference.currentHistogram);
        points.push_back(reference.currentChart ? columnsOfSteps(reference.points)
                                                : reference.points);
        intervals.push_back(reference.intervals);
    }
    state.hadRun = state.updated;
    state.previousXMax = state.xMax;
    state.previousYMax = state.yMax;
    state.previousSummary = previousSummaryOf(plot, ui, points, intervals);
}

void GraphsDialog::showReferences(QwtPlot *plot)
{
    const bool shown = referenceShown(plot);
    for (Reference &reference : references) {
        if (reference.plot != plot)
            continue;
        if (reference.curve)
            reference.curve->setSamples(shown ? reference.points : QVector<QPointF>());
        else
            reference.histogram->setData(new QwtIntervalSeriesData(
                shown ? reference.intervals : QVector<QwtIntervalSample>()));
        if (shown && !reference.item()->plot())
            reference.item()->attach(plot);
        else if (!shown && reference.item()->plot())
            reference.item()->detach();
    }
    // One legend entry more: let the legend take up to half the plot's height rather than a
    // third, so that it never has to scroll.
    plot->plotLayout()->setLegendPosition(QwtPlot::BottomLegend, shown ? 0.5 : 0.0);
    QwtPlotCurve *marker = stateOf(plot).marker;
    if (shown && !marker->plot()) {
        marker->attach(plot);
        nameParts(plot);
    } else if (!shown && marker->plot()) {
        marker->detach();
    }

    // The entry may cost the legend a row (with larger fonts, at 100 dpi, the stage chart's
    // five entries take three): the plot grows rather than squeeze its canvas to a strip.
    int minimum = plot == ui->totalPlot ? kTotalPlotMinimumHeight : kSmallPlotMinimumHeight;
    if (shown) {
        QwtPlotLayout *layout = plot->plotLayout();
        const QRect content = plot->contentsRect();
        layout->activate(plot, content);
        const int around = plot->height() - qRound(layout->canvasRect().height());
        minimum = std::max(minimum, around + kUsableCanvasHeight);
        plot->updateLayout();
    }
    plot->setMinimumHeight(minimum);
}

void GraphsDialog::finishUpdate(QwtPlot *plot, double xMax, double yMax,
                                const QString &summary)
{
    PlotState &state = stateOf(plot);
    state.updated = true;
    state.xMax = xMax;
    state.yMax = yMax;
    state.summary = summary;
    showReferences(plot);
    double x = xMax;
    double y = yMax;
    QString said = summary;
    if (referenceShown(plot)) {
        // The axes cover both runs; a left axis scaled to the data covers both by itself.
        if (state.hadRun) {
            x = std::max(x, state.previousXMax);
            if (!std::isnan(y) && !std::isnan(state.previousYMax))
                y = std::max(y, state.previousYMax);
        }
        if (!state.previousSummary.isEmpty())
            said += QLatin1Char(' ') + state.previousSummary;
    }
    PlotActions::of(plot)->setWholeRun(x, y);
    describe(plot, said);
}

void GraphsDialog::finishSpread(QwtPlot *plot, double top, const QString &summary)
{
    const PlotState &state = stateOf(plot);
    const double y = std::isnan(state.yMax) ? state.yMax : std::max(state.yMax, top);
    finishUpdate(plot, state.xMax, y, summary.isEmpty() ? state.summary : summary);
}

QVector<TableColumn> GraphsDialog::tableOf(const QwtPlot *plot) const
{
    QVector<TableColumn> columns;
    // This run's series in legend order, then the run before's in the same order.
    for (QwtPlotItem *item : plot->itemList()) {
        if (item->rtti() == QwtPlotItem::Rtti_PlotGrid || !item->plot())
            continue;
        bool reference = false;
        for (const Reference &r : references)
            reference = reference || r.item() == item;
        for (const PlotState &state : plotStates)
            reference = reference || state.marker == item;
        if (reference)
            continue;
        if (item == stageChart) {
            const QList<QwtText> titles = stageChart->barTitles();
            for (int bar = 0; bar < titles.size(); ++bar) {
                TableColumn column{titles[bar].text(), {}};
                for (size_t i = 0; i < stageChart->dataSize(); ++i) {
                    const QwtSetSample sample = stageChart->sample(int(i));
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
    addSpreadColumns(plot, columns);
    if (referenceShown(plot)) {
        // In the order of this run's series: the references were made in that order.
        for (const Reference &r : references) {
            if (r.plot != plot)
                continue;
            const QString title = r.item()->title().text();
            if (r.currentChart)
                columns.append({title, columnsOfSteps(r.points)});
            else if (r.curve)
                columns.append({title, r.points});
            else
                columns.append({title, startsOf(r.intervals)});
        }
    }
    return columns;
}

void GraphsDialog::updatePlots(const ResultSeries &series)
{
    forgetSpreads();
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
    keepRun(ui->totalPlot);
    infectedCurve->setSamples(infected);
    uninfectedCurve->setSamples(uninfected);
    deadCurve->setSamples(dead);
    finishUpdate(ui->totalPlot, lastX(infected) + 1,
                 totalAxisTop(population, {&infected, &uninfected, &dead}),
                 describeTotal(infected, uninfected, dead));
    ui->totalPlot->replot();
}

void GraphsDialog::updateHospitalPlot(const QVector<QPointF> &occupiedBeds, double bedsFullAt)
{
    keepRun(ui->hospitalPlot);
    hospitalCurve->setSamples(occupiedBeds);
    // The left axis follows the data: after a pan it must come back to it.
    finishUpdate(ui->hospitalPlot, lastX(occupiedBeds) + 1,
                 std::numeric_limits<double>::quiet_NaN(),
                 describeHospital(occupiedBeds, bedsFullAt));
    ui->hospitalPlot->replot();
}

void GraphsDialog::updateSituationPlot(const QVector<QPointF> &infectiousness,
                                       const QVector<QPointF> &activity,
                                       const QVector<QPointF> &panic)
{
    keepRun(ui->sitPlot);
    infectiousnessCurve->setSamples(infectiousness);
    activityCurve->setSamples(activity);
    panicCurve->setSamples(panic);
    finishUpdate(ui->sitPlot, lastX(infectiousness) + 1, 3,
                 describeSituation(infectiousness, activity, panic));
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

    keepRun(ui->illPlot);
    stageChart->setSamples(samples);
    finishUpdate(ui->illPlot, n + 1, std::numeric_limits<double>::quiet_NaN(),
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

    keepRun(ui->diePlot);
    deathsHistogram->setData(new QwtIntervalSeriesData(deaths));
    recoveriesHistogram->setData(new QwtIntervalSeriesData(recoveries));
    finishUpdate(ui->diePlot, n > 0 ? 2.0 * n : 1.0, std::numeric_limits<double>::quiet_NaN(),
                 describeDaily(deathsPerDay, recoveriesPerDay, n));
    ui->diePlot->replot();
}
