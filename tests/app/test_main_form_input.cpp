// What the user does with the main window: typing, stepping, Tab, and pressing the buttons.
#include "application_style.h"
#include "graphs_dialog.h"
#include "main_window.h"
#include "main_window_form.h"

#include <QApplication>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QStyleFactory>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Drives a MainWindow that is on the screen with synthetic keys and mouse events, then checks the
// values its spin boxes end up with and the moment a run starts. The fixture builds a fresh window
// for each test and waits until it is exposed, so no test inherits another's input. Tables of
// pointers to MainWindowForm members feed the parameterised tests, letting one body serve many
// boxes. The style test stands apart: it needs no window and works on the application-wide style.
class ShownWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    std::unique_ptr<MainWindow> window = std::make_unique<MainWindow>();
    // Members initialise in declaration order, so window must stay above this reference, which is
    // bound through it.
    const MainWindowForm &form = *window->form();
};

// ---------------------------------------------------------------------------
// Typing cannot leave a spin box outside its range.

struct TypedCase
{
    const char *objectName;
    // A pointer to member, because the table exists before any window does; form.*c.spinBox
    // resolves it against the window of the running test.
    QSpinBox *MainWindowForm::*spinBox;
    int maximum;
};

// GoogleTest finds this by argument-dependent lookup and prints the name in failures instead of
// the raw bytes of the struct.
void PrintTo(const TypedCase &c, std::ostream *os)
{
    *os << c.objectName;
}

using F = MainWindowForm;

const TypedCase kTyped[] = {
    {"spinBox_peopleCount", &F::spinBox_peopleCount, 25000000},
    {"spinBox_square", &F::spinBox_square, 30000000},
    {"spinBox_hospitalCapacity", &F::spinBox_hospitalCapacity, 1000000},
    {"spinBox_panicLimit", &F::spinBox_panicLimit, 100},
    {"spinBox_panicGrow", &F::spinBox_panicGrow, 100},
    {"spinBox_illIncoming", &F::spinBox_illIncoming, 100},
    {"spinBox_contPass", &F::spinBox_contPass, 100},
    {"spinBox_contAct", &F::spinBox_contAct, 100},
    {"spinBox_lethalityCured", &F::spinBox_lethalityCured, 100},
    {"spinBox_lethalityUncured", &F::spinBox_lethalityUncured, 100},
    {"spinBox_cureHospProbability", &F::spinBox_cureHospProbability, 100},
    {"spinBox_cureNonHospProbability", &F::spinBox_cureNonHospProbability, 100},
    {"spinBox_detection", &F::spinBox_detection, 100},
    {"daysSpinBox", &F::daysSpinBox, 500},
    {"spinBox_runs", &F::spinBox_runs, 1000},
};

// WithParamInterface rather than TestWithParam: ShownWindowTest already brings in ::testing::Test,
// and TestWithParam would add a second copy of that base.
class TypedValueTest : public ShownWindowTest, public ::testing::WithParamInterface<TypedCase>
{
};

TEST_P(TypedValueTest, DigitThatWouldPassTheMaximumIsRefused)
{
    const TypedCase &c = GetParam();
    QSpinBox *box = form.*c.spinBox;
    box->setFocus();
    // With the old value selected, the first digit replaces it. For a maximum of 100 the keys are
    // 1, 0, 0, 9: the box passes through 1, 10 and 100, then refuses 1009.
    box->selectAll();
    // The maximum itself is accepted; one more digit would exceed it.
    const std::string typed = std::to_string(c.maximum) + "9";
    QTest::keyClicks(box, QString::fromStdString(typed));
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(box->value(), c.maximum) << "typed " << typed;
    // The text is checked too, since a refused digit left on display would not show in value().
    EXPECT_EQ(box->text(), QString::number(c.maximum)) << "typed " << typed;
}

INSTANTIATE_TEST_SUITE_P(EveryInput, TypedValueTest, ::testing::ValuesIn(kTyped),
                         [](const ::testing::TestParamInfo<TypedCase> &info) {
                             return std::string(info.param.objectName);
                         });

TEST_F(ShownWindowTest, AreaRefusesZeroWhileCountsAcceptIt)
{
    for (QSpinBox *box : {form.spinBox_square, form.spinBox_peopleCount}) {
        box->selectAll();
        QTest::keyClicks(box, QStringLiteral("0"));
        QTest::keyClick(box, Qt::Key_Return);
    }
    // Return finds 0 below the minimum, so the box falls back to the value it held before the
    // typing.
    EXPECT_EQ(form.spinBox_square->value(), 80000) << "0 is below the area's minimum of 1";
    EXPECT_EQ(form.spinBox_peopleCount->value(), 0);
}

