// On a real X server at this process' density, after runs of a default city, of the largest
// city the form allows and of an empty city with arrivals, every tick label of every plot,
// as its scale draws it, is written in Russian notation, overlaps no other label of its axis
// and shows whole: inside its scale, its plot and the window, clear of title and legend.

#include "comparison_key.h"
#include "display_setup.h"
#include "display_windows.h"
#include "layout_checks.h"
#include "plot_items.h"
#include "simulation_form.h"

#include "graphs_dialog_form.h"

#include <QAction>
#include <QRegularExpression>
#include <QScreen>

#include <qwt_abstract_legend.h>
#include <qwt_plot.h>
#include <qwt_scale_div.h>
#include <qwt_scale_draw.h>
#include <qwt_scale_widget.h>
#include <qwt_text.h>
#include <qwt_text_label.h>

#include <cstdio>
#include <ostream>
#include <string>

namespace {

// Far below a pixel, far above the rounding of a layout computed in doubles.
constexpr double kRoundingNoise = 1e-6;

struct City
{
    const char *name;
    SimulationInputs inputs;
};

void PrintTo(const City &city, std::ostream *out) { *out << city.name; }

SimulationInputs largestCity()
{
    SimulationInputs in;
    in.peopleCount = 25000000;
    in.days = 40;
    return in;
}

// Nobody lives there; the most arrivals the form allows, for the longest run.
SimulationInputs emptyCityWithArrivals()
{
    SimulationInputs in;
    in.peopleCount = 0;
    in.illIncoming = 100;
    in.days = 500;
    return in;
}

const City kCities[] = {
    {"DefaultCity", SimulationInputs{}},
    {"LargestCity", largestCity()},
    {"EmptyCityWithArrivals", emptyCityWithArrivals()},
};

// A count or level as the plots write it: groups of three digits after a no-break space,
// a decimal comma, a real minus, and at most a short unit.
const QRegularExpression kRussianNumber(QString::fromUtf8(
    "^\u2212?[0-9]{1,3}(\u00a0[0-9]{3})*(,[0-9]+)?(\u00a0(тыс\\.|млн))?$"));

QString rectText(const QRect &r)
{
    return QStringLiteral("%1x%2 at %3,%4").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y());
}

class PlotLabels : public ::testing::TestWithParam<City>
{
};

// Every tick label of every plot of the results window: a Russian number, drawn, inside its
// scale, plot and window, clear of title, legend, canvas and of the other labels of its axis.
// Returns the problems; counts the labels in *checked.
QStringList tickLabelProblems(GraphsDialog *results, const char *name, int *checked)
{
    const GraphsDialogForm *form = results->form();
    QStringList problems;
    for (QwtPlot *plot :
         {form->totalPlot, form->illPlot, form->diePlot, form->hospitalPlot, form->sitPlot}) {
        for (int axis : {QwtPlot::yLeft, QwtPlot::xBottom}) {
            const QwtScaleWidget *scale = plot->axisWidget(axis);
            const QwtScaleDraw *draw = scale->scaleDraw();
            const QwtScaleDiv &div = draw->scaleDiv();
            const QString where = plot->objectName()
                                  + (axis == QwtPlot::yLeft ? QStringLiteral(" left")
                                                            : QStringLiteral(" bottom"));
            QStringList texts;
            QList<QRect> rects;
            for (double tick : div.ticks(QwtScaleDiv::MajorTick)) {
                if (!div.contains(tick))
                    continue;
                const QString text = draw->label(tick).text();
                // The rectangle the scale draws the label in, in the scale widget's pixels.
                // Its edges lie on whole pixels up to rounding (a top at -1e-14 where the
                // system's Qwt was built with fused multiply-adds, as on arm64): that noise
                // must not widen the rectangle by a pixel.
                const QRect inScale = draw->labelRect(scale->font(), tick)
                                          .translated(draw->labelPosition(tick))
                                          .adjusted(kRoundingNoise, kRoundingNoise,
                                                    -kRoundingNoise, -kRoundingNoise)
                                          .toAlignedRect();
                const QRect inPlot = inScale.translated(scale->pos());
                const QRect inWindow(plot->mapTo(results, inPlot.topLeft()), inPlot.size());
                const QString label = where + QStringLiteral(" \"") + text + QStringLiteral("\" ")
                                      + rectText(inScale);
                ++*checked;
                if (!kRussianNumber.match(text).hasMatch())
                    problems << label + QStringLiteral(": not a Russian number");
                if (inScale.isEmpty())
                    problems << label + QStringLiteral(": not drawn");
                if (!scale->rect().contains(inScale))
                    problems << label + QStringLiteral(": cut by its scale ")
                                    + rectText(scale->rect());
                if (!plot->contentsRect().contains(inPlot))
                    problems << label + QStringLiteral(": cut by the plot");
                if (!results->rect().contains(inWindow))
                    problems << label + QStringLiteral(": outside the window");
                const QWidget *parts[] = {plot->titleLabel(), plot->legend(), plot->canvas()};
                for (const QWidget *part : parts)
                    if (part && part->geometry().intersects(inPlot))
                        problems << label + QStringLiteral(": under ") + describeWidget(part);
                for (int i = 0; i < rects.size(); ++i)
                    if (rects[i].intersects(inScale))
                        problems << label + QStringLiteral(": overlaps \"") + texts[i]
                                        + QStringLiteral("\" ") + rectText(rects[i]);
                texts << text;
                rects << inScale;
            }
            std::printf("%d dpi, %s, %s (canvas %dx%d, at most %d steps): %s\n",
                        currentDisplaySetup().dpi, name, qPrintable(where),
                        plot->canvas()->width(), plot->canvas()->height(),
                        plot->axisMaxMajor(axis), qPrintable(texts.join(QStringLiteral(" | "))));
            if (texts.size() < 2)
                problems << where + QStringLiteral(": fewer than two labels");
        }
    }
    return problems;
}

