// "Сравнивать с предыдущим запуском": every plot keeps the run it replaces and, while the
// switch is on, shows it beside this run (light dashed lines, outlines, one key for the
// whole window) with axes over both, readouts and summaries giving both values; off, the plots are as they
// were. And the context menu's other actions: the whole run back after panning, the
// picture and the numbers on the clipboard.

#include "graphs_dialog.h"
#include "graphs_dialog_form.h"
#include "plot_actions.h"
#include "plot_items.h"
#include "plot_readout.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>

#include <qwt_plot_canvas.h>
#include <qwt_scale_div.h>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <string>

namespace {

// Standard strings let gtest print a failed comparison as readable text and let a QString be
// compared with a plain narrow literal.
std::string str(const QString &s) { return s.toStdString(); }

// The leading space belongs to the suffix: the tests cut off exactly this many characters to get
// from a reference item's title back to the title of the current series it follows.
const QString kSuffix = QStringLiteral(" (предыдущий запуск)");
// The stage chart's run before is a series of its own, named by what it is.
const QString kIllBefore = QStringLiteral("Болеющие, предыдущий запуск");

// A run of the given iterations whose every value is `scale` times a distinct base, so that
// the two runs of a comparison differ everywhere.
struct Series
{
    // Each curve series holds two points per iteration, except infectiousness and activity, which
    // hold four. Each bar list has two entries per iteration, and the two daily lists have one.
    QVector<QPointF> infected, uninfected, dead, occupiedBeds, infectiousness, activity, panic;
    QList<double> activeBars, incubationBars, terminalBars, healthyBars;
    QList<double> deathsPerDay, recoveriesPerDay;
    int population = 100000;

    // Values grow with x, so the last sample of a series is its largest, and peaks and axis limits
    // can be worked out by hand. Population is stored as given, without scaling, because it drives
    // the left axis of the total plot separately from the curves.
    Series(int iterations, double scale, int population = 100000) : population(population)
    {
        for (int it = 0; it < iterations; ++it) {
            for (double half : {0.5, 1.0}) {
                // An iteration spans two days and is sampled after its first half day and its
                // first day: 0.5 and 1 for iteration 0, 2.5 and 3 for iteration 1. A run of n
                // iterations therefore ends at x = 2n - 1, while its axis is expected to reach 2n.
                const double x = 2.0 * it + half;
                infected.append({x, scale * (100 + x)});
                uninfected.append({x, scale * (200 + x)});
                dead.append({x, scale * (1 + x)});
                occupiedBeds.append({x, scale * (50 + x)});
                panic.append({x, 0.01 * scale * x});
                // These two series are twice as dense as panic on the same plot: 0.25, 0.5, 0.75
                // and 1 for the first iteration. Quarters are exact in binary, so the x values
                // shared with panic match exactly and fall into the same table row.
                for (double at : {x - 0.25, x}) {
                    infectiousness.append({at, 0.1 * scale * at});
                    activity.append({at, 0.05 * scale * at});
                }
                incubationBars.append(scale * (10 + x));
                activeBars.append(scale * (20 + x));
                terminalBars.append(scale * (30 + x));
                healthyBars.append(scale * (1000 + x));
            }
            // One entry per iteration, so with scale 1 five iterations give deaths 1 to 5, in
            // total 15, and recoveries 2 to 6, in total 20. The summary test expects these sums.
            deathsPerDay.append(scale * (it + 1));
            recoveriesPerDay.append(scale * (it + 2));
        }
    }
};

// The series of a run that the curve of this title shows.
QVector<QPointF> pointsOf(const Series &r, const QString &title)
{
    // The table holds pointers into the series passed in, so nothing is copied until the match is
    // returned by value. A curve added to a plot or retitled needs its entry here, or the
    // comparison of point counts has nothing to compare with.
    const std::pair<const char *, const QVector<QPointF> *> curves[] = {
        {"Заражённые", &r.infected},       {"Незаражённые", &r.uninfected},
        {"Погибшие", &r.dead},             {"Занято койкомест", &r.occupiedBeds},
        {"Заразность окружения", &r.infectiousness}, {"Паника", &r.panic},
        {"Социальная активность", &r.activity}};
    for (const auto &curve : curves)
        if (title == QString::fromUtf8(curve.first))
            return *curve.second;
    // An unknown title marks the test as failed without stopping it. The empty result keeps the
    // caller running.
    ADD_FAILURE() << "no series for " << title.toStdString();
    return {};
}

// gtest builds a new fixture for each test, so each starts with a dialog that has seen no run and
// has comparing off. The dialog stays hidden unless a test shows it, which the tests for menus and
// images need.
class Comparison : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dialog = std::make_unique<GraphsDialog>();
        dialog->resize(900, 700);
    }

    const GraphsDialogForm &form() const { return *dialog->form(); }
    // The list is read from the form at each call, not kept, because a test may replace the dialog
    // and with it all five plots.
    QList<QwtPlot *> plots() const
    {
        return {form().totalPlot, form().illPlot, form().diePlot, form().hospitalPlot,
                form().sitPlot};
    }

    // Feeds one run to all five plots. Each plot treats the data it replaces as the run before, so
    // a run must reach each plot exactly once: a second update of one plot would make the same run
    // its own predecessor.
    void plot(const Series &r)
    {
        dialog->updateHospitalPlot(r.occupiedBeds);
        dialog->updateStagePlot(r.activeBars, r.incubationBars, r.terminalBars, r.healthyBars);
        dialog->updateDailyPlot(r.deathsPerDay, r.recoveriesPerDay);
        dialog->updateSituationPlot(r.infectiousness, r.activity, r.panic);
        dialog->updateTotalPlot(r.infected, r.uninfected, r.dead, r.population);
    }

    // Items whose title marks them as the run before's.
    static QList<QwtPlotItem *> referencesOn(const QwtPlot *plot)
    {
        QList<QwtPlotItem *> found;
        for (QwtPlotItem *item : plot->itemList())
            if (item->title().text().endsWith(kSuffix) || item->title().text() == kIllBefore)
                found.append(item);
        return found;
    }

    // Everything the plots show: the items with their sample counts, legends and axes.
    QStringList looks() const
    {
        QStringList all;
        for (QwtPlot *p : plots()) {
            QStringList items;
            for (QwtPlotItem *item : p->itemList())
                items << QStringLiteral("%1:%2").arg(item->title().text()).arg(sampleCount(item));
            all << p->objectName() + QStringLiteral(" items ") + items.join(QLatin1Char(','))
                << QStringLiteral("legend ") + legendTitles(p).join(QLatin1Char(','));
            for (int axis : {QwtPlot::xBottom, QwtPlot::yLeft})
                all << QStringLiteral("axis %1 auto %2 %3..%4")
                           .arg(axis)
                           .arg(p->axisAutoScale(axis))
                           .arg(p->axisScaleDiv(axis).lowerBound())
                           .arg(p->axisScaleDiv(axis).upperBound());
            all << p->accessibleDescription();
        }
        return all;
    }

    std::unique_ptr<GraphsDialog> dialog;
};

