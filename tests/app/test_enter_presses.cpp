// Return and Enter on a focused push button press it, in both windows, as Space does; in a
// spin box they commit what was typed and press nothing.
#include "counter_measure.h"
#include "counter_measure_form.h"
#include "graphs_dialog.h"
#include "main_window.h"
#include "main_window_form.h"
#include "simulation.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

namespace {

struct EnterKey
{
    const char *name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

// Enter is the keypad's key.
const EnterKey kEnterKeys[] = {
    {"Return", Qt::Key_Return, Qt::NoModifier},
    {"Enter", Qt::Key_Enter, Qt::KeypadModifier},
};

// Shows an active window whose simulation runner is replaced by one that counts its calls, so a
// test can tell whether a key started a run as well as whether a button was pressed.
class EnterWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The replacement still makes a real run, cut to 2 days so that each press ends quickly
        // whatever the form says.
        window->setSimulationRunner([this](const SimulationInputs &in) {
            ++runs;
            SimulationInputs shorter = in;
            shorter.days = 2;
            return runSimulation(shorter);
        });
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        // Keyboard focus belongs to the active window, so without activation the focus checks
        // below would fail.
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    // The keyboard on `widget`, on its tab.
    void focus(QWidget *widget)
    {
        // Climbs from the widget through its parents and opens the tab whose page is among them.
        // indexOf() gives -1 for the others, and a widget outside the tabs leaves the current tab
        // alone.
        for (QWidget *page = widget; page; page = page->parentWidget())
            if (form.tabWidget->indexOf(page) >= 0)
                form.tabWidget->setCurrentWidget(page);
        // Lets the newly opened page settle first, since a widget that is still hidden cannot take
        // the focus at once.
        QCoreApplication::processEvents();
        widget->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), widget);
    }

    std::unique_ptr<MainWindow> window = std::make_unique<MainWindow>();
    // Must stay declared after `window`: members are initialised in order of declaration, and this
    // reference is taken through the window.
    const MainWindowForm &form = *window->form();
    int runs = 0;
};

// The button is kept as a pointer to member because the cases are built before any window exists;
// the test applies it to its own form.
struct ButtonCase
{
    const char *name;
    QPushButton *MainWindowForm::*button;
    EnterKey key;
};

void PrintTo(const ButtonCase &c, std::ostream *os) { *os << c.name << ", " << c.key.name; }

using F = MainWindowForm;

// Pairs each button with both keys: 5 buttons × 2 keys make 10 cases.
std::vector<ButtonCase> buttonCases()
{
    const std::pair<const char *, QPushButton *F::*> buttons[] = {
        {"Simulate", &F::pushButton},
        {"NoMeasures", &F::pushButton_noMeasures},
        {"LateMeasures", &F::pushButton_lateMeasures},
        {"OptimalMeasures", &F::pushButton_middleMeasures},
        {"HardMeasures", &F::pushButton_hardMeasures},
    };
    std::vector<ButtonCase> cases;
    for (const auto &[name, button] : buttons)
        for (const EnterKey &key : kEnterKeys)
            cases.push_back({name, button, key});
    return cases;
}

class EnterOnAButton : public EnterWindow, public ::testing::WithParamInterface<ButtonCase>
{
};

TEST_P(EnterOnAButton, PressesItOnce)
{
    QPushButton *button = form.*GetParam().button;
    // The presets act on what is on: start from a row of another set's.
    window->measureRows()[14]->setChecked(false);
    focus(button);
    // Set up after the focus has moved, so it counts what the key alone causes.
    QSignalSpy pressed(button, &QPushButton::pressed);
    QTest::keyClick(button, GetParam().key.key, GetParam().key.modifiers);
    QTest::qWait(250); // the button's own release
    EXPECT_EQ(pressed.count(), 1);
    // The presets change the measures and start no run; the simulate button starts exactly one.
    EXPECT_EQ(runs, button == form.pushButton ? 1 : 0);
    // Row 14 was switched off at the start, so finding it on shows that the preset's slot really
    // ran and not merely that the button emitted a signal.
    if (button == form.pushButton_lateMeasures) {
        EXPECT_TRUE(window->measureRows()[14]->enabled()) << "the preset was not applied";
    }
}

