// Bad input at the form: whatever is typed, pasted, wheeled or stepped, every field keeps a
// value inside its range, shows that value, and the run receives exactly that.
#include "counter_measure.h"
#include "graphs_dialog.h"
#include "graphs_dialog_form.h"
#include "main_window.h"
#include "main_window_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QWheelEvent>

#include <qwt_plot.h>
#include <qwt_plot_curve.h>
#include <qwt_plot_histogram.h>
#include <qwt_plot_multi_barchart.h>
#include <qwt_scale_div.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <ostream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// A spin box by its object name, with the range the tests expect of it.
struct Field
{
    const char *objectName;
    int minimum;
    int maximum;
};

void PrintTo(const Field &f, std::ostream *os)
{
    *os << f.objectName;
}

// The ranges are written out here and compared with those of the real boxes, so a change of a
// range in the form has to be repeated in this table.
const Field kFields[] = {
    {"spinBox_peopleCount", 0, 25000000},
    {"spinBox_square", 1, 30000000},
    {"spinBox_hospitalCapacity", 0, 1000000},
    {"spinBox_panicLimit", 0, 100},
    {"spinBox_panicGrow", 0, 100},
    {"spinBox_illIncoming", 0, 100},
    {"spinBox_contPass", 0, 100},
    {"spinBox_contAct", 0, 100},
    {"spinBox_lethalityCured", 0, 100},
    {"spinBox_lethalityUncured", 0, 100},
    {"spinBox_cureHospProbability", 0, 100},
    {"spinBox_cureNonHospProbability", 0, 100},
    {"spinBox_detection", 0, 100},
    {"daysSpinBox", 1, 500},
};

// What the user does to a field, and the value it must end at (or only "within range").
enum class Abuse {
    TypeFarAboveMaximum,
    TypeNegative,
    TypeLetters,
    PasteFarAboveMaximum,
    PasteLetters,
    PasteNegative,
    PasteDigitsWithText,
    WheelPastMaximum,
    WheelPastMinimum,
    ArrowsPastMaximum,
    ArrowsPastMinimum,
    PageKeysPastMaximum,
    PageKeysPastMinimum,
    EraseAndLeave,
};

// Supplies the second half of the test names. A new kind of abuse needs a case here, an entry in
// kAbuses and a branch in abuse(); the "?" at the end is no valid part of a test name.
const char *abuseName(Abuse a)
{
    switch (a) {
    case Abuse::TypeFarAboveMaximum: return "TypeFarAboveMaximum";
    case Abuse::TypeNegative: return "TypeNegative";
    case Abuse::TypeLetters: return "TypeLetters";
    case Abuse::PasteFarAboveMaximum: return "PasteFarAboveMaximum";
    case Abuse::PasteLetters: return "PasteLetters";
    case Abuse::PasteNegative: return "PasteNegative";
    case Abuse::PasteDigitsWithText: return "PasteDigitsWithText";
    case Abuse::WheelPastMaximum: return "WheelPastMaximum";
    case Abuse::WheelPastMinimum: return "WheelPastMinimum";
    case Abuse::ArrowsPastMaximum: return "ArrowsPastMaximum";
    case Abuse::ArrowsPastMinimum: return "ArrowsPastMinimum";
    case Abuse::PageKeysPastMaximum: return "PageKeysPastMaximum";
    case Abuse::PageKeysPastMinimum: return "PageKeysPastMinimum";
    case Abuse::EraseAndLeave: return "EraseAndLeave";
    }
    return "?";
}

void PrintTo(Abuse a, std::ostream *os)
{
    *os << abuseName(a);
}

