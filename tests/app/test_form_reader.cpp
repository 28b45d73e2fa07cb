// What a press of "Моделировать" carries into the run: every input, the days, the mode and
// each row reach their own field. Every widget gets a value that no other widget holds and
// that differs from its default, so reading one wrong widget shows.

#include "counter_measure.h"
#include "form_reader.h"
#include "main_window.h"
#include "main_window_form.h"

#include <QCheckBox>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <ostream>
#include <string>

namespace {

// Fills a real MainWindow with distinct values and checks what readSimulationInputs hands back.
// The fixture sets the widgets from the table and the row helpers, then reads the form once into a
// shared copy. The parameterised tests each compare one field or one measure of that copy with
// what was put in. A test that changes a widget afterwards must read the form again, because the
// copy does not follow the widgets.
struct InputCase
{
    // Used both to find the widget and as the test's name, so it must be unique and hold only
    // letters, digits and underscores.
    const char *objectName;
    int value;
    int SimulationInputs::*field;
};

void PrintTo(const InputCase &c, std::ostream *os) { *os << c.objectName; }

const InputCase kInputs[] = {
    {"spinBox_peopleCount", 7654321, &SimulationInputs::peopleCount},
    {"spinBox_square", 2345678, &SimulationInputs::square},
    {"spinBox_hospitalCapacity", 34600, &SimulationInputs::hospitalCapacity},
    {"spinBox_panicLimit", 41, &SimulationInputs::panicLimit},
    {"spinBox_panicGrow", 42, &SimulationInputs::panicGrow},
    {"spinBox_illIncoming", 43, &SimulationInputs::illIncoming},
    {"spinBox_contPass", 44, &SimulationInputs::contPass},
    {"spinBox_contAct", 45, &SimulationInputs::contAct},
    {"spinBox_lethalityCured", 46, &SimulationInputs::lethalityCured},
    {"spinBox_lethalityUncured", 47, &SimulationInputs::lethalityUncured},
    {"spinBox_cureHospProbability", 48, &SimulationInputs::cureHospProbability},
    {"spinBox_cureNonHospProbability", 49, &SimulationInputs::cureNonHospProbability},
    {"spinBox_detection", 51, &SimulationInputs::detection},
    {"daysSpinBox", 77, &SimulationInputs::days},
};

// Row i: on for every other row, and a start day no other row has.
bool rowOn(int i) { return i % 3 != 1; }
// Gives 101 for row 0, 108 for row 1 and 115 for row 2, so two swapped rows cannot look alike.
int rowDay(int i) { return 101 + 7 * i; }

class FormReader : public ::testing::Test
{
protected:
    // A failed ASSERT here makes GoogleTest skip the test body, so no test runs on a half-filled
    // form.
    void SetUp() override
    {
        window = std::make_unique<MainWindow>();
        for (const InputCase &c : kInputs) {
            auto *box = window->findChild<QSpinBox *>(QString::fromLatin1(c.objectName));
            ASSERT_NE(box, nullptr) << c.objectName;
            box->setValue(c.value);
            // QSpinBox clamps a value outside its range without a word; comparing at once blames
            // the table entry and not the reader.
            ASSERT_EQ(box->value(), c.value) << c.objectName << " refused the test value";
        }
        window->form()->checkBox_moreMath->setChecked(true);
        const auto &rows = window->measureRows();
        ASSERT_EQ(rows.size(), kMeasureCount);
        for (int i = 0; i < kMeasureCount; ++i) {
            rows[i]->setChecked(rowOn(i));
            // The day is set on rows that are off as well, because the row tests expect it back
            // either way.
            rows[i]->setDay(rowDay(i));
        }
        inputs = readSimulationInputs(*window->form(), window->measureRows());
    }

    std::unique_ptr<MainWindow> window;
    SimulationInputs inputs;
};

TEST_F(FormReader, TestValuesAreAllDistinctAndNoneIsItsDefault)
{
    // A field the reader forgets would keep this value, so a test value equal to it would hide the
    // omission.
    const SimulationInputs defaults;
    for (const InputCase &a : kInputs) {
        EXPECT_NE(a.value, defaults.*a.field) << a.objectName;
        for (const InputCase &b : kInputs) {
            // Compares addresses, so an entry skips only itself and a duplicate elsewhere in the
            // table is still reported.
            if (&a == &b)
                continue;
            EXPECT_NE(a.value, b.value) << a.objectName << " and " << b.objectName;
        }
    }
}

class FormReaderInput : public FormReader, public ::testing::WithParamInterface<InputCase>
{
};

TEST_P(FormReaderInput, WidgetReachesItsOwnField)
{
    EXPECT_EQ(inputs.*GetParam().field, GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(EveryInput, FormReaderInput, ::testing::ValuesIn(kInputs),
                         [](const ::testing::TestParamInfo<InputCase> &info) {
                             return std::string(info.param.objectName);
                         });

// Both states are needed: a reader that always answered true would pass the first check alone.
TEST_F(FormReader, ExactModeCheckBoxSelectsTheExactMode)
{
    EXPECT_TRUE(inputs.exact);
    window->form()->checkBox_moreMath->setChecked(false);
    EXPECT_FALSE(readSimulationInputs(*window->form(), window->measureRows()).exact);
}

class FormReaderRow : public FormReader, public ::testing::WithParamInterface<int>
{
};

TEST_P(FormReaderRow, RowReachesItsOwnMeasure)
{
    const int id = GetParam();
    // The row's position in the window is also its index in measures, so the two orders must stay
    // the same.
    const MeasureSchedule &m = inputs.measures[static_cast<std::size_t>(id)];
    EXPECT_EQ(m.enabled, rowOn(id));
    EXPECT_EQ(m.startDay, rowDay(id));
}

// The upper bound is excluded, so the last row tested is kMeasureCount - 1 and a new measure gets
// its test without an edit here.
INSTANTIATE_TEST_SUITE_P(EveryMeasure, FormReaderRow, ::testing::Range(0, kMeasureCount),
                         [](const ::testing::TestParamInfo<int> &info) {
                             return "MeasureId" + std::to_string(info.param);
                         });

// A row the user switched off still hands over its start day, and is off.
TEST_F(FormReader, RowSwitchedOffKeepsItsDayAndIsOff)
{
    window->measureRows()[ArrivalQuarantine]->setChecked(false);
    const SimulationInputs after = readSimulationInputs(*window->form(), window->measureRows());
    EXPECT_FALSE(after.measures[ArrivalQuarantine].enabled);
    EXPECT_EQ(after.measures[ArrivalQuarantine].startDay, rowDay(ArrivalQuarantine));
}

} // namespace
