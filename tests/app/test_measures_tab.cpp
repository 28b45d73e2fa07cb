// The measures tab of the main window: the fifteen rows and the four preset buttons.
#include "counter_measure.h"
#include "counter_measure_form.h"
#include "main_window.h"
#include "main_window_form.h"
#include "measure_catalogue.h"

#include <QCheckBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace {

// Expected captions in row order: entry i is compared with row i. The array size comes from
// kMeasureCount, so an extra caption does not compile, while a missing one would leave a null
// pointer at the end.
constexpr std::array<const char *, kMeasureCount> kCaptions{
    "Карантин для приезжающих",
    "Проверки температуры",
    "Закрытие границы",
    "Отмена концертов",
    "Закрытие школ и ВУЗов",
    "Закрытие кафе-клубов-музеев",
    "Повсеместная дезинфекция",
    "Остановка транспорта",
    "Полный всеобщий (домашний) карантин",
    "Интенсивное лечение больных",
    "Открытие успешного лечения",
    "Удвоение койкомест в больницах",
    "Ещё удвоение койкомест",
    "Вирусные тесты",
    "Разработка вакцины",
};

class MeasuresTab : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window.show();
        // Widgets on a tab page that is not current are not visible, so the page must be selected
        // before a test reads visibility or positions.
        window.form()->tabWidget->setCurrentWidget(window.form()->tab_2);
        // Lets pending show and layout events run, so that the geometry is settled when the test
        // body starts.
        QCoreApplication::processEvents();
    }

    MainWindow window;
};

// The state of one row as plain values, so that two different sets of row widgets can be compared
// by content instead of by pointer.
struct Snapshot
{
    bool enabled;
    int startDay;
    bool operator==(const Snapshot &o) const { return enabled == o.enabled && startDay == o.startDay; }
};

// Lets GoogleTest print readable rows when two snapshots differ.
std::ostream &operator<<(std::ostream &os, const Snapshot &s)
{
    return os << "{enabled " << s.enabled << ", startDay " << s.startDay << "}";
}

// Copies the state in list order; later changes to the rows do not alter the result.
std::vector<Snapshot> snapshot(const QList<CounterMeasure *> &rows)
{
    std::vector<Snapshot> out;
    for (const CounterMeasure *row : rows)
        out.push_back({row->enabled(), row->startDay()});
    return out;
}

} // namespace

TEST_F(MeasuresTab, StartsWithFifteenCaptionedRowsAllOffAtDayOne)
{
    const QList<CounterMeasure *> &rows = window.measureRows();
    // Fatal on purpose: the loop indexes rows up to kMeasureCount and would run past a shorter
    // list.
    ASSERT_EQ(rows.size(), kMeasureCount);
    for (int i = 0; i < kMeasureCount; ++i) {
        SCOPED_TRACE(kCaptions[i]);
        const CounterMeasure *row = rows[i];
        EXPECT_EQ(row->form()->checkBox->text(), QString::fromUtf8(kCaptions[i]));
        EXPECT_FALSE(row->form()->checkBox->isChecked());
        EXPECT_FALSE(row->enabled());
        EXPECT_EQ(row->startDay(), 1);
        EXPECT_EQ(row->form()->spinBox->value(), 1);
        // isHidden reads the widget's own hidden state, whereas isVisible would also be false
        // because of a hidden parent.
        EXPECT_TRUE(row->form()->spinBox->isHidden());
        EXPECT_EQ(row->objectName(), QStringLiteral("CounterMeasure"));
    }
}

TEST_F(MeasuresTab, RowsStandInTheMeasuresLayoutTopToBottomInsideTheScrollArea)
{
    const MainWindowForm *f = window.form();
    const QList<CounterMeasure *> &rows = window.measureRows();
    // An exact count means that the layout holds the rows and nothing else, not even a spacer.
    ASSERT_EQ(f->verticalLayout_measures->count(), kMeasureCount);
    ASSERT_EQ(f->scrollArea->widget(), f->scrollAreaWidgetContents);
    for (int i = 0; i < kMeasureCount; ++i) {
        EXPECT_EQ(f->verticalLayout_measures->indexOf(rows[i]), i);
        EXPECT_EQ(rows[i]->parentWidget(), f->scrollAreaWidgetContents);
        EXPECT_TRUE(rows[i]->isVisible());
        if (i > 0) {
            // bottom() is y + height - 1, so rows that touch still pass: a row at y 0 with height
            // 55 has bottom 54, and the next may start at 55.
            EXPECT_GT(rows[i]->y(), rows[i - 1]->geometry().bottom());
        }
    }
}

