// Numbers as the plots write them: grouped by no-break spaces, with a decimal comma, never
// with an exponent; the short forms of large counts; and the tick labels of whole axes.

#include "number_scale_draw.h"
#include "number_text.h"
#include "plot_items.h"

#include <qwt_scale_div.h>
#include <qwt_scale_engine.h>
#include <qwt_text.h>

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

namespace {

// The test's own spelling of the separators, so that a wrong one in the code shows.
QString russian(const char *text)
{
    return QString::fromUtf8(text).replace(QLatin1Char('_'), QChar(0x00a0));
}

std::string str(const QString &s) { return s.toStdString(); }

// ---------------------------------------------------------------- single numbers

struct NumberCase
{
    double value;
    int decimals;
    const char *grouped; // '_' stands for the no-break space
    const char *spoken;
};

void PrintTo(const NumberCase &c, std::ostream *os) { *os << c.grouped; }

class NumberText : public ::testing::TestWithParam<NumberCase>
{
};

TEST_P(NumberText, IsGroupedForTheEyeAndUngroupedForTheEar)
{
    const NumberCase &c = GetParam();
    EXPECT_EQ(str(groupedNumber(c.value, c.decimals)), str(russian(c.grouped)));
    EXPECT_EQ(str(spokenNumber(c.value, c.decimals)), c.spoken);
}

// The largest count a run can plot: 25 000 000 inhabitants and 100 arrivals in each of the
// 500 half-day steps of a 500-day run (two steps per iteration, 250 iterations).
constexpr double kLargestCount = 25000000 + 100 * 500;

INSTANTIATE_TEST_SUITE_P(
    Values, NumberText,
    ::testing::Values(NumberCase{0, 0, "0", "0"}, NumberCase{7, 0, "7", "7"},
                      NumberCase{1000, 0, "1_000", "1000"},
                      NumberCase{99999, 0, "99_999", "99999"},
                      NumberCase{100000, 0, "100_000", "100000"},
                      NumberCase{2500000, 0, "2_500_000", "2500000"},
                      NumberCase{25000000, 0, "25_000_000", "25000000"},
                      NumberCase{kLargestCount, 0, "25_050_000", "25050000"},
                      NumberCase{0.25, 2, "0,25", "0,25"}, NumberCase{0.5, 1, "0,5", "0,5"},
                      NumberCase{3, 1, "3,0", "3,0"}, NumberCase{1234.5, 2, "1_234,50", "1234,50"},
                      NumberCase{123456.7, 0, "123_457", "123457"},
                      NumberCase{-1500, 0, "−1_500", "−1500"},
                      NumberCase{-0.001, 2, "0,00", "0,00"},
                      NumberCase{1e15, 0, "1_000_000_000_000_000", "1000000000000000"},
                      NumberCase{0.0004, 4, "0,0004", "0,0004"}),
    [](const ::testing::TestParamInfo<NumberCase> &info) {
        std::string name = "Case" + std::to_string(info.index);
        return name;
    });

struct ShortCase
{
    double value;
    Magnitude magnitude;
    int decimals;
    const char *text;
};

void PrintTo(const ShortCase &c, std::ostream *os) { *os << c.text; }

class ShortNumber : public ::testing::TestWithParam<ShortCase>
{
};

TEST_P(ShortNumber, NamesItsMagnitude)
{
    const ShortCase &c = GetParam();
    EXPECT_EQ(str(shortNumber(c.value, c.magnitude, c.decimals)), str(russian(c.text)));
}

INSTANTIATE_TEST_SUITE_P(
    Values, ShortNumber,
    ::testing::Values(ShortCase{800000, Magnitude::Thousands, 0, "800_тыс."},
                      ShortCase{2500000, Magnitude::Millions, 1, "2,5_млн"},
                      ShortCase{25000000, Magnitude::Millions, 0, "25_млн"},
                      ShortCase{1250000, Magnitude::Thousands, 0, "1_250_тыс."},
                      ShortCase{0, Magnitude::Millions, 1, "0"},
                      ShortCase{0, Magnitude::Units, 1, "0"},
                      ShortCase{0.5, Magnitude::Units, 1, "0,5"}));

struct DecimalsCase
{
    std::vector<double> values;
    Magnitude magnitude;
    int decimals; // -1: more than two
};

class DecimalsFor : public ::testing::TestWithParam<DecimalsCase>
{
};

TEST_P(DecimalsFor, AreTheFewestThatWriteEveryValueExactly)
{
    const DecimalsCase &c = GetParam();
    const QVector<double> values(c.values.begin(), c.values.end());
    EXPECT_EQ(decimalsFor(values, c.magnitude, 2), c.decimals);
}

INSTANTIATE_TEST_SUITE_P(
    Values, DecimalsFor,
    ::testing::Values(DecimalsCase{{0, 500000, 1000000, 1500000}, Magnitude::Millions, 1},
                      DecimalsCase{{0, 1000000, 2000000}, Magnitude::Millions, 0},
                      DecimalsCase{{0, 250000, 500000}, Magnitude::Millions, 2},
                      DecimalsCase{{0, 125000}, Magnitude::Millions, -1},
                      DecimalsCase{{0, 125000}, Magnitude::Thousands, 0},
                      DecimalsCase{{0, 0.5, 1, 1.5}, Magnitude::Units, 1},
                      // a step of 0.1 added up in floating point is still exact to one place
                      DecimalsCase{{0.1 + 0.2, 0.7}, Magnitude::Units, 1}));

// ---------------------------------------------------------------- whole axes

// A scale division as Qwt's linear engine makes it for an axis from 0 to `top`.
QwtScaleDiv divisionTo(double top, int maxMajor = 8)
{
    QwtLinearScaleEngine engine;
    double lower = 0;
    double upper = top;
    double step = 0;
    engine.autoScale(maxMajor, lower, upper, step);
    return engine.divideScale(0, top, maxMajor, 5, step);
}

QStringList labelsOf(const NumberScaleDraw &draw)
{
    QStringList labels;
    const QwtScaleDiv &div = draw.scaleDiv();
    for (double tick : div.ticks(QwtScaleDiv::MajorTick))
        if (div.contains(tick))
            labels << draw.label(tick).text();
    return labels;
}

// Reads a label back: digits without their spaces, the comma as the point, the unit applied.
double valueOf(QString label, QString *unit)
{
    unit->clear();
    for (const char *suffix : {"тыс.", "млн"})
        if (label.endsWith(QString::fromUtf8(suffix))) {
            *unit = QString::fromUtf8(suffix);
            label.chop(unit->size());
        }
    label.remove(QChar(0x00a0)).replace(QLatin1Char(','), QLatin1Char('.'));
    label.replace(QChar(0x2212), QLatin1Char('-'));
    bool ok = false;
    double value = label.toDouble(&ok);
    if (!ok)
        return std::nan("");
    if (*unit == QString::fromUtf8("тыс."))
        value *= 1e3;
    if (*unit == QString::fromUtf8("млн"))
        value *= 1e6;
    return value;
}

struct AxisCase
{
    const char *name;
    double top;
    int fullLabelLimit;
    QStringList labels; // '_' for the no-break space
};

void PrintTo(const AxisCase &c, std::ostream *os) { *os << c.name; }

class AxisLabels : public ::testing::TestWithParam<AxisCase>
{
};

QStringList russian(const QStringList &labels)
{
    QStringList out;
    for (const QString &label : labels)
        out << russian(label.toUtf8().constData());
    return out;
}

TEST_P(AxisLabels, ShareOneFormAlongTheAxis)
{
    const AxisCase &c = GetParam();
    NumberScaleDraw draw(c.fullLabelLimit);
    draw.setScaleDiv(divisionTo(c.top));
    EXPECT_EQ(labelsOf(draw), russian(c.labels));
}

INSTANTIATE_TEST_SUITE_P(
    Axes, AxisLabels,
    ::testing::Values(
        AxisCase{"DefaultCityOnTheLargePlot", 100000, 0,
                 {"0", "20_000", "40_000", "60_000", "80_000", "100_000"}},
        AxisCase{"DefaultCityOnASmallPlotStaysFull", 100000, 7,
                 {"0", "20_000", "40_000", "60_000", "80_000", "100_000"}},
        AxisCase{"LargestCityOnTheLargePlot", 25000000, 0,
                 {"0", "5_000_000", "10_000_000", "15_000_000", "20_000_000", "25_000_000"}},
        AxisCase{"LargestCityOnASmallPlotInMillions", 25000000, 7,
                 {"0", "5_млн", "10_млн", "15_млн", "20_млн", "25_млн"}},
        AxisCase{"HalfMillionsKeepOneDecimal", 2500000, 7,
                 {"0", "0,5_млн", "1,0_млн", "1,5_млн", "2,0_млн", "2,5_млн"}},
        AxisCase{"SituationLevels", 3, 7, {"0", "0,5", "1,0", "1,5", "2,0", "2,5", "3,0"}},
        AxisCase{"Days", 500, 0, {"0", "100", "200", "300", "400", "500"}}),
    [](const ::testing::TestParamInfo<AxisCase> &info) { return std::string(info.param.name); });

// Every top an axis can get from a run, or from magnifying out of one: each label reads back
// as its tick, no label has an exponent, and one axis has one unit and one count of decimals.
class AnyAxis : public ::testing::TestWithParam<int>
{
};

TEST_P(AnyAxis, LabelsReadBackAsTheirTicks)
{
    const double tops[] = {1, 3, 7, 15, 100, 2000, 99999, 123456, 999999, 1000000, 1234567,
                           2500000, 4000000, kLargestCount, 1e9, 3.7e12};
    for (double top : tops) {
        NumberScaleDraw draw(GetParam());
        draw.setScaleDiv(divisionTo(top));
        const QStringList labels = labelsOf(draw);
        ASSERT_GE(labels.size(), 2) << top;
        QString firstUnit;
        int decimals = -1;
        for (int i = 0; i < labels.size(); ++i) {
            const QString &label = labels[i];
            EXPECT_FALSE(label.contains(QLatin1Char('e'))) << str(label);
            EXPECT_FALSE(label.contains(QLatin1Char('.')) && !label.endsWith(QStringLiteral("тыс.")))
                << str(label);
            QString unit;
            const double value = valueOf(label, &unit);
            const double tick = draw.scaleDiv().ticks(QwtScaleDiv::MajorTick)[i];
            EXPECT_NEAR(value, tick, 1e-9 * std::max(1.0, top)) << str(label) << " on 0.." << top;
            if (value == 0)
                continue; // zero is written "0" in every form
            if (firstUnit.isNull())
                firstUnit = unit.isEmpty() ? QStringLiteral("") : unit;
            EXPECT_EQ(str(unit), str(firstUnit)) << str(label) << " on 0.." << top;
            const QString number = label.left(label.size() - unit.size()).trimmed();
            const int comma = number.indexOf(QLatin1Char(','));
            const int places = comma < 0 ? 0 : number.size() - comma - 1;
            if (decimals < 0)
                decimals = places;
            EXPECT_EQ(places, decimals) << str(label) << " on 0.." << top;
            if (GetParam() > 0 && unit.isEmpty()) {
                EXPECT_LE(label.size(), GetParam()) << str(label) << " on 0.." << top;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Limits, AnyAxis, ::testing::Values(0, 7),
                         [](const ::testing::TestParamInfo<int> &info) {
                             return info.param ? std::string("SmallPlot") : std::string("LargePlot");
                         });

} // namespace

// ---------------------------------------------------------------- the plots' own axes

namespace {

QStringList leftLabels(const QwtPlot *plot)
{
    const auto *draw = static_cast<const NumberScaleDraw *>(plot->axisScaleDraw(QwtPlot::yLeft));
    return labelsOf(*draw);
}

// A run of the largest city: the large plot writes its counts in full, the small ones,
// where full numbers take ten characters, in millions; levels keep their comma.
TEST(PlotAxes, TheLargePlotWritesFullNumbersTheSmallOnesMillions)
{
    GraphsDialog dialog;
    const QVector<QPointF> people{{0.5, 25000000}, {1, 24000000}};
    dialog.updateTotalPlot(people, people, people, 25000000);
    dialog.updateStagePlot({0, 0}, {0, 0}, {0, 0}, {25000000, 24000000});
    dialog.updateSituationPlot({{0.5, 1}}, {{0.5, 1}}, {{0.5, 0.5}});
    const GraphsDialogForm &form = *dialog.form();
    EXPECT_TRUE(leftLabels(form.totalPlot).contains(russian("25_000_000")))
        << str(leftLabels(form.totalPlot).join(QStringLiteral(" | ")));
    for (const QString &label : leftLabels(form.illPlot))
        EXPECT_TRUE(label == QStringLiteral("0") || label.endsWith(QStringLiteral("млн")))
            << str(label);
    EXPECT_TRUE(leftLabels(form.sitPlot).contains(QStringLiteral("1,0")))
        << str(leftLabels(form.sitPlot).join(QStringLiteral(" | ")));
}

} // namespace