TEST_F(Comparison, IsOneCheckableActionOffAtStartWithItsOwnKey)
{
    QAction *compare = form().actionCompare;
    // Fatal, because the following lines dereference the pointer.
    ASSERT_NE(compare, nullptr);
    EXPECT_EQ(str(compare->text()), "Сравнивать с предыдущим запуском");
    EXPECT_TRUE(compare->isCheckable());
    EXPECT_FALSE(compare->isChecked());
    EXPECT_FALSE(dialog->comparing());
    EXPECT_EQ(compare->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_D));
    EXPECT_TRUE(dialog->actions().contains(compare)) << "the key must work in the whole window";
    for (QwtPlot *p : plots()) {
        PlotActions *actions = PlotActions::of(p);
        ASSERT_NE(actions, nullptr) << str(p->objectName());
        // The pointer itself is compared, not the text: the five menus must hold the same QAction,
        // so that checking it in one shows in the others.
        EXPECT_EQ(actions->menu()->actions().first(), compare) << str(p->objectName());
    }
}

TEST_F(Comparison, OffLeavesThePlotsAsWithoutIt)
{
    // The first run is longer than the second, so anything left over from it would show in sample
    // counts or in the axes, 40 against 10 days on the total plot.
    plot(Series(20, 1));
    plot(Series(5, 2));
    for (QwtPlot *p : plots())
        EXPECT_TRUE(referencesOn(p).isEmpty()) << str(p->objectName());
    const QStringList twoRuns = looks();
    // On and off again leaves nothing behind either.
    dialog->setComparing(true);
    // Guards the check after it: if switching on changed nothing, the equality after switching off
    // would prove nothing.
    EXPECT_NE(looks(), twoRuns);
    dialog->setComparing(false);
    EXPECT_EQ(looks(), twoRuns);

    // The same looks as a window that never saw the first run.
    dialog = std::make_unique<GraphsDialog>();
    dialog->resize(900, 700);
    plot(Series(5, 2));
    EXPECT_EQ(looks(), twoRuns);
}

TEST_F(Comparison, ShowsNothingExtraUntilThereIsARunBefore)
{
    // The switch goes on before any data, so the first run arrives with comparing already active
    // but nothing to compare with. The references must appear by themselves with the second run,
    // without touching the switch again.
    dialog->setComparing(true);
    const QStringList before = looks();
    plot(Series(5, 1));
    for (QwtPlot *p : plots()) {
        EXPECT_TRUE(referencesOn(p).isEmpty()) << str(p->objectName());
        EXPECT_FALSE(legendTitles(p).contains(QStringLiteral("Предыдущий запуск")))
            << str(p->objectName());
    }
    plot(Series(5, 2));
    for (QwtPlot *p : plots())
        EXPECT_FALSE(referencesOn(p).isEmpty()) << str(p->objectName());
    EXPECT_NE(looks(), before);
}

// What each plot shows of the run before.
struct ReferenceCase
{
    const char *name;
    // A function from the form to the plot, not a plot pointer: the cases are created when the
    // tests are registered, before any dialog exists.
    PlotOf plot;
    QStringList titles; // the run before's items, in legend order of what they follow
};