TEST_P(PlotLabels, AreRussianWholeAndApart)
{
    MainWindow window;
    ASSERT_TRUE(showAndWait(window));
    fillForm(window, GetParam().inputs);
    ASSERT_TRUE(runDefaultSimulation(window));
    GraphsDialog *results = window.results();

    int checked = 0;
    const QStringList problems = tickLabelProblems(results, GetParam().name, &checked);
    std::fflush(stdout);
    EXPECT_GE(checked, 5 * 2 * 3);
    EXPECT_TRUE(problems.isEmpty()) << qPrintable(problems.join(QLatin1Char('\n')));
}

INSTANTIATE_TEST_SUITE_P(Cities, PlotLabels, ::testing::ValuesIn(kCities),
                         [](const ::testing::TestParamInfo<City> &info) {
                             return std::string(info.param.name);
                         });

// The results window from its smallest size to the whole screen, with and without the run
// before beside this one (no measures, then "Оптимальные меры"): tick labels apart and
// whole, and every plot's parts and legend entries shown.
enum class WindowSize { Smallest, Opening, WholeScreen };

struct SizeCase
{
    const char *name;
    WindowSize size;
    bool comparing;
};

void PrintTo(const SizeCase &c, std::ostream *out) { *out << c.name; }

class PlotLabelsAtSize : public ::testing::TestWithParam<SizeCase>
{
};

TEST_P(PlotLabelsAtSize, AreWholeAndApartWithAndWithoutTheRunBefore)
{
    MainWindow window;
    ASSERT_TRUE(showAndWait(window));
    ASSERT_TRUE(runDefaultSimulation(window));
    GraphsDialog *results = window.results();
    results->form()->actionCompare->setChecked(GetParam().comparing);
    QTest::mousePress(window.form()->pushButton_middleMeasures, Qt::LeftButton);
    QTest::mouseRelease(window.form()->pushButton_middleMeasures, Qt::LeftButton);
    ASSERT_TRUE(runDefaultSimulation(window));

    switch (GetParam().size) {
    case WindowSize::Smallest: results->resize(1, 1); break;
    case WindowSize::Opening: break;
    case WindowSize::WholeScreen:
        // No window manager here to maximise it: as large as the screen's free area.
        results->move(0, 0);
        results->resize(QGuiApplication::primaryScreen()->availableGeometry().size()
                        - (results->frameGeometry().size() - results->size()));
        break;
    }
    settle();

    const GraphsDialogForm *form = results->form();
    int checked = 0;
    QStringList problems = tickLabelProblems(results, GetParam().name, &checked);
    for (QwtPlot *plot :
         {form->totalPlot, form->illPlot, form->diePlot, form->hospitalPlot, form->sitPlot}) {
        const LayoutFindings parts = checkPlot(plot, QSize(60, 40));
        problems << parts.cut;
        // The run before is named once for the window, never in a plot's legend.
        EXPECT_FALSE(legendTitles(plot).contains(QStringLiteral("Предыдущий запуск")))
            << plot->objectName().toStdString();
    }
    const ComparisonKey *key = results->findChild<ComparisonKey *>();
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->isVisible(), GetParam().comparing);
    if (key->isVisible()) {
        EXPECT_TRUE(results->rect().contains(key->geometry()));
        for (QwtPlot *plot :
             {form->totalPlot, form->illPlot, form->diePlot, form->hospitalPlot, form->sitPlot})
            EXPECT_FALSE(QRect(plot->canvas()->mapTo(results, QPoint()), plot->canvas()->size())
                             .intersects(key->geometry()))
                << "the key covers " << plot->objectName().toStdString();
    }
    std::printf("%d dpi, %s: window %dx%d, %d tick labels\n", currentDisplaySetup().dpi,
                GetParam().name, results->width(), results->height(), checked);
    std::fflush(stdout);
    EXPECT_GE(checked, 5 * 2 * 2);
    EXPECT_TRUE(problems.isEmpty()) << qPrintable(problems.join(QLatin1Char('\n')));
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, PlotLabelsAtSize,
    ::testing::Values(SizeCase{"Smallest", WindowSize::Smallest, false},
                      SizeCase{"SmallestComparing", WindowSize::Smallest, true},
                      SizeCase{"Opening", WindowSize::Opening, false},
                      SizeCase{"OpeningComparing", WindowSize::Opening, true},
                      SizeCase{"WholeScreen", WindowSize::WholeScreen, false},
                      SizeCase{"WholeScreenComparing", WindowSize::WholeScreen, true}),
    [](const ::testing::TestParamInfo<SizeCase> &info) { return std::string(info.param.name); });

} // namespace