const Abuse kAbuses[] = {
    Abuse::TypeFarAboveMaximum, Abuse::TypeNegative,       Abuse::TypeLetters,
    Abuse::PasteFarAboveMaximum, Abuse::PasteLetters,      Abuse::PasteNegative,
    Abuse::PasteDigitsWithText, Abuse::WheelPastMaximum,   Abuse::WheelPastMinimum,
    Abuse::ArrowsPastMaximum,   Abuse::ArrowsPastMinimum,  Abuse::PageKeysPastMaximum,
    Abuse::PageKeysPastMinimum, Abuse::EraseAndLeave,
};

// Selecting everything first makes the text replace the old value instead of joining it, and
// Return commits the edit.
void typeInto(QSpinBox *box, const QString &text)
{
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Return);
}

// Goes through the clipboard and the platform's own paste shortcut, so the field gets the text in
// one piece and not key by key. The clipboard's former content is replaced.
void pasteInto(QSpinBox *box, const QString &text)
{
    QApplication::clipboard()->setText(text);
    box->setFocus();
    box->selectAll();
    QTest::keySequence(box, QKeySequence::Paste);
    QTest::keyClick(box, Qt::Key_Return);
}

// Sends one event per notch: 120 is Qt's angle delta for one step of a common wheel, and its sign
// gives the direction. So -10 sends ten events of -120, and 0 sends none.
void wheel(QSpinBox *box, int notches)
{
    const QPoint at = box->rect().center();
    for (int i = 0; i < std::abs(notches); ++i) {
        QWheelEvent event(at, box->mapToGlobal(at), QPoint(), QPoint(0, notches > 0 ? 120 : -120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(box, &event);
    }
}

void press(QSpinBox *box, Qt::Key key, int times)
{
    box->setFocus();
    for (int i = 0; i < times; ++i)
        QTest::keyClick(box, key);
}

// Applies the abuse and returns the value it must end at, or INT_MIN for "any in range".
int abuse(QSpinBox *box, Abuse a, QWidget *elsewhere)
{
    // The bounds come from the box itself, so the same function serves the day fields of the
    // measure rows, which have no entry in kFields.
    const int min = box->minimum();
    const int max = box->maximum();
    // Ten zeros are appended to the maximum, so 500 becomes 5000000000000. That is past the range
    // of int too, not just past the field's.
    const QString huge = QString::number(max) + QStringLiteral("0000000000");
    // Close enough to the bound that a few steps of any size pass it.
    const int nearMax = std::max(min, max - 2 * box->singleStep() - 1);
    // Both starting points lie two steps and one unit from their bound, so the ten steps sent
    // later must cross it. With a range of 0 to 100 and a step of 1 they are 97 and 3. The outer
    // min and max keep them inside a range narrower than that.
    const int nearMin = std::min(max, min + 2 * box->singleStep() + 1);
    switch (a) {
    case Abuse::TypeFarAboveMaximum:
        typeInto(box, huge);
        // Depending on how the surplus digits are refused, different values are acceptable, so
        // just the range is checked. INT_MIN lies outside all the ranges tested and cannot be
        // mistaken for an expected value.
        return INT_MIN;
    case Abuse::TypeNegative:
        typeInto(box, QStringLiteral("-7"));
        return INT_MIN;
    case Abuse::TypeLetters: {
        // Read before the typing: letters are no input for a number, so the field must come back
        // to this value even though its whole text was selected.
        const int before = box->value();
        typeInto(box, QStringLiteral("abc"));
        return before;
    }
    case Abuse::PasteFarAboveMaximum:
        pasteInto(box, huge);
        return INT_MIN;
    case Abuse::PasteLetters: {
        const int before = box->value();
        pasteInto(box, QStringLiteral("сто"));
        return before;
    }
    case Abuse::PasteNegative:
        pasteInto(box, QStringLiteral("-1000"));
        return INT_MIN;
    case Abuse::PasteDigitsWithText:
        pasteInto(box, QStringLiteral("12 чел."));
        return INT_MIN;
    case Abuse::WheelPastMaximum:
        // The start is set directly, so the outcome does not depend on what an earlier test left
        // in the field.
        box->setValue(nearMax);
        wheel(box, 10);
        // Stepping has one right end, the bound itself. A field that wrapped round to its minimum
        // would still be within range, and this exact value is what catches it.
        return max;
    case Abuse::WheelPastMinimum:
        box->setValue(nearMin);
        wheel(box, -10);
        return min;
    case Abuse::ArrowsPastMaximum:
        box->setValue(nearMax);
        press(box, Qt::Key_Up, 10);
        return max;
    case Abuse::ArrowsPastMinimum:
        box->setValue(nearMin);
        press(box, Qt::Key_Down, 10);
        return min;
    case Abuse::PageKeysPastMaximum:
        box->setValue(nearMax);
        // A page key moves ten steps at once, so the first press already crosses the bound and the
        // other nine must leave the value there.
        press(box, Qt::Key_PageUp, 10);
        return max;
    case Abuse::PageKeysPastMinimum:
        box->setValue(nearMin);
        press(box, Qt::Key_PageDown, 10);
        return min;
    case Abuse::EraseAndLeave: {
        const int before = box->value();
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Backspace);
        // No Return here: the empty text is ended by the loss of focus alone, and the field must
        // then restore its last value.
        elsewhere->setFocus();
        return before;
    }
    }
    return INT_MIN;
}

// Crosses 14 fields with 14 abuses, 196 cases, plus 14 more for the number of runs. The cases of
// one instantiation share a window to save building it each time. A field therefore starts with
// what the case before left in it, which is why abuse() reads or sets the starting value itself.
class FormBounds : public ::testing::TestWithParam<std::tuple<Field, Abuse>>
{
protected:
    static void SetUpTestSuite()
    {
        window = new MainWindow;
        window->show();
        // The outcome is stored and asserted in SetUp(), so that each test reports a window that
        // never appeared instead of going on without it.
        exposed = QTest::qWaitForWindowExposed(window);
    }
    static void TearDownTestSuite()
    {
        delete window;
        // Each instantiation is a suite of its own that creates and deletes the window again, so
        // no pointer to the old one may stay behind.
        window = nullptr;
    }

    void SetUp() override { ASSERT_TRUE(exposed); }

    static MainWindow *window;
    static bool exposed;
};

MainWindow *FormBounds::window = nullptr;
bool FormBounds::exposed = false;

TEST_P(FormBounds, FieldStaysWithinItsRangeAndShowsItsValue)
{
    const Field &field = std::get<0>(GetParam());
    const Abuse a = std::get<1>(GetParam());
    auto *box = window->findChild<QSpinBox *>(QString::fromLatin1(field.objectName));
    ASSERT_NE(box, nullptr);
    // The range is checked before the abuse, since abuse() works out its values from the box: a
    // wrong range in the form would otherwise pass unnoticed.
    ASSERT_EQ(box->minimum(), field.minimum);
    ASSERT_EQ(box->maximum(), field.maximum);

    const int expected = abuse(box, a, window->form()->pushButton);
    // Leaving the field finishes any edit in progress.
    window->form()->pushButton->setFocus();

    EXPECT_GE(box->value(), field.minimum);
    EXPECT_LE(box->value(), field.maximum);
    // The text must be the bare digits of the value, so neither an unfinished edit nor a suffix or
    // digit grouping may remain in the field.
    EXPECT_EQ(box->text(), QString::number(box->value())) << "the field shows another value";
    if (expected != INT_MIN) {
        EXPECT_EQ(box->value(), expected);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryFieldEveryAbuse, FormBounds,
                         ::testing::Combine(::testing::ValuesIn(kFields),
                                            ::testing::ValuesIn(kAbuses)),
                         [](const ::testing::TestParamInfo<std::tuple<Field, Abuse>> &info) {
                             return std::string(std::get<0>(info.param).objectName) + "_" +
                                    abuseName(std::get<1>(info.param));
                         });

// The number of runs takes the same abuse; the runs below stay single runs.
INSTANTIATE_TEST_SUITE_P(RunsFieldEveryAbuse, FormBounds,
                         ::testing::Combine(::testing::Values(Field{"spinBox_runs", 1, 1000}),
                                            ::testing::ValuesIn(kAbuses)),
                         [](const ::testing::TestParamInfo<std::tuple<Field, Abuse>> &info) {
                             return std::string(std::get<0>(info.param).objectName) + "_" +
                                    abuseName(std::get<1>(info.param));
                         });

// The start-day fields of the measure rows take the same abuse.
class RowBounds : public ::testing::TestWithParam<Abuse>
{
};

TEST_P(RowBounds, StartDayStaysWithinOneTo500AndTheRowKeepsWhatItShows)
{
    // A new window for each abuse, as the rows are changed together here.
    MainWindow window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The slot is called directly; what matters is that the day fields are visible, as a hidden
    // field could not take the focus and the keys.
    window.on_pushButton_hardMeasures_pressed(); // every row on, its day field visible
    for (CounterMeasure *row : window.measureRows()) {
        auto *box = row->findChild<QSpinBox *>(QStringLiteral("spinBox"));
        ASSERT_NE(box, nullptr);
        const int expected = abuse(box, GetParam(), window.form()->pushButton);
        window.form()->pushButton->setFocus();
        EXPECT_GE(box->value(), 1);
        EXPECT_LE(box->value(), 500);
        // Compares the value the row hands on with the one on display, which could differ if the
        // row kept a copy of its own.
        EXPECT_EQ(row->startDay(), box->value()) << "the run would read another day";
        if (expected != INT_MIN) {
            EXPECT_EQ(box->value(), expected);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryAbuse, RowBounds, ::testing::ValuesIn(kAbuses),
                         [](const ::testing::TestParamInfo<Abuse> &info) {
                             return std::string(abuseName(info.param));
                         });

// After pushing every field past a bound, the run sees exactly the bound: the total plot
// spans the population and the curves the days.
class RunAfterAbuse : public ::testing::TestWithParam<bool>
{
};

TEST_P(RunAfterAbuse, RunReceivesTheClampedValues)
{
    // True pushes the fields up past their maxima, false down past their minima.
    const bool upward = GetParam();
    MainWindow window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    for (const Field &field : kFields) {
        auto *box = window.findChild<QSpinBox *>(QString::fromLatin1(field.objectName));
        ASSERT_NE(box, nullptr);
        // Three abuses in a fixed order: an entry far outside the range, the wheel, which brings
        // the field exactly to its bound, and letters, which must leave it there. The days end at
        // 500 going up and at 1 going down.
        abuse(box, upward ? Abuse::TypeFarAboveMaximum : Abuse::PasteNegative,
              window.form()->pushButton);
        abuse(box, upward ? Abuse::WheelPastMaximum : Abuse::WheelPastMinimum,
              window.form()->pushButton);
        abuse(box, upward ? Abuse::PasteLetters : Abuse::TypeLetters, window.form()->pushButton);
    }
    // The run starts on the press, and the release keeps the button from staying down. The plots
    // are read straight afterwards because a single run is complete when the press returns.
    QTest::mousePress(window.form()->pushButton, Qt::LeftButton);
    QTest::mouseRelease(window.form()->pushButton, Qt::LeftButton);

    const GraphsDialogForm &plots = *window.results()->form();
    const int people = upward ? 25000000 : 0;
    const int days = upward ? 500 : 1;
    EXPECT_EQ(window.form()->spinBox_peopleCount->value(), people);
    const auto curves = plots.totalPlot->itemList(QwtPlotItem::Rtti_PlotCurve);
    ASSERT_FALSE(curves.isEmpty());
    // The axis spans the population, or what the curves reach above it; never 0..0.
    double plotted = 0;
    for (const QwtPlotItem *item : curves) {
        const auto *curve = static_cast<const QwtPlotCurve *>(item);
        for (std::size_t i = 0; i < curve->dataSize(); ++i)
            plotted = std::max(plotted, curve->sample(int(i)).y());
    }
    // An empty city with nothing plotted would give a top of 0, and the axis is then expected to
    // end at 1. With 25000000 people the top is the population, or the highest sample if arrivals
    // push a curve above it.
    const double axisTop = std::max<double>(people, plotted);
    EXPECT_EQ(plots.totalPlot->axisScaleDiv(QwtPlot::yLeft).upperBound(),
              axisTop > 0 ? axisTop : 1.0);
    // The curve of the infected is expected to be the first one attached to the plot.
    const auto *infected = static_cast<QwtPlotCurve *>(curves.first());
    // Days are simulated in pairs with two samples each, and an odd number is rounded up by the
    // integer division: 500 days give 2 × 250 = 500 samples, and 1 day gives 2 × 1 = 2.
    EXPECT_EQ(infected->dataSize(), std::size_t(2 * ((days + 1) / 2)));
    for (std::size_t i = 0; i < infected->dataSize(); ++i) {
        const double y = infected->sample(int(i)).y();
        // The population may be exceeded by arrivals alone: up to 100 at a time, twice a day,
        // which over 500 days allows 100000 more.
        ASSERT_TRUE(y >= 0 && y <= people + 100.0 * 2 * days) << "sample " << i << ": " << y;
    }
}

INSTANTIATE_TEST_SUITE_P(BothBounds, RunAfterAbuse, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool> &info) {
                             return std::string(info.param ? "PastEveryMaximum"
                                                           : "PastEveryMinimum");
                         });

// The form at its extremes, run and painted through the window: every plotted value comes
// out finite and within the city, and every plot paints.
struct FormState
{
    const char *name;
    // Fields not named here keep the value a new window gives them.
    std::vector<std::pair<const char *, int>> values; // object name, value
    bool exact;
    bool hardMeasures;
};

void PrintTo(const FormState &s, std::ostream *os)
{
    *os << s.name;
}

// Turns the table of fields into form values, so a field added to kFields is taken into both
// extreme forms as well.
std::vector<std::pair<const char *, int>> everyBound(bool maximum)
{
    std::vector<std::pair<const char *, int>> values;
    for (const Field &f : kFields)
        values.emplace_back(f.objectName, maximum ? f.maximum : f.minimum);
    return values;
}

// The last two values are `exact` and `hardMeasures`. Both dense cities put 25000000 people on an
// area of 1, the highest density the form allows.
const FormState kExtremeForms[] = {
    {"EveryMinimum", everyBound(false), false, false},
    {"EveryMaximumHardMeasures", everyBound(true), false, true},
    {"DenseCity500Days", {{"spinBox_peopleCount", 25000000}, {"spinBox_square", 1},
                          {"daysSpinBox", 500}}, false, false},
    {"DenseCityNoBedsExact", {{"spinBox_peopleCount", 25000000}, {"spinBox_square", 1},
                              {"spinBox_hospitalCapacity", 0}, {"daysSpinBox", 100}}, true, false},
};

class ExtremeForm : public ::testing::TestWithParam<FormState>
{
};

TEST_P(ExtremeForm, RunPaintsFiniteValuesWithinTheCity)
{
    const FormState &state = GetParam();
    MainWindow window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    for (const auto &[name, value] : state.values) {
        auto *box = window.findChild<QSpinBox *>(QString::fromLatin1(name));
        ASSERT_NE(box, nullptr) << name;
        // setValue() clamps silently, so a value outside the field's range would test its bound
        // instead.
        box->setValue(value);
    }
    window.form()->checkBox_moreMath->setChecked(state.exact);
    if (state.hardMeasures)
        window.on_pushButton_hardMeasures_pressed();

    QTest::mousePress(window.form()->pushButton, Qt::LeftButton);
    QTest::mouseRelease(window.form()->pushButton, Qt::LeftButton);
    ASSERT_TRUE(window.results()->isVisible());

    const GraphsDialogForm &f = *window.results()->form();
    // Read back from the form and not from the state, because a state may leave fields unnamed.
    // Being a double, it also keeps the bounds below in floating point.
    const double days = window.form()->daysSpinBox->value();
    // The population plus every arrival the run could have let in.
    const double city = window.form()->spinBox_peopleCount->value() +
                        window.form()->spinBox_illIncoming->value() * 2.0 * (days + 1);
    // Activity and panic stay within 0..1; infectiousness within twice the density.
    const double situationBound =
        std::max(1.0, 2.0 * city / window.form()->spinBox_square->value());

    // For the form with all maxima, the city bound is 25000000 + 100 × 2 × 501 = 25100200, and the
    // situation bound is 2 × 25100200 / 30000000, about 1.67. With all minima the city bound is 0
    // and the situation bound stays at 1.
    for (QwtPlot *plot : {f.totalPlot, f.hospitalPlot, f.sitPlot}) {
        for (QwtPlotItem *item : plot->itemList(QwtPlotItem::Rtti_PlotCurve)) {
            const auto *curve = static_cast<QwtPlotCurve *>(item);
            const std::string title = curve->title().text().toStdString();
            const double bound = plot == f.sitPlot ? situationBound : city;
            // An empty curve would pass the loop below without a single check.
            ASSERT_GT(curve->dataSize(), 0u) << title;
            for (std::size_t i = 0; i < curve->dataSize(); ++i) {
                const QPointF p = curve->sample(int(i));
                // One day past the end is allowed because an odd number of days is rounded up to a
                // full pair.
                ASSERT_TRUE(std::isfinite(p.x()) && p.x() > 0 && p.x() <= days + 1) << title << i;
                ASSERT_TRUE(std::isfinite(p.y()) && p.y() >= 0 && p.y() <= bound)
                    << title << " sample " << i << ": " << p.y() << " (bound " << bound << ")";
            }
        }
    }
    for (QwtPlotItem *item : f.diePlot->itemList(QwtPlotItem::Rtti_PlotHistogram)) {
        const auto *histogram = static_cast<QwtPlotHistogram *>(item);
        for (std::size_t i = 0; i < histogram->dataSize(); ++i) {
            const double v = histogram->sample(int(i)).value;
            // Recoveries repeat: one person may recover in each of the iteration's two steps.
            ASSERT_TRUE(std::isfinite(v) && v >= 0 && v <= 2 * city) << i << ": " << v;
        }
    }
    for (QwtPlotItem *item : f.illPlot->itemList(QwtPlotItem::Rtti_PlotMultiBarChart)) {
        const auto *chart = static_cast<QwtPlotMultiBarChart *>(item);
        for (std::size_t i = 0; i < chart->dataSize(); ++i) {
            double stacked = 0;
            // Each part must be finite and not negative on its own, since a negative stage could
            // otherwise hide an excess in another one within the sum.
            for (const double v : chart->sample(int(i)).set) {
                ASSERT_TRUE(std::isfinite(v) && v >= 0) << i << ": " << v;
                stacked += v;
            }
            // The stages of one column are groups of different people, so together they cannot
            // exceed the city.
            ASSERT_LE(stacked, city) << "stage column " << i;
        }
    }
    // grab() renders the plot into a pixmap, which makes the painting code run on these extreme
    // values, even for a plot that is not on screen.
    for (QwtPlot *plot : {f.totalPlot, f.illPlot, f.diePlot, f.hospitalPlot, f.sitPlot})
        EXPECT_FALSE(plot->grab().isNull()) << plot->objectName().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Bounds, ExtremeForm, ::testing::ValuesIn(kExtremeForms),
                         [](const ::testing::TestParamInfo<FormState> &info) {
                             return std::string(info.param.name);
                         });

} // namespace
