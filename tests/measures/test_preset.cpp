// The catalogue and the four presets, checked against the table of the measures tab.
#include "counter_measure.h"
#include "counter_measure_form.h"
#include "measure_catalogue.h"

#include <QCheckBox>
#include <QLabel>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace {

// Real days start at 1, so 0 and -1 are free to serve as marks in the table; a positive cell is
// the day itself.
constexpr int kOff = 0;   // off, day kept
constexpr int kKept = -1; // on, day kept

// One line of the expected table, written out here independently of the catalogue and of
// applyPreset, so that a slip in either shows up as a difference.
struct ExpectedMeasure
{
    // Used in test names and traces, so it must be plain letters; the caption is UTF-8 text.
    const char *identifier;
    const char *caption;
    std::array<int, kPresetCount> cells; // kOff, kKept or the day
};

// Columns: Меры отсутствуют, Поздние меры, Оптимальные меры, Жёсткие меры.
const std::array<ExpectedMeasure, kMeasureCount> kExpected{{
    {"ArrivalQuarantine", "Карантин для приезжающих", {kOff, 20, 5, 5}},
    {"TemperatureChecks", "Проверки температуры", {kOff, kOff, 7, 7}},
    {"BorderClosure", "Закрытие границы", {kOff, 30, kKept, kKept}},
    {"ConcertCancellation", "Отмена концертов", {kOff, kOff, 10, 8}},
    {"SchoolClosure", "Закрытие школ и ВУЗов", {kOff, 45, 25, 15}},
    {"VenueClosure", "Закрытие кафе-клубов-музеев", {kOff, kOff, 30, 17}},
    {"Disinfection", "Повсеместная дезинфекция", {kOff, kOff, 35, 22}},
    {"TransportStop", "Остановка транспорта", {kOff, kOff, kOff, 25}},
    {"FullQuarantine", "Полный всеобщий (домашний) карантин", {kOff, 55, kOff, 30}},
    {"IntensiveTreatment", "Интенсивное лечение больных", {kOff, 60, 18, 12}},
    {"EffectiveTreatment", "Открытие успешного лечения", {kOff, 85, 65, 65}},
    {"BedDoubling", "Удвоение койкомест в больницах", {kOff, 50, 20, 17}},
    {"SecondBedDoubling", "Ещё удвоение койкомест", {kOff, kOff, kOff, 30}},
    {"VirusTesting", "Вирусные тесты", {kOff, 80, 45, 45}},
    {"VaccineDevelopment", "Разработка вакцины", {kOff, 90, 90, 90}},
}};

constexpr std::array<Preset, kPresetCount> kPresets{Preset::NoMeasures, Preset::Late,
                                                    Preset::Optimal, Preset::Hard};
// Indexes by the enum's number, as cell does, so the names must stand in the order in which Preset
// counts from 0.
const char *presetName(Preset p)
{
    static constexpr std::array<const char *, kPresetCount> names{"NoMeasures", "Late", "Optimal",
                                                                  "Hard"};
    return names[static_cast<int>(p)];
}

} // namespace

// Readable parameter values in gtest's failure messages.
static void PrintTo(Preset p, std::ostream *os) { *os << presetName(p); }

namespace {

// The line is the measure's number and the column the preset's. For example, Late and
// SchoolClosure give 45.
int cell(Preset p, int measure) { return kExpected[measure].cells[static_cast<int>(p)]; }

// Everything a preset may change, as the user sees it.
struct RowState
{
    bool checked;
    bool enabled;
    // Not stored by the row but worked out from its widgets; see stateOf.
    bool dayShown;
    int startDay;
    int spinValue;

    // Compares all the fields, so a field added to RowState has to be added to both ties and to
    // the output operator.
    bool operator==(const RowState &o) const
    {
        return std::tie(checked, enabled, dayShown, startDay, spinValue) ==
               std::tie(o.checked, o.enabled, o.dayShown, o.startDay, o.spinValue);
    }
};

// gtest prints a RowState through this when two states differ.
std::ostream &operator<<(std::ostream &os, const RowState &s)
{
    return os << "{checked " << s.checked << ", enabled " << s.enabled << ", day shown "
              << s.dayShown << ", startDay " << s.startDay << ", spin " << s.spinValue << "}";
}

RowState stateOf(const CounterMeasure &row)
{
    const CounterMeasureForm *f = row.form();
    // One hidden day widget is enough to make this false. isHidden is used because these rows are
    // never put on screen, where isVisible would be false throughout.
    const bool shown = !f->line->isHidden() && !f->label->isHidden() && !f->spinBox->isHidden() &&
                       !f->label_2->isHidden();
    return {f->checkBox->isChecked(), row.enabled(), shown, row.startDay(), f->spinBox->value()};
}

// What a preset gives a row whose state was `before`.
RowState expectedAfter(Preset p, int measure, const RowState &before)
{
    // With BorderClosure at day 102 before: Late has 30 in its cell and gives on with day 30;
    // Optimal has kKept and gives on with 102; NoMeasures has kOff and gives off, still with 102.
    // Only a positive cell replaces the day.
    const int c = cell(p, measure);
    const bool on = c != kOff;
    const int day = c > 0 ? c : before.startDay;
    return {on, on, on, day, day};
}

// Fifteen standalone rows, as the main window holds them.
class PresetRows
{
public:
    // The rows have no parent widget, so the unique pointers own them. The list holds plain
    // pointers to the same rows, in measure order, which is the form applyPreset takes.
    PresetRows()
    {
        for (auto &owned : owners) {
            owned = std::make_unique<CounterMeasure>();
            rows.append(owned.get());
        }
    }