// ---------------------------------------------------------------------------
// Arrow keys step by the step and stop at the bounds.

struct StepCase
{
    const char *label;
    QSpinBox *MainWindowForm::*spinBox;
    int start;
    Qt::Key key;
    int expected;
};

void PrintTo(const StepCase &c, std::ostream *os)
{
    *os << c.label;
}

// Days move by 20 and are cut at the bounds: 20 - 20 = 0 becomes 1, and 481 + 20 = 501 becomes
// 500. Hospital capacity moves by 200, so 100 - 200 ends at 0.
const StepCase kSteps[] = {
    {"DaysDownFrom20To1", &F::daysSpinBox, 20, Qt::Key_Down, 1},
    {"DaysUpFrom1To21", &F::daysSpinBox, 1, Qt::Key_Up, 21},
    {"DaysUpFrom481To500", &F::daysSpinBox, 481, Qt::Key_Up, 500},
    {"DaysUpFromDefaultTo120", &F::daysSpinBox, 100, Qt::Key_Up, 120},
    {"DaysStayAt500", &F::daysSpinBox, 500, Qt::Key_Up, 500},
    {"HospitalCapacityUpBy200", &F::spinBox_hospitalCapacity, 2000, Qt::Key_Up, 2200},
    {"HospitalCapacityDownTo0", &F::spinBox_hospitalCapacity, 100, Qt::Key_Down, 0},
    {"PopulationUpBy1", &F::spinBox_peopleCount, 100000, Qt::Key_Up, 100001},
    {"PercentStaysAt100", &F::spinBox_contAct, 100, Qt::Key_Up, 100},
    {"AreaStaysAt1", &F::spinBox_square, 1, Qt::Key_Down, 1},
};

class StepTest : public ShownWindowTest, public ::testing::WithParamInterface<StepCase>
{
};

TEST_P(StepTest, ArrowKeyMovesByTheStepWithinTheRange)
{
    const StepCase &c = GetParam();
    QSpinBox *box = form.*c.spinBox;
    box->setValue(c.start);
    // setValue() silently clamps, so a row whose start lies outside the range stops here instead
    // of testing a different step.
    ASSERT_EQ(box->value(), c.start);
    QTest::keyClick(box, c.key);
    EXPECT_EQ(box->value(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Arrows, StepTest, ::testing::ValuesIn(kSteps),
                         [](const ::testing::TestParamInfo<StepCase> &info) {
                             return std::string(info.param.label);
                         });

// ---------------------------------------------------------------------------
// The style.

TEST(ApplicationStyle, IsFusionWhateverTheStyleBefore)
{
    QStyle *other = QStyleFactory::create(QStringLiteral("windows"));
    ASSERT_NE(other, nullptr) << "the Windows style ships with Qt on every platform";
    // QApplication takes ownership of the style, so the test must not delete it.
    QApplication::setStyle(other);
    // Proves the starting style is not Fusion already; otherwise the last check could pass without
    // installApplicationStyle() doing anything.
    ASSERT_EQ(QApplication::style()->objectName().toLower(), QStringLiteral("windows"));

    installApplicationStyle();
    EXPECT_EQ(QApplication::style()->objectName().toLower(), QStringLiteral("fusion"));
}

// ---------------------------------------------------------------------------
// The buttons act as soon as the mouse goes down.

TEST_F(ShownWindowTest, PressingSimulateRunsWithTheResultsShownBeforeRelease)
{
    ASSERT_NE(window->results(), nullptr);
    ASSERT_FALSE(window->results()->isVisible());
    form.daysSpinBox->setValue(1); // one pass of the day loop is enough here
    bool resultsShownInRun = false;
    int runs = 0;
    // The lambda refers to locals of this test, so nothing may press the button after the body
    // returns.
    window->setSimulationRunner([&](const SimulationInputs &in) {
        ++runs;
        resultsShownInRun = window->results()->isVisible();
        return runSimulation(in);
    });
    // Press and release are sent separately so that the count can be read between them; a
    // mouseClick() could not tell which of the two started the run.
    QTest::mousePress(form.pushButton, Qt::LeftButton);
    EXPECT_EQ(runs, 1) << "the run belongs to the press, not to the release";
    EXPECT_TRUE(resultsShownInRun);
    EXPECT_TRUE(window->results()->isVisible());
    QTest::mouseRelease(form.pushButton, Qt::LeftButton);
    EXPECT_EQ(runs, 1);
}

} // namespace