TEST_F(MeasuresTab, ListScrollsVerticallyAndNeverShowsAHorizontalScrollBar)
{
    QScrollArea *area = window.form()->scrollArea;
    EXPECT_EQ(area->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(area->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    EXPECT_TRUE(area->widgetResizable());
    // Fifteen rows of at least 55 pixels do not fit the window's 504 pixels.
    EXPECT_TRUE(area->verticalScrollBar()->isVisible());
    // Fifteen rows of 55 pixels need at least 825, so part of the list lies beyond the viewport
    // and there is a distance to scroll.
    EXPECT_GT(area->verticalScrollBar()->maximum(), 0);
    EXPECT_FALSE(area->horizontalScrollBar()->isVisible());
    // With the horizontal bar switched off, wider contents would be cut off with no way to reach
    // them.
    EXPECT_LE(window.form()->scrollAreaWidgetContents->width(), area->viewport()->width());
}

struct ButtonCase
{
    const char *name;
    QPushButton *MainWindowForm::*button;
    Preset preset;
    // A count written by hand, independent of applyPreset, which produces the reference and so
    // could not reveal its own mistake.
    int checkedRows;
};

class PresetButton : public MeasuresTab, public ::testing::WithParamInterface<ButtonCase>
{
};

// Compares two routes to the same preset: the button press on the window's rows and a direct
// applyPreset call on a separate set of rows.
TEST_P(PresetButton, AppliesItsPresetAsSoonAsTheMouseGoesDown)
{
    const ButtonCase &c = GetParam();
    // A prior state unlike every preset: all rows on at days no preset uses.
    std::array<std::unique_ptr<CounterMeasure>, kMeasureCount> owners;
    // Holds plain pointers only; owners keeps the parentless rows alive and deletes them when the
    // test ends.
    QList<CounterMeasure *> reference;
    for (int i = 0; i < kMeasureCount; ++i) {
        owners[i] = std::make_unique<CounterMeasure>();
        reference.append(owners[i].get());
        // Both sets get the same prior state, days 200 to 214, so a row that the button fails to
        // update still shows its old day and differs from the reference.
        for (CounterMeasure *row : {window.measureRows()[i], reference[i]}) {
            row->setChecked(true);
            row->setDay(200 + i);
        }
    }
    applyPreset(reference, c.preset);

    QPushButton *button = window.form()->*c.button;
    QTest::mousePress(button, Qt::LeftButton);

    // The button is still held down here, so the checks that follow see the effect of the press
    // alone.
    EXPECT_TRUE(button->isDown()) << "the press alone must act, before any release";
    EXPECT_EQ(snapshot(window.measureRows()), snapshot(reference));
    int checked = 0;
    for (const CounterMeasure *row : window.measureRows())
        checked += row->enabled();
    EXPECT_EQ(checked, c.checkedRows);
    QTest::mouseRelease(button, Qt::LeftButton);
}

INSTANTIATE_TEST_SUITE_P(
    FourButtons, PresetButton,
    ::testing::Values(
        ButtonCase{"NoMeasures", &MainWindowForm::pushButton_noMeasures, Preset::NoMeasures, 0},
        ButtonCase{"Late", &MainWindowForm::pushButton_lateMeasures, Preset::Late, 9},
        ButtonCase{"Optimal", &MainWindowForm::pushButton_middleMeasures, Preset::Optimal, 12},
        ButtonCase{"Hard", &MainWindowForm::pushButton_hardMeasures, Preset::Hard, 15}),
    [](const auto &info) { return std::string(info.param.name); });