    // Days no preset uses, so a kept day is told apart from a set one.
    void scramble(bool checked)
    {
        // Gives days 100 to 114, while the largest day in the table is 90. Each row also gets a
        // day of its own, so a day that ended up in the wrong row is noticed.
        for (int i = 0; i < kMeasureCount; ++i) {
            rows[i]->setChecked(checked);
            rows[i]->setDay(100 + i);
        }
    }

    std::vector<RowState> states() const
    {
        std::vector<RowState> out;
        for (const CounterMeasure *row : rows)
            out.push_back(stateOf(*row));
        return out;
    }

    void apply(Preset p) { applyPreset(rows, p); }

    std::array<std::unique_ptr<CounterMeasure>, kMeasureCount> owners;
    // Borrowed from owners and valid only while this object lives; the index is the measure's
    // number.
    QList<CounterMeasure *> rows;
};

} // namespace

class CatalogueEntry : public ::testing::TestWithParam<int>
{
};

// Each entry's id must equal its index, since these tests use one number both for the catalogue
// and for the rows.
TEST_P(CatalogueEntry, HoldsItsIdAndCaptionInMeasureIdOrder)
{
    const int i = GetParam();
    EXPECT_EQ(kMeasureCatalogue[i].id, i);
    EXPECT_EQ(QString::fromUtf8(kMeasureCatalogue[i].caption), QString::fromUtf8(kExpected[i].caption));
}

INSTANTIATE_TEST_SUITE_P(AllMeasures, CatalogueEntry, ::testing::Range(0, kMeasureCount),
                         [](const auto &info) { return std::string(kExpected[info.param].identifier); });

// Every cell of the preset table, from a prior state of all rows on and of all rows off.
class PresetCellTest : public ::testing::TestWithParam<std::tuple<Preset, int, bool>>
{
};

// Four presets, fifteen measures and two prior states make 120 cases. Both prior states matter: a
// preset has to switch rows off as well as on, and a row already in the wanted state must still
// get its day.
TEST_P(PresetCellTest, PutsTheRowIntoTheStateOfItsCell)
{
    const auto [preset, measure, priorChecked] = GetParam();
    PresetRows set;
    set.scramble(priorChecked);
    // Read back from the row before the preset, because kOff and kKept cells expect this very day
    // afterwards.
    const RowState before = stateOf(*set.rows[measure]);

    set.apply(preset);

    EXPECT_EQ(stateOf(*set.rows[measure]), expectedAfter(preset, measure, before));
}

INSTANTIATE_TEST_SUITE_P(
    AllCells, PresetCellTest,
    ::testing::Combine(::testing::ValuesIn(kPresets), ::testing::Range(0, kMeasureCount),
                       ::testing::Bool()),
    [](const auto &info) {
        // Gives names such as Late_SchoolClosure_FromOn.
        return std::string(presetName(std::get<0>(info.param))) + "_" +
               kExpected[std::get<1>(info.param)].identifier +
               (std::get<2>(info.param) ? "_FromOn" : "_FromOff");
    });

namespace {

// The ways in which the row may have come by its day before the preset: from its construction,
// from another preset, or from the keyboard. The numbers index the names in historyName.
enum class BorderHistory { Fresh, AfterLate, TypedByUser };

const char *historyName(BorderHistory h)
{
    static constexpr std::array<const char *, 3> names{"Fresh", "AfterLate", "TypedByUser"};
    return names[static_cast<int>(h)];
}

void PrintTo(BorderHistory h, std::ostream *os) { *os << historyName(h); }

} // namespace

// BorderClosure under Optimal and Hard keeps whatever day the row had.

class BorderClosureDayKept : public ::testing::TestWithParam<std::tuple<Preset, BorderHistory>>
{
};