// gtest finds this overload by its argument type and prints the short name instead of the bytes of
// the struct.
void PrintTo(const ReferenceCase &c, std::ostream *out) { *out << c.name; }

// Runs each test of the suite once per plot, with the dialog and helpers of Comparison. gtest
// needs WithParamInterface beside the fixture because Comparison itself takes no parameter.
class ReferenceItems : public Comparison, public ::testing::WithParamInterface<ReferenceCase>
{
protected:
    QwtPlot *thePlot() const { return GetParam().plot(form()); }
};

TEST_P(ReferenceItems, AreTheRunBeforeStyledApartWithoutALegendEntry)
{
    // Taken before any run, so it proves that neither the data nor the switch adds an entry to the
    // plot's legend.
    const QStringList legend = legendTitles(thePlot());
    const Series first(10, 1);
    plot(first);
    // Length and scale both differ from the first run. A reference that took the current data by
    // mistake would have 4 days instead of 10, and values three times as large.
    plot(Series(4, 3));
    dialog->setComparing(true);

    const QList<QwtPlotItem *> references = referencesOn(thePlot());
    QStringList titles;
    for (QwtPlotItem *item : references)
        titles << item->title().text();
    // Both lists are sorted because itemList() need not give the order in which the expected
    // titles are written. Duplicates still show, since the lists must have equal length.
    titles.sort();
    QStringList expectedTitles = GetParam().titles;
    expectedTitles.sort();
    EXPECT_EQ(titles, expectedTitles);
    EXPECT_EQ(legendTitles(thePlot()), legend) << "the window's key names the run before";

    for (QwtPlotItem *item : references) {
        const std::string title = str(item->title().text());
        EXPECT_FALSE(item->testItemAttribute(QwtPlotItem::Legend)) << title;
        EXPECT_GT(sampleCount(item), 0) << title;
        if (item->rtti() == QwtPlotItem::Rtti_PlotCurve) {
            const auto *curve = static_cast<QwtPlotCurve *>(item);
            EXPECT_EQ(curve->pen().style(), Qt::CustomDashLine) << title;
            // The pattern is in units of the pen width: a dash of four widths, then a gap of
            // three.
            EXPECT_EQ(curve->pen().dashPattern(), (QVector<qreal>{4, 3})) << title;
            EXPECT_LE(curve->pen().widthF(), 1.5) << title;
            EXPECT_EQ(curve->symbol(), nullptr) << title;
            EXPECT_LT(curve->pen().color().alpha(), 255) << title << ": lighter";
            // For an ordinary reference this gives the title of the current curve. The stage
            // chart's own title does not end with the suffix, so the cut leaves a fragment, 27 -
            // 20 = 7 characters, that names no curve, and the else branch is taken.
            const QString base = item->title().text().chopped(kSuffix.size());
            if (const QwtPlotCurve *current = curveTitled(thePlot(), base)) {
                // The series' colour, lighter; thinner than this run's line.
                EXPECT_EQ(curve->pen().color().rgb(), current->pen().color().rgb()) << title;
                EXPECT_LT(curve->pen().widthF(), current->pen().widthF()) << title;
                EXPECT_LT(curve->z(), current->z()) << title << ": this run stays on top";
                EXPECT_EQ(curve->dataSize(), size_t(pointsOf(first, base).size()))
                    << title << ": the first run's points";
            } else {
                // The stage chart's run before: the ill stages' total as a step line.
                EXPECT_EQ(curve->style(), QwtPlotCurve::Steps) << title;
                // Ten iterations give 20 bars, and a step line needs one more point to close the
                // last step. The check is fatal because sample(3) is read next.
                ASSERT_EQ(curve->dataSize(), 21u) << title;
                // Bar 3 stands at x = 3, so the ill total is 13 + 23 + 33 = 69. The healthy are
                // left out of the sum.
                EXPECT_EQ(curve->sample(3).y(),
                          first.incubationBars[3] + first.activeBars[3] + first.terminalBars[3]);
            }
        } else {
            ASSERT_EQ(item->rtti(), QwtPlotItem::Rtti_PlotHistogram) << title;
            const auto *outline = static_cast<QwtPlotHistogram *>(item);
            EXPECT_EQ(outline->style(), QwtPlotHistogram::Outline) << title;
            EXPECT_EQ(outline->brush().style(), Qt::NoBrush) << title;
            EXPECT_EQ(outline->pen().style(), Qt::CustomDashLine) << title;
            EXPECT_LT(outline->pen().color().alpha(), 255) << title << ": lighter";
            // One bar per iteration of the first run. The current run would give 4.
            EXPECT_EQ(outline->dataSize(), 10u) << title;
        }
    }

    dialog->setComparing(false);
    EXPECT_TRUE(referencesOn(thePlot()).isEmpty()) << "off takes them away at once";
    EXPECT_EQ(legendTitles(thePlot()), legend);
}