INSTANTIATE_TEST_SUITE_P(EveryButton, EnterOnAButton, ::testing::ValuesIn(buttonCases()),
                         [](const ::testing::TestParamInfo<ButtonCase> &info) {
                             // GoogleTest accepts letters, digits and underscores in these names,
                             // which is why the cases are named without spaces, as in
                             // "Simulate_Return".
                             return std::string(info.param.name) + "_" + info.param.key.name;
                         });

TEST_F(EnterWindow, AKeyHeldDownPressesOnce)
{
    focus(form.pushButton_hardMeasures);
    QSignalSpy pressed(form.pushButton_hardMeasures, &QPushButton::pressed);
    // One real press followed by three auto-repeats and no release, as a held key sends them. The
    // four events must add up to one press.
    for (bool repeat : {false, true, true, true}) {
        // Built by hand because QTest::keyClick sends a release after each press and does not mark
        // repeats.
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"),
                       repeat);
        QApplication::sendEvent(form.pushButton_hardMeasures, &down);
        QTest::qWait(150); // a key's repeat rate, past the button's own press
    }
    // Gives a press that comes late the time to be counted before the check.
    QTest::qWait(250);
    EXPECT_EQ(pressed.count(), 1);
}

struct SpinBoxCase
{
    const char *name;
    // A function, not a pointer to member as for the buttons, because one of the boxes belongs to
    // a measure row and has to be made usable first.
    QSpinBox *(*spinBox)(const MainWindow &);
    EnterKey key;
};

void PrintTo(const SpinBoxCase &c, std::ostream *os) { *os << c.name << ", " << c.key.name; }

std::vector<SpinBoxCase> spinBoxCases()
{
    using Box = QSpinBox *(*)(const MainWindow &);
    const std::pair<const char *, Box> boxes[] = {
        {"Population", [](const MainWindow &w) { return w.form()->spinBox_peopleCount; }},
        // Beside "Моделировать".
        {"Days", [](const MainWindow &w) { return w.form()->daysSpinBox; }},
        {"MeasureDay", [](const MainWindow &w) {
             // The row is switched on before its day field is handed out, so that the field can
             // take the focus.
             w.measureRows()[2]->setChecked(true);
             return w.measureRows()[2]->form()->spinBox;
         }},
    };
    std::vector<SpinBoxCase> cases;
    for (const auto &[name, box] : boxes)
        for (const EnterKey &key : kEnterKeys)
            cases.push_back({name, box, key});
    return cases;
}

class EnterInASpinBox : public EnterWindow, public ::testing::WithParamInterface<SpinBoxCase>
{
};

TEST_P(EnterInASpinBox, CommitsTheValueAndPressesNothing)
{
    QSpinBox *box = GetParam().spinBox(*window);
    focus(box);
    QSignalSpy simulate(form.pushButton, &QPushButton::pressed);
    box->selectAll();
    // 37 lies within the range of all three fields, so the value checked below is the typed one
    // and not a clamped one.
    QTest::keyClicks(box, QStringLiteral("37"));
    // Created after the typing, so the single commit it counts comes from the Enter key.
    QSignalSpy committed(box, &QSpinBox::editingFinished);
    QTest::keyClick(box, GetParam().key.key, GetParam().key.modifiers);
    // The checks for nothing pressed mean something only after the time a delayed press would
    // need.
    QTest::qWait(250);
    EXPECT_EQ(committed.count(), 1);
    EXPECT_EQ(box->value(), 37);
    EXPECT_EQ(simulate.count(), 0);
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(QApplication::focusWidget(), box);
}

INSTANTIATE_TEST_SUITE_P(SpinBoxes, EnterInASpinBox, ::testing::ValuesIn(spinBoxCases()),
                         [](const ::testing::TestParamInfo<SpinBoxCase> &info) {
                             return std::string(info.param.name) + "_" + info.param.key.name;
                         });

TEST_F(EnterWindow, AButtonOfTheResultsWindowIsPressedToo)
{
    // Any push button there, one added after the window was made included.
    QWidget *results = window->results();
    results->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(results));
    results->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(results));
    auto *button = new QPushButton(QStringLiteral("Кнопка"), results);
    // A child added to a window that is already visible stays hidden until shown, and a hidden
    // button could not take the focus.
    button->show();
    button->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), button);
    QSignalSpy pressed(button, &QPushButton::pressed);
    QTest::keyClick(button, Qt::Key_Return);
    QTest::qWait(250);
    EXPECT_EQ(pressed.count(), 1);
    EXPECT_EQ(runs, 0);
}

} // namespace