// The expected day is 1 for a new row, 30 after Late and 77 after typing. The preset has to switch
// the row on and leave that day alone in both the row and the spin box.
TEST_P(BorderClosureDayKept, IsCheckedWithTheDayItHadBefore)
{
    const auto [preset, history] = GetParam();
    PresetRows set;
    CounterMeasure *border = set.rows[BorderClosure];
    int expectedDay = 1;
    if (history == BorderHistory::AfterLate) {
        set.apply(Preset::Late);
        expectedDay = 30;
    } else if (history == BorderHistory::TypedByUser) {
        border->setChecked(true);
        QSpinBox *spin = border->form()->spinBox;
        // Typed and not set through setDay, so the day arrives through the spin box's own signal,
        // as it does from a user.
        QTest::keyClick(spin, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(spin, QStringLiteral("77"));
        expectedDay = 77;
    }
    // Makes sure the history produced its day, so a failure further down can be blamed on the
    // preset.
    ASSERT_EQ(border->startDay(), expectedDay);

    set.apply(preset);

    EXPECT_TRUE(border->enabled());
    EXPECT_EQ(border->startDay(), expectedDay);
    EXPECT_EQ(border->form()->spinBox->value(), expectedDay);
}

INSTANTIATE_TEST_SUITE_P(
    OptimalAndHard, BorderClosureDayKept,
    ::testing::Combine(::testing::Values(Preset::Optimal, Preset::Hard),
                       ::testing::Values(BorderHistory::Fresh, BorderHistory::AfterLate,
                                         BorderHistory::TypedByUser)),
    [](const auto &info) {
        return std::string(presetName(std::get<0>(info.param))) + "_" +
               historyName(std::get<1>(info.param));
    });

class PresetTest : public ::testing::TestWithParam<Preset>
{
};

// Each row starts on with day 100 + i. A row that the preset switches off must bring that day back
// when its box is ticked again. Hard switches nothing off, so for it the loop skips each row.
TEST_P(PresetTest, RowsItTurnsOffShowTheirOldDayWhenCheckedByHand)
{
    PresetRows set;
    set.scramble(true);
    set.apply(GetParam());

    for (int i = 0; i < kMeasureCount; ++i) {
        if (cell(GetParam(), i) != kOff)
            continue;
        SCOPED_TRACE(kExpected[i].identifier);
        CounterMeasure *row = set.rows[i];
        // The click below toggles the box, so on a row that was still on it would do the reverse
        // of what is tested.
        ASSERT_FALSE(row->enabled());
        row->form()->checkBox->click();
        EXPECT_TRUE(row->enabled());
        EXPECT_FALSE(row->form()->spinBox->isHidden());
        EXPECT_EQ(row->form()->spinBox->value(), 100 + i);
        EXPECT_EQ(row->startDay(), 100 + i);
    }
}

// A second press meets rows already in their final state. Kept days are then read from what the
// first press left, so they must not move either.
TEST_P(PresetTest, PressingItTwiceGivesTheStateOfPressingItOnce)
{
    PresetRows set;
    set.scramble(false);
    set.apply(GetParam());
    const std::vector<RowState> once = set.states();

    set.apply(GetParam());

    EXPECT_EQ(set.states(), once);
}

TEST_P(PresetTest, TouchesNothingButCheckStateAndDay)
{
    PresetRows set;
    // Real captions replace the common placeholder, so a caption that was changed or swapped
    // between rows would show.
    for (int i = 0; i < kMeasureCount; ++i)
        set.rows[i]->setName(QString::fromUtf8(kExpected[i].caption));
    // Joins the properties that a preset must leave alone into one text for each row. The check
    // state and the day are left out on purpose, as those are what a preset may change.
    const auto describe = [&set]() {
        std::vector<std::string> out;
        for (const CounterMeasure *row : set.rows) {
            const CounterMeasureForm *f = row->form();
            const QString text =
                QStringList{row->objectName(), f->checkBox->text(), f->label->text(),
                            f->label_2->text(), QString::number(f->spinBox->minimum()),
                            QString::number(f->spinBox->maximum()),
                            QString::number(f->spinBox->singleStep()),
                            QString::number(row->isHidden()), QString::number(row->isEnabled()),
                            QString::number(f->checkBox->isTristate())}
                    .join('|');
            out.push_back(text.toStdString());
        }
        return out;
    };
    const std::vector<std::string> before = describe();

    set.apply(GetParam());

    EXPECT_EQ(describe(), before);
}

INSTANTIATE_TEST_SUITE_P(AllPresets, PresetTest, ::testing::ValuesIn(kPresets),
                         [](const auto &info) { return std::string(presetName(info.param)); });

// Runs all 64 sequences of three presets. The expectation uses only the state just before the last
// one, so earlier presets can matter through a kept day alone. After Late, NoMeasures and Optimal,
// BorderClosure is on with day 30: Late set it, NoMeasures switched the row off without touching
// it, and Optimal keeps it.
TEST(PresetSequence, TheLastPresetDecidesAndOnlyKeptDaysRememberEarlierOnes)
{
    for (Preset a : kPresets)
        for (Preset b : kPresets)
            for (Preset c : kPresets) {
                SCOPED_TRACE(std::string(presetName(a)) + " -> " + presetName(b) + " -> " +
                             presetName(c));
                // New rows for each sequence, so that nothing leaks from the one before.
                PresetRows set;
                set.scramble(false);
                set.apply(a);
                set.apply(b);
                const std::vector<RowState> beforeLast = set.states();

                set.apply(c);

                const std::vector<RowState> after = set.states();
                for (int i = 0; i < kMeasureCount; ++i)
                    EXPECT_EQ(after[i], expectedAfter(c, i, beforeLast[i]))
                        << kExpected[i].identifier;
            }
}