TEST_P(ReferenceItems, AreCreatedOnceAndNeverMore)
{
    dialog->setComparing(true);
    QList<QwtPlotItem *> seen;
    // The runs have 4, 5, 6 and 7 iterations, so the references must take new data of another
    // length each time while staying the same objects.
    for (int k = 1; k <= 4; ++k) {
        plot(Series(3 + k, k));
        if (k == 3) {
            // Switching off and on between runs must bring back the same items. Were they created
            // anew here, the pointer comparison below would fail at run 3.
            dialog->setComparing(false);
            dialog->setComparing(true);
        }
        const QList<QwtPlotItem *> now = referencesOn(thePlot());
        // The first run has no predecessor, so references exist from the second on. The addresses
        // are remembered at run 2 and compared, order included, at runs 3 and 4.
        if (k >= 2) {
            ASSERT_EQ(now.size(), GetParam().titles.size());
            if (!seen.isEmpty()) {
                EXPECT_EQ(now, seen) << "run " << k;
            }
            seen = now;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    EveryPlot, ReferenceItems,
    ::testing::Values(
        ReferenceCase{"totalPlot", totalPlot(),
                      {"Заражённые (предыдущий запуск)", "Незаражённые (предыдущий запуск)",
                       "Погибшие (предыдущий запуск)"}},
        ReferenceCase{"illPlot", illPlot(), {"Болеющие, предыдущий запуск"}},
        ReferenceCase{"diePlot", diePlot(),
                      {"Погибло за день (предыдущий запуск)",
                       "Выздоровело за день (предыдущий запуск)"}},
        ReferenceCase{"hospitalPlot", hospitalPlot(), {"Занято койкомест (предыдущий запуск)"}},
        ReferenceCase{"sitPlot", sitPlot(),
                      {"Заразность окружения (предыдущий запуск)", "Паника (предыдущий запуск)",
                       "Социальная активность (предыдущий запуск)"}}),
    [](const ::testing::TestParamInfo<ReferenceCase> &info) {
        return std::string(info.param.name);
    });

TEST_F(Comparison, TheAxesCoverBothRunsAndOnlyThisOneWhenOff)
{
    // 50 iterations cover 100 days and 5 cover 10, while the populations go the other way. Each
    // axis must therefore take its larger end from a different run, x from the first and y from
    // the second.
    plot(Series(50, 1, 100000));
    plot(Series(5, 1, 300000));
    const auto top = [](const QwtPlot *p, int axis) { return p->axisScaleDiv(axis).upperBound(); };
    EXPECT_EQ(top(form().totalPlot, QwtPlot::xBottom), 10);
    dialog->setComparing(true);
    EXPECT_EQ(top(form().totalPlot, QwtPlot::xBottom), 100);
    EXPECT_EQ(top(form().totalPlot, QwtPlot::yLeft), 300000);
    EXPECT_EQ(top(form().hospitalPlot, QwtPlot::xBottom), 100);
    EXPECT_EQ(top(form().sitPlot, QwtPlot::xBottom), 100);
    // This axis is fixed and does not follow the data: the first run's infectiousness reaches 0.1
    // * 99 = 9.9, yet the top stays at 3.
    EXPECT_EQ(top(form().sitPlot, QwtPlot::yLeft), 3);
    // The stage chart's axis ends one past the others: 2 * 50 + 1 = 101, and for five iterations
    // 11.
    EXPECT_EQ(top(form().illPlot, QwtPlot::xBottom), 101);
    EXPECT_EQ(top(form().diePlot, QwtPlot::xBottom), 100);
    // The left axes scaled to the data reach the first run's larger values.
    EXPECT_GE(top(form().hospitalPlot, QwtPlot::yLeft), 50 + 99.0);
    EXPECT_GE(top(form().diePlot, QwtPlot::yLeft), 50.0);

    // A smaller population before: the axis keeps this run's.
    plot(Series(5, 1, 1000));
    EXPECT_EQ(top(form().totalPlot, QwtPlot::yLeft), 300000);
    dialog->setComparing(false);
    EXPECT_EQ(top(form().totalPlot, QwtPlot::xBottom), 10);
    EXPECT_EQ(top(form().totalPlot, QwtPlot::yLeft), 1000);
    EXPECT_EQ(top(form().illPlot, QwtPlot::xBottom), 11);
}

// Turns each ordinary space into a no-break one, as the readout uses inside a number and between
// number and unit. The spaces between words stay ordinary in the readout, so expected texts must
// be joined from both kinds.
QString nbsp(const char *text)
{
    return QString::fromUtf8(text).replace(QLatin1Char(' '), QChar(0x00a0));
}

TEST_F(Comparison, TheReadoutGivesBothValues)
{
    Series first(5, 1);
    // Point 1 lies at x = 1, where the readout is taken. The values pass 1000 so that digit
    // grouping shows in the text on screen and its absence shows in the spoken one.
    first.infected[1].setY(12004);
    first.deathsPerDay[0] = 5;
    Series second(5, 1);
    second.infected[1].setY(3916);
    second.deathsPerDay[0] = 1;
    plot(first);
    plot(second);
    dialog->setComparing(true);

    const Readout total = PlotReadout::of(form().totalPlot)->readoutAt(1);
    // The unit stands once, after this run's value. The value in brackets has the grouping but no
    // unit.
    EXPECT_TRUE(total.shown().contains(QStringLiteral("заражённые ") + nbsp("3 916 чел.")
                                       + QStringLiteral(" (предыдущий запуск: ") + nbsp("12 004")
                                       + QLatin1Char(')')))
        << str(total.shown());
    // Spoken: whole numbers ungrouped, the unit as a word in the number's form, and the run
    // before's values together once, after this run's.
    EXPECT_TRUE(total.spoken().contains(QStringLiteral("заражённые 3916 человек, ")))
        << str(total.spoken());
    // The other two values come from the formulas at x = 1: 200 + 1 = 201 uninfected and 1 + 1 = 2
    // dead.
    EXPECT_TRUE(total.spoken().endsWith(QStringLiteral("; предыдущий запуск: заражённые 12004, "
                                                       "незаражённые 201, погибшие 2")))
        << str(total.spoken());
    EXPECT_EQ(total.spoken().count(QStringLiteral("предыдущий запуск")), 1) << str(total.spoken());
    // The reference curve is an item of the plot with its own title. Its value must be folded into
    // the entry of the current curve and not be listed as one more series.
    EXPECT_FALSE(total.shown().contains(QStringLiteral("заражённые (предыдущий запуск)")))
        << str(total.shown());

    // The first daily bar covers days 0 to 2, so x = 1 falls in its middle and reads entry 0 of
    // the daily lists.
    const Readout daily = PlotReadout::of(form().diePlot)->readoutAt(1);
    EXPECT_TRUE(daily.shown().contains(QStringLiteral("погибло за день 1") + QChar(0x00a0)
                                       + QStringLiteral("чел. (предыдущий запуск: 5)")))
        << str(daily.shown());

    const Readout stages = PlotReadout::of(form().illPlot)->readoutAt(3);
    const double ill = first.incubationBars[3] + first.activeBars[3] + first.terminalBars[3];
    // No current series has this name, so the total has no entry to be folded into and is listed
    // under its own title, here with 69.
    EXPECT_TRUE(stages.shown().contains(QStringLiteral("болеющие, предыдущий запуск ")
                                        + nbsp(qPrintable(QString::number(ill)))))
        << str(stages.shown());

    dialog->setComparing(false);
    EXPECT_FALSE(PlotReadout::of(form().totalPlot)->readoutAt(1).shown().contains(
        QStringLiteral("предыдущий")));
}

TEST_F(Comparison, TheReadoutReachesAlongTheLongerRunBefore)
{
    plot(Series(10, 1));
    plot(Series(2, 1));
    dialog->setComparing(true);
    for (QwtPlot *p : plots()) {
        // The second run ends at x = 3, the first at 19, so these positions lie where the first
        // alone has data. For the curves 15.5 falls between the samples at 15 and 16.5, so the
        // readout must not depend on hitting a sample exactly.
        const double x = p == form().illPlot ? 15 : p == form().diePlot ? 15 : 15.5;
        const Readout beyond = PlotReadout::of(p)->readoutAt(x);
        EXPECT_FALSE(beyond.isEmpty()) << str(p->objectName());
        EXPECT_TRUE(beyond.shown().contains(QStringLiteral("предыдущий запуск")))
            << str(p->objectName()) << ": " << str(beyond.shown());
    }
}

TEST_F(Comparison, TheSummaryAddsTheRunBefore)
{
    Series first(5, 1);
    // Point 2 lies at x = 2.5, which the summary must report as day 3: a started day counts as a
    // whole one. Without this peak the largest value would be the last one, 109 on day 9.
    first.infected[2].setY(12004);
    plot(first);
    plot(Series(5, 1));
    const QString plain = form().totalPlot->accessibleDescription();
    dialog->setComparing(true);
    const struct
    {
        QwtPlot *plot;
        const char *words;
    } expected[] = {
        {form().totalPlot, "Предыдущий запуск: пик заражённых 12004 человека, день 3"},
        {form().illPlot, "Предыдущий запуск: пик болеющих"},
        {form().diePlot, "Предыдущий запуск: погибло всего 15 человек, выздоровлений всего 20."},
        {form().hospitalPlot, "Предыдущий запуск: наибольшая занятость 59 койкомест, день 9."},
        {form().sitPlot, "Предыдущий запуск: наибольшая паника 9 %, день 9."},
    };
    for (const auto &e : expected)
        EXPECT_TRUE(e.plot->accessibleDescription().contains(QString::fromUtf8(e.words)))
            << str(e.plot->objectName()) << ": " << str(e.plot->accessibleDescription());
    // The text about the run before must follow this run's summary and leave its wording
    // untouched, so the summary without comparison is a prefix of the longer one.
    EXPECT_TRUE(form().totalPlot->accessibleDescription().startsWith(plain));
    dialog->setComparing(false);
    EXPECT_EQ(form().totalPlot->accessibleDescription(), plain);
}

TEST_F(Comparison, RunsOfOtherLengthsAndPopulationsCompare)
{
    dialog->setComparing(true);
    // The shortest run, with one iteration and a population of zero, comes first, so that it
    // becomes the reference of a very long one.
    plot(Series(1, 1, 0));
    plot(Series(250, 2, 25000000));
    for (QwtPlot *p : plots())
        EXPECT_FALSE(referencesOn(p).isEmpty()) << str(p->objectName());
    EXPECT_EQ(form().totalPlot->axisScaleDiv(QwtPlot::yLeft).upperBound(), 25000000);
    EXPECT_EQ(form().totalPlot->axisScaleDiv(QwtPlot::xBottom).upperBound(), 500);
}

// ------------------------------------------------------------------ the whole run

TEST_F(Comparison, ShowWholeRunUndoesPanAndZoom)
{
    plot(Series(10, 1));
    for (QwtPlot *p : plots()) {
        const QwtScaleDiv x = p->axisScaleDiv(QwtPlot::xBottom);
        const QwtScaleDiv y = p->axisScaleDiv(QwtPlot::yLeft);
        // Remembered because setAxisScale() turns autoscaling off. Restoring the old range alone
        // would look right now but leave the axis stuck when the next data arrive.
        const bool yAuto = p->axisAutoScale(QwtPlot::yLeft);
        // What the panner and the magnifier do.
        p->setAxisScale(QwtPlot::xBottom, -30, -10);
        p->setAxisScale(QwtPlot::yLeft, 900, 4000);
        // Qwt works out the scale divisions anew when the plot is updated. With the moved axes
        // drawn first, the action has a real change to undo.
        p->replot();
        PlotActions::of(p)->showWholeRunAction->trigger();
        EXPECT_EQ(p->axisScaleDiv(QwtPlot::xBottom).lowerBound(), x.lowerBound())
            << str(p->objectName());
        EXPECT_EQ(p->axisScaleDiv(QwtPlot::xBottom).upperBound(), x.upperBound())
            << str(p->objectName());
        EXPECT_EQ(p->axisAutoScale(QwtPlot::yLeft), yAuto) << str(p->objectName());
        EXPECT_EQ(p->axisScaleDiv(QwtPlot::yLeft).lowerBound(), y.lowerBound())
            << str(p->objectName());
        EXPECT_EQ(p->axisScaleDiv(QwtPlot::yLeft).upperBound(), y.upperBound())
            << str(p->objectName());
    }
}

TEST_F(Comparison, ANewRunAfterAPanShowsItWholeOnBothAxes)
{
    plot(Series(10, 1));
    for (QwtPlot *p : plots()) {
        p->setAxisScale(QwtPlot::xBottom, -30, -10);
        // Wholly negative and far from the data, so an axis that kept this range could not pass
        // the checks below by chance.
        p->setAxisScale(QwtPlot::yLeft, -2400, -1800);
    }
    plot(Series(10, 1));
    // These three scale their left axis to the data. The total and situation plots have fixed
    // ranges, which are checked by their limits instead.
    for (QwtPlot *p : {form().illPlot, form().diePlot, form().hospitalPlot}) {
        EXPECT_TRUE(p->axisAutoScale(QwtPlot::yLeft)) << str(p->objectName());
        EXPECT_GE(p->axisScaleDiv(QwtPlot::yLeft).lowerBound(), 0) << str(p->objectName());
    }
    EXPECT_EQ(form().totalPlot->axisScaleDiv(QwtPlot::yLeft).lowerBound(), 0);
    EXPECT_EQ(form().sitPlot->axisScaleDiv(QwtPlot::yLeft).upperBound(), 3);
    for (QwtPlot *p : plots())
        EXPECT_EQ(p->axisScaleDiv(QwtPlot::xBottom).lowerBound(), 0) << str(p->objectName());
}

// ------------------------------------------------------------------ the menu and the copies

TEST_F(Comparison, EveryPlotsMenuHasTheFiveActionsWithTheirKeys)
{
    for (QwtPlot *p : plots()) {
        PlotActions *actions = PlotActions::of(p);
        QStringList texts;
        for (QAction *action : actions->menu()->actions())
            if (!action->isSeparator())
                texts << action->text() + QLatin1Char('|')
                             + action->shortcut().toString(QKeySequence::PortableText);
        EXPECT_EQ(texts, (QStringList{QStringLiteral("Сравнивать с предыдущим запуском|Ctrl+D"),
                                      QStringLiteral("Крупно|"),
                                      QStringLiteral("Показать весь запуск|Ctrl+0"),
                                      QStringLiteral("Копировать изображение|Ctrl+Shift+C"),
                                      QStringLiteral("Копировать данные|Ctrl+C")}))
            << str(p->objectName());
        for (QAction *action : {actions->showWholeRunAction, actions->copyImageAction,
                                actions->copyDataAction}) {
            // The five plots use the same keys, so the shortcut must be tied to the canvas that
            // has the focus. With window-wide shortcuts Qt would find them ambiguous and trigger
            // none. The action must also be added to the canvas, or its key would not work there.
            EXPECT_EQ(action->shortcutContext(), Qt::WidgetShortcut);
            EXPECT_TRUE(p->canvas()->actions().contains(action));
        }
        EXPECT_FALSE(actions->menu()->accessibleName().isEmpty());
    }
}

TEST_F(Comparison, ShiftF10AndAKeyboardMenuRequestOpenTheMenu)
{
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    for (QwtPlot *p : plots()) {
        QMenu *menu = PlotActions::of(p)->menu();
        // The menu has to be open when keyClick() returns, so it must be shown without waiting for
        // a choice. A menu run with exec() would block the test inside this call.
        QTest::keyClick(p->canvas(), Qt::Key_F10, Qt::ShiftModifier);
        EXPECT_TRUE(menu->isVisible()) << str(p->objectName()) << ": Shift+F10";
        // Each attempt starts from a closed menu, or the next check would see the one left open
        // before it.
        menu->hide();
        QTest::keyClick(p->canvas(), Qt::Key_F10);
        EXPECT_FALSE(menu->isVisible()) << str(p->objectName()) << ": F10 alone";
        QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(0, 0));
        QApplication::sendEvent(p->canvas(), &request);
        EXPECT_TRUE(menu->isVisible()) << str(p->objectName()) << ": the Menu key";
        menu->hide();
    }
}

// The lines of a table, each of which ends with a newline.
QStringList linesOf(const QString &table)
{
    // A final newline makes split() add one empty string at the end: "a\nb\n" gives "a", "b" and
    // "". That string proves the newline is there and is then dropped.
    QStringList lines = table.split(QLatin1Char('\n'));
    EXPECT_TRUE(lines.last().isEmpty()) << "the last line ends with a newline";
    lines.removeLast();
    return lines;
}

// The numbers of a table line, a Russian spreadsheet's way: a decimal comma.
QList<double> numbersOf(const QString &line, int *empty)
{
    QList<double> values;
    for (const QString &cell : line.split(QLatin1Char('\t'))) {
        if (cell.isEmpty()) {
            ++*empty;
            values.append(std::nan(""));
            continue;
        }
        bool ok = false;
        values.append(QLocale(QLocale::Russian, QLocale::Russia).toDouble(cell, &ok));
        EXPECT_TRUE(ok) << str(cell);
    }
    return values;
}

TEST_F(Comparison, CopyDataPutsThePlottedSamplesOnTheClipboard)
{
    const Series first(6, 1);
    const Series second(3, 2);
    plot(first);
    plot(second);
    dialog->setComparing(true);

    PlotActions::of(form().totalPlot)->copyDataAction->trigger();
    const QString table = QApplication::clipboard()->text();
    EXPECT_EQ(table, PlotActions::of(form().totalPlot)->table());
    const QStringList lines = linesOf(table);
    // A header and one row per distinct day of either run: the longer run has 6 * 2 = 12 samples,
    // and the 6 of the shorter share their days with it.
    ASSERT_EQ(lines.size(), 1 + 12);
    EXPECT_EQ(str(lines[0]), "День\tЗаражённые\tНезаражённые\tПогибшие\t"
                             "Заражённые (предыдущий запуск)\tНезаражённые (предыдущий запуск)\t"
                             "Погибшие (предыдущий запуск)");
    int empty = 0;
    for (int row = 0; row < 12; ++row) {
        const QList<double> v = numbersOf(lines[row + 1], &empty);
        ASSERT_EQ(v.size(), 7);
        EXPECT_EQ(v[0], first.infected[row].x());
        // The current run ends after row 5. Its three columns are empty in the remaining six rows,
        // which gives the 18 empty cells counted below.
        if (row < 6) {
            EXPECT_EQ(v[1], second.infected[row].y());
            EXPECT_EQ(v[2], second.uninfected[row].y());
            EXPECT_EQ(v[3], second.dead[row].y());
        }
        EXPECT_EQ(v[4], first.infected[row].y());
        // Exact equality works because these values are whole or end in a half, such as 200.5, and
        // survive the way through decimal text.
        EXPECT_EQ(v[5], first.uninfected[row].y());
        EXPECT_EQ(v[6], first.dead[row].y());
    }
    EXPECT_EQ(empty, 3 * 6) << "the shorter run leaves its cells empty";

    dialog->setComparing(false);
    EXPECT_EQ(str(PlotActions::of(form().totalPlot)->table().section(QLatin1Char('\n'), 0, 0)),
              "День\tЗаражённые\tНезаражённые\tПогибшие");
}

struct HeaderCase
{
    const char *name;
    PlotOf plot;
    const char *header;
    // Three iterations give 6 rows for two samples each, 3 for the daily bars and 12 for the
    // situation plot, whose dense curves set the rows while panic fills every second one.
    int rows; // of a run of three iterations
};

void PrintTo(const HeaderCase &c, std::ostream *out) { *out << c.name; }

class TableOfPlot : public Comparison, public ::testing::WithParamInterface<HeaderCase>
{
};

TEST_P(TableOfPlot, HasTheLegendNamesAndOneRowPerPoint)
{
    plot(Series(3, 1));
    const QString table = PlotActions::of(GetParam().plot(form()))->table();
    const QStringList lines = linesOf(table);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(str(lines[0]), GetParam().header);
    EXPECT_EQ(lines.size() - 1, GetParam().rows);
    // The days alone have fractions, such as 0.5, so on the curve plots a decimal point would show
    // up here.
    EXPECT_FALSE(table.contains(QLatin1Char('.'))) << "a decimal comma, never a point";
    // The healthy bars start at 1000.5, so the stage table has numbers long enough to be grouped.
    EXPECT_FALSE(table.contains(QChar(0x00a0))) << "no digit grouping";
}

INSTANTIATE_TEST_SUITE_P(
    EveryPlot, TableOfPlot,
    ::testing::Values(
        HeaderCase{"totalPlot", totalPlot(), "День\tЗаражённые\tНезаражённые\tПогибшие", 6},
        HeaderCase{"illPlot", illPlot(),
                   "День\tИнкубационный период\tАктивно болеющие\tТерминальная стадия\tЗдоровые",
                   6},
        HeaderCase{"diePlot", diePlot(), "День\tПогибло за день\tВыздоровело за день", 3},
        HeaderCase{"hospitalPlot", hospitalPlot(), "День\tЗанято койкомест", 6},
        HeaderCase{"sitPlot", sitPlot(),
                   "День\tЗаразность окружения\tПаника\tСоциальная активность", 12}),
    [](const ::testing::TestParamInfo<HeaderCase> &info) { return std::string(info.param.name); });

TEST_F(Comparison, TheStageAndDailyTablesHoldThePlottedValues)
{
    // Both runs have the same length, so each row is filled on both sides and the count of empty
    // cells must stay at zero.
    const Series first(4, 1);
    const Series second(4, 3);
    plot(first);
    plot(second);
    dialog->setComparing(true);
    int empty = 0;
    const QStringList stages = linesOf(PlotActions::of(form().illPlot)->table());
    ASSERT_EQ(stages.size(), 1 + 8);
    EXPECT_TRUE(stages[0].endsWith(QStringLiteral("\tЗдоровые\tБолеющие, предыдущий запуск")));
    for (int i = 0; i < 8; ++i) {
        const QList<double> v = numbersOf(stages[i + 1], &empty);
        ASSERT_EQ(v.size(), 6);
        // Stage bars are numbered by their place, 0 to 7, with two per iteration.
        EXPECT_EQ(v[0], i);
        EXPECT_EQ(v[1], second.incubationBars[i]);
        EXPECT_EQ(v[2], second.activeBars[i]);
        EXPECT_EQ(v[3], second.terminalBars[i]);
        EXPECT_EQ(v[4], second.healthyBars[i]);
        EXPECT_EQ(v[5], first.incubationBars[i] + first.activeBars[i] + first.terminalBars[i]);
    }
    const QStringList daily = linesOf(PlotActions::of(form().diePlot)->table());
    ASSERT_EQ(daily.size(), 1 + 4);
    for (int i = 0; i < 4; ++i) {
        const QList<double> v = numbersOf(daily[i + 1], &empty);
        ASSERT_EQ(v.size(), 5);
        // A daily bar is listed under the day its iteration starts: 0, 2, 4 and 6.
        EXPECT_EQ(v[0], 2 * i);
        EXPECT_EQ(v[1], second.deathsPerDay[i]);
        EXPECT_EQ(v[2], second.recoveriesPerDay[i]);
        EXPECT_EQ(v[3], first.deathsPerDay[i]);
        EXPECT_EQ(v[4], first.recoveriesPerDay[i]);
    }
    EXPECT_EQ(empty, 0);
}

TEST_F(Comparison, CopyImagePutsThePlotOnTheClipboardAtItsSize)
{
    dialog->show();
    // The canvas geometry and the picture size are read below, so the layout must have been
    // carried out, which showing the window brings about.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    plot(Series(5, 1));
    for (QwtPlot *p : plots()) {
        // Emptied for each plot, so that the picture of the one before cannot pass for this one's.
        QApplication::clipboard()->clear();
        PlotActions::of(p)->copyImageAction->trigger();
        const QImage image = QApplication::clipboard()->image();
        EXPECT_EQ(image.size(), p->size() * p->devicePixelRatioF()) << str(p->objectName());
        // The plot's tint around the canvas, its white canvas inside.
        EXPECT_EQ(image.pixelColor(2, 2), p->palette().color(QPalette::Window))
            << str(p->objectName());
        const QRect canvas = p->canvas()->geometry();
        int white = 0;
        for (int y = canvas.top(); y <= canvas.bottom(); ++y)
            for (int x = canvas.left(); x <= canvas.right(); ++x)
                white += image.pixelColor(x, y) == QColor(Qt::white);
        // More than a quarter white shows that the canvas background was drawn. Fewer than all
        // shows that something was drawn on it. Both loops include the last row and column, so the
        // full area is width times height.
        EXPECT_GT(white, canvas.width() * canvas.height() / 4) << str(p->objectName());
        EXPECT_LT(white, canvas.width() * canvas.height()) << str(p->objectName());
    }
}

} // namespace
