// The measure row: its fixed form, its two states, the day it stores and the widgets it shows.
#include "counter_measure.h"
#include "counter_measure_form.h"
#include "recording_translator.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalSpy>
#include <QSpacerItem>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

namespace {

// The widgets that come and go with the check box, in their order from left to right. The box
// itself and the spacer are left out because they stay in both states.
std::array<QWidget *, 4> dayWidgets(const CounterMeasure &row)
{
    const CounterMeasureForm *f = row.form();
    return {f->line, f->label, f->spinBox, f->label_2};
}

// Asks isHidden, the widget's own flag, and not isVisible: in a row that was never shown isVisible
// is false for each child, whatever the row did to it.
void expectDayWidgetsShown(const CounterMeasure &row, bool shown)
{
    for (QWidget *w : dayWidgets(row))
        EXPECT_EQ(!w->isHidden(), shown) << qPrintable(w->objectName());
}

// A click on the box's indicator, as the user makes it.
void clickCheckBox(QCheckBox *box)
{
    // The style needs the box's rectangle and state to say where it draws the indicator. The box
    // can be wider than its indicator and text, so the click is aimed at the indicator and not at
    // the middle of the widget.
    QStyleOptionButton opt;
    opt.initFrom(box);
    const QRect indicator = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &opt, box);
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, indicator.center());
}

// Clears the spin box the way a user does (select all) and types text.
void typeIntoSpinBox(QSpinBox *spin, const QString &text)
{
    // With the old text selected, the first key typed replaces it; without this the new digits
    // would join the ones already there.
    QTest::keyClick(spin, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(spin, text);
}

// A row on screen with its layout applied, so the geometries are the final ones.
class ShownRow : public ::testing::Test
{
protected:
    // Geometry and isVisible mean something only for a row on screen, so these tests start from a
    // shown row with its events handled.
    void SetUp() override
    {
        row.show();
        settle();
    }

    // Call this after each change of the check box and before reading a geometry. Qt redoes a
    // layout later, through a posted event; activate forces it now, and processEvents delivers
    // what is still queued.
    void settle()
    {
        row.layout()->activate();
        QCoreApplication::processEvents();
    }

    // The area inside the layout's margins. Its left and right edges are what the items are
    // measured against.
    QRect contents() const { return row.form()->horizontalLayout->contentsRect(); }
    QRect spacer() const { return row.form()->horizontalSpacer->geometry(); }

    // The spacer expands, so it must end exactly at the right edge of the contents once the day
    // widgets are hidden. One that still took part in the layout would push the spacer's right
    // edge to the left. Needs a settled layout.
    void expectOnlyCheckBoxAndSpacerTakeSpace()
    {
        const QRect box = row.form()->checkBox->geometry();
        EXPECT_EQ(box.left(), contents().left());
        EXPECT_GT(spacer().left(), box.right());
        EXPECT_EQ(spacer().right(), contents().right())
            << "a hidden day widget still takes room at the right edge";
        for (QWidget *w : dayWidgets(row))
            EXPECT_FALSE(w->isVisible()) << qPrintable(w->objectName());
    }

    // gtest builds a new fixture for each test, so no state carries over from one test to the
    // next.
    CounterMeasure row;
};

} // namespace

// Pins the starting state that other tests build on: off, day 1 in both the row and the spin box,
// day widgets hidden.
TEST(CounterMeasureRow, NewRowIsOffWithDayOneAndPlaceholderCaption)
{
    CounterMeasure row;
    EXPECT_FALSE(row.enabled());
    EXPECT_EQ(row.startDay(), 1);
    EXPECT_FALSE(row.form()->checkBox->isChecked());
    EXPECT_EQ(row.form()->checkBox->text(), QString::fromUtf8("Имя меры"));
    EXPECT_EQ(row.form()->spinBox->value(), 1);
    expectDayWidgetsShown(row, false);
}

// Setting the caption must not disturb the state or the day, since the name is given to a row
// separately from both.
TEST(CounterMeasureRow, SetNameChangesOnlyTheCaption)
{
    CounterMeasure row;
    row.setName(QString::fromUtf8("Вирусные тесты"));
    EXPECT_EQ(row.form()->checkBox->text(), QString::fromUtf8("Вирусные тесты"));
    EXPECT_FALSE(row.enabled());
    EXPECT_EQ(row.startDay(), 1);
    expectDayWidgetsShown(row, false);
}

TEST_F(ShownRow, NewRowGivesTheWholeWidthToCheckBoxAndSpacer)
{
    expectOnlyCheckBoxAndSpacerTakeSpace();
}

TEST_F(ShownRow, CheckingShowsTheDayWidgetsRightOfTheSpacerAndUncheckingHidesThem)
{
    const CounterMeasureForm *f = row.form();
    clickCheckBox(f->checkBox);
    // The toggle changes which widgets take part in the layout, so the positions compared below
    // are stale until it is redone.
    settle();

    // Stops here if the click missed the indicator, as the checks after it would then fail for the
    // wrong reason.
    ASSERT_TRUE(f->checkBox->isChecked());
    EXPECT_TRUE(row.enabled());
    for (QWidget *w : dayWidgets(row))
        EXPECT_TRUE(w->isVisible()) << qPrintable(w->objectName());
    // The comparisons chain from the spacer to the last label, which fixes the order of the whole
    // right part. The last one allows equality because that label may end exactly at the contents'
    // edge.
    EXPECT_LT(spacer().right(), f->line->x());
    EXPECT_LT(f->line->x(), f->label->x());
    EXPECT_LT(f->label->x(), f->spinBox->x());
    EXPECT_LT(f->spinBox->x(), f->label_2->x());
    EXPECT_LE(f->label_2->geometry().right(), contents().right());

    clickCheckBox(f->checkBox);
    settle();
    EXPECT_FALSE(row.enabled());
    expectOnlyCheckBoxAndSpacerTakeSpace();
}

// The box is put into a state behind the row's back (signals blocked), so only the
// explicit step of setChecked can bring the day widgets and enabled in line.
class SetCheckedWithoutToggle : public ::testing::TestWithParam<bool>
{
};

// For the state true: the row is turned off, then its box is silently ticked, so box and row
// disagree. setChecked(true) finds the box already ticked and gets no toggled signal from it, so a
// row that relied on that signal alone would stay off with its day widgets hidden.
TEST_P(SetCheckedWithoutToggle, AppliesTheStateEvenWhenTheBoxAlreadyShowsIt)
{
    const bool state = GetParam();
    CounterMeasure row;
    row.setChecked(!state);
    QCheckBox *box = row.form()->checkBox;
    box->blockSignals(true);
    box->setChecked(state);
    box->blockSignals(false);
    // Proves the disagreement is really there; without it the test would pass trivially.
    ASSERT_EQ(row.enabled(), !state);

    // Created after the silent change, so it counts only what the next call causes.
    QSignalSpy toggled(box, &QCheckBox::toggled);
    row.setChecked(state);

    EXPECT_EQ(toggled.count(), 0);
    EXPECT_EQ(box->isChecked(), state);
    EXPECT_EQ(row.enabled(), state);
    expectDayWidgetsShown(row, state);
}

// Runs the test for false and true, shown as Off and On.
INSTANTIATE_TEST_SUITE_P(BothStates, SetCheckedWithoutToggle, ::testing::Bool(),
                         [](const auto &info) { return info.param ? "On" : "Off"; });

// Switches the row off and on by both routes, setChecked and a click, and after each switch
// expects the stored day to be 40 still. Unchecking may hide the spin box but must not reset it.
TEST_F(ShownRow, TheDaySurvivesUncheckingAndShowsAgainOnRecheck)
{
    QSpinBox *spin = row.form()->spinBox;
    row.setChecked(true);
    row.setDay(40);

    row.setChecked(false);
    EXPECT_EQ(row.startDay(), 40);
    EXPECT_EQ(spin->value(), 40);
    expectDayWidgetsShown(row, false);

    clickCheckBox(row.form()->checkBox);
    EXPECT_TRUE(row.enabled());
    EXPECT_TRUE(spin->isVisible());
    EXPECT_EQ(spin->value(), 40);
    EXPECT_EQ(row.startDay(), 40);

    clickCheckBox(row.form()->checkBox);
    EXPECT_FALSE(row.enabled());
    EXPECT_EQ(row.startDay(), 40);

    row.setChecked(true);
    EXPECT_TRUE(spin->isVisible());
    EXPECT_EQ(spin->value(), 40);
    EXPECT_EQ(row.startDay(), 40);
}

// The counterpart of the check box case for the day. The spin box is silently moved to 40 while
// the row still holds 1; setDay(40) then causes no valueChanged, so the row has to store the day
// itself.
TEST(CounterMeasureRow, SetDayStoresTheDayEvenWhenTheSpinBoxAlreadyShowsIt)
{
    CounterMeasure row;
    row.setChecked(true);
    QSpinBox *spin = row.form()->spinBox;
    spin->blockSignals(true);
    spin->setValue(40);
    spin->blockSignals(false);
    ASSERT_EQ(row.startDay(), 1);

    // valueChanged has more than one overload in Qt 5, so the int one is named explicitly.
    QSignalSpy changed(spin, QOverload<int>::of(&QSpinBox::valueChanged));
    row.setDay(40);

    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(row.startDay(), 40);
}

// The day is independent of the check state: it is stored and shown in the hidden spin box, and
// storing it must not switch the row on.
TEST(CounterMeasureRow, SetDayWorksWhileOffAndLeavesTheRowOff)
{
    CounterMeasure row;
    row.setDay(77);
    EXPECT_EQ(row.startDay(), 77);
    EXPECT_EQ(row.form()->spinBox->value(), 77);
    EXPECT_FALSE(row.enabled());
    expectDayWidgetsShown(row, false);
}

// No Return is pressed and focus never leaves, so the day has to follow each change of the value:
// 4, then 42 with the second digit, 43 after Up, 41 after two Downs, and 51 after Page Up, which
// moves by ten steps.
TEST_F(ShownRow, EveryKeystrokeInTheSpinBoxUpdatesTheDayAtOnce)
{
    row.setChecked(true);
    QSpinBox *spin = row.form()->spinBox;
    spin->setFocus();

    typeIntoSpinBox(spin, QStringLiteral("4"));
    EXPECT_EQ(row.startDay(), 4);
    QTest::keyClick(spin, Qt::Key_2);
    EXPECT_EQ(row.startDay(), 42);
    QTest::keyClick(spin, Qt::Key_Up);
    EXPECT_EQ(row.startDay(), 43);
    QTest::keyClick(spin, Qt::Key_Down);
    QTest::keyClick(spin, Qt::Key_Down);
    EXPECT_EQ(row.startDay(), 41);
    QTest::keyClick(spin, Qt::Key_PageUp);
    EXPECT_EQ(row.startDay(), 51);
    EXPECT_EQ(spin->value(), 51);
}

// One typing attempt and the day it must leave behind.
struct TypedCase
{
    // Becomes the test's name, where gtest accepts only letters, digits and underscores.
    const char *name;
    const char *typed;
    int expected; // the day before typing is 9
};

class TypingOutOfRange : public ::testing::TestWithParam<TypedCase>
{
};

// Typing 600 passes through 6 and 60; the third key would give 600, above the maximum of 500, and
// is refused, so 60 stays. For -5 the minus is refused because the minimum is 1, and the 5 then
// replaces the selected 9. A lone 0 leaves the day at 9.
TEST_P(TypingOutOfRange, TheSpinBoxRejectsTheKeyThatLeavesOneToFiveHundred)
{
    CounterMeasure row;
    row.setChecked(true);
    row.setDay(9);
    QSpinBox *spin = row.form()->spinBox;

    typeIntoSpinBox(spin, QString::fromLatin1(GetParam().typed));
    // Return ends the edit, so text that is not a day in range is settled before the values are
    // compared.
    QTest::keyClick(spin, Qt::Key_Return);

    EXPECT_EQ(spin->value(), GetParam().expected);
    EXPECT_EQ(row.startDay(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Table, TypingOutOfRange,
                         ::testing::Values(TypedCase{"SixHundred", "600", 60},
                                           TypedCase{"Thousand", "1000", 100},
                                           TypedCase{"FiveHundredOne", "501", 50},
                                           TypedCase{"FiveHundred", "500", 500},
                                           TypedCase{"Zero", "0", 9},
                                           TypedCase{"Negative", "-5", 5}),
                         [](const auto &info) { return std::string(info.param.name); });

// One key press from a given day, with the day it must lead to.
struct StepCase
{
    const char *name;
    int from;
    Qt::Key key;
    int expected;
};

class SteppingAtTheBounds : public ::testing::TestWithParam<StepCase>
{
};

// A step that would pass a bound ends on it and does not wrap round: Page Down from 5 aims at -5
// and gives 1, Page Up from 495 aims at 505 and gives 500, and Down from 1 stays at 1.
TEST_P(SteppingAtTheBounds, StepsStopAtOneAndFiveHundred)
{
    CounterMeasure row;
    row.setChecked(true);
    row.setDay(GetParam().from);

    QTest::keyClick(row.form()->spinBox, GetParam().key);

    EXPECT_EQ(row.form()->spinBox->value(), GetParam().expected);
    EXPECT_EQ(row.startDay(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Table, SteppingAtTheBounds,
                         ::testing::Values(StepCase{"DownFromOne", 1, Qt::Key_Down, 1},
                                           StepCase{"UpFromFiveHundred", 500, Qt::Key_Up, 500},
                                           StepCase{"PageDownFromFive", 5, Qt::Key_PageDown, 1},
                                           StepCase{"PageUpFrom495", 495, Qt::Key_PageUp, 500}),
                         [](const auto &info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// The row's fixed form, read back from a live row.

TEST(RowForm, FrameIsANamedSunkenPanelOf400x55AtLeast55High)
{
    // The row is not shown here, so its size is the one set while it was built. The minimum of 0
    // by 55 lets the width shrink freely but not the height.
    CounterMeasure row;
    EXPECT_EQ(row.objectName(), QStringLiteral("CounterMeasure"));
    EXPECT_EQ(row.size(), QSize(400, 55));
    EXPECT_EQ(row.minimumSize(), QSize(0, 55));
    EXPECT_EQ(row.frameShape(), QFrame::Panel);
    EXPECT_EQ(row.frameShadow(), QFrame::Sunken);

    auto *layout = qobject_cast<QHBoxLayout *>(row.layout());
    // The checks below go through this pointer, so a layout of another kind has to end the test
    // here.
    ASSERT_NE(layout, nullptr) << "the row is not laid out by a horizontal box";
    EXPECT_EQ(layout, row.form()->horizontalLayout);
    EXPECT_EQ(layout->objectName(), QStringLiteral("horizontalLayout"));
    // The spacer counts as an item too. This number has to agree with the entries of kRowItems and
    // with formItems in RowItemTest.
    EXPECT_EQ(layout->count(), 6);
}

namespace {

// What is expected at one place of the row. The common properties are data; what applies to one
// item alone is checked by its function.
struct RowItemCase
{
    int position;
    const char *objectName; // the spacer has none
    // Compared with the meta object's class name, so a subclass would not match. The spacer is no
    // QObject and has no such name; there the text only says that a spacer is expected.
    const char *className;  // exact class; "QSpacerItem" for the spacer
    const char *text;       // nullptr: the item shows no text of its own
    // A plain function pointer, so the lambdas in the table cannot capture anything and get the
    // item as their argument.
    void (*checkSettings)(QLayoutItem *item);
};

// gtest finds this by the argument's type, so it has to stay in the namespace of RowItemCase. It
// replaces a dump of the struct's bytes in failure messages.
void PrintTo(const RowItemCase &c, std::ostream *os)
{
    *os << c.position << ' ' << c.className;
}

// The row from left to right. Position is the index in the layout and also the index into
// formItems, so inserting an item means renumbering those after it in both.
const RowItemCase kRowItems[] = {
    {0, "checkBox", "QCheckBox", "Имя меры",
     [](QLayoutItem *item) {
         const QSizePolicy policy = item->widget()->sizePolicy();
         EXPECT_EQ(policy.horizontalPolicy(), QSizePolicy::Minimum);
         EXPECT_EQ(policy.verticalPolicy(), QSizePolicy::Fixed);
         EXPECT_EQ(policy.horizontalStretch(), 2);
         EXPECT_EQ(policy.verticalStretch(), 0);
         // Compared with a new QCheckBox and not with a constant, so the form must keep whatever
         // Qt gives a check box by default.
         EXPECT_EQ(policy.hasHeightForWidth(), QCheckBox().sizePolicy().hasHeightForWidth());
     }},
    {1, "", "QSpacerItem", nullptr,
     [](QLayoutItem *item) {
         // The hint is only the preferred size; the Expanding policy makes the spacer take the
         // spare width and so keeps the day widgets at the right.
         EXPECT_EQ(item->sizeHint(), QSize(40, 20));
         const QSizePolicy policy = item->spacerItem()->sizePolicy();
         EXPECT_EQ(policy.horizontalPolicy(), QSizePolicy::Expanding);
         EXPECT_EQ(policy.verticalPolicy(), QSizePolicy::Minimum);
     }},
    {2, "line", "QFrame", nullptr,
     [](QLayoutItem *item) {
         auto *line = static_cast<QFrame *>(item->widget());
         EXPECT_EQ(line->frameShape(), QFrame::VLine);
         EXPECT_EQ(line->frameShadow(), QFrame::Sunken);
     }},
    {3, "label", "QLabel", "Срок от начала эпидемии:", [](QLayoutItem *) {}},
    {4, "spinBox", "QSpinBox", nullptr,
     [](QLayoutItem *item) {
         auto *spin = static_cast<QSpinBox *>(item->widget());
         EXPECT_EQ(spin->minimum(), 1);
         EXPECT_EQ(spin->maximum(), 500);
         EXPECT_EQ(spin->singleStep(), 1);
     }},
    {5, "label_2", "QLabel", "дн.", [](QLayoutItem *) {}},
};

} // namespace

class RowItemTest : public ::testing::TestWithParam<RowItemCase>
{
protected:
    CounterMeasure row;
    // Bound to the row above, which must stay declared first because members are initialised in
    // the order of their declaration.
    const CounterMeasureForm &form = *row.form();
};

TEST_P(RowItemTest, StandsAtItsPlaceWithItsNameTextStretchAndSettings)
{
    const RowItemCase &c = GetParam();
    QHBoxLayout *layout = form.horizontalLayout;
    // itemAt gives a null pointer past the end, so the position is checked before the item is
    // used.
    ASSERT_LT(c.position, layout->count());
    QLayoutItem *item = layout->itemAt(c.position);
    // No stretch is set on the layout itself; the check box's stretch of 2 comes from its size
    // policy, which its own entry checks.
    EXPECT_EQ(layout->stretch(c.position), 0);
    EXPECT_EQ(item->alignment(), Qt::Alignment());

    // The form keeps its pointers in the order of the row, left to right.
    const void *const formItems[] = {form.checkBox, form.horizontalSpacer, form.line,
                                     form.label,    form.spinBox,          form.label_2};
    // An item's widget() is null for a spacer, so this tells the two kinds apart.
    if (QWidget *widget = item->widget()) {
        EXPECT_EQ(widget, formItems[c.position]);
        EXPECT_STREQ(widget->metaObject()->className(), c.className);
        EXPECT_EQ(widget->objectName(), QString::fromLatin1(c.objectName));
        EXPECT_EQ(widget->parentWidget(), &row);
        // Read as a property because check boxes and labels both have "text", which saves a cast
        // for each class.
        if (c.text) {
            EXPECT_EQ(widget->property("text").toString(), QString::fromUtf8(c.text));
        }
    } else {
        // Reached when the item holds no widget. If the table expects one here, the test ends with
        // a message before the spacer is examined.
        ASSERT_STREQ(c.className, "QSpacerItem") << "a widget is missing at this place";
        ASSERT_NE(item->spacerItem(), nullptr);
        EXPECT_EQ(item->spacerItem(), formItems[c.position]);
    }
    c.checkSettings(item);
}

INSTANTIATE_TEST_SUITE_P(SixItems, RowItemTest, ::testing::ValuesIn(kRowItems),
                         [](const ::testing::TestParamInfo<RowItemCase> &info) {
                             // The spacer's object name is empty and gtest needs a name that is
                             // not, so it gets one of its own.
                             return info.param.objectName[0] ? std::string(info.param.objectName)
                                                             : std::string("spacer");
                         });

// ---------------------------------------------------------------------------
// Translation: the row's own texts are looked up under "CounterMeasure", its name is not.

TEST(RowTranslation, TheFormTextsAreLookedUpUnderCounterMeasureAndTheNameIsNot)
{
    // Has to exist before the row, because the lookups under test happen while the row is being
    // built.
    RecordingTranslator translator({QStringLiteral("CounterMeasure")});
    CounterMeasure row;
    const CounterMeasureForm *f = row.form();

    std::vector<TranslationLookup> seen = translator.ownLookups();
    std::vector<TranslationLookup> expected = {{"CounterMeasure", "Имя меры"},
                                               {"CounterMeasure", "Срок от начала эпидемии:"},
                                               {"CounterMeasure", "дн."},
                                               {"CounterMeasure",
                                                "Единицы: %1 С какого дня действует мера."}};
    // Both lists are sorted by source text, so the order in which the form asks for its texts is
    // not tested, while a missing or additional lookup still fails.
    const auto bySource = [](const TranslationLookup &a, const TranslationLookup &b) {
        return a.source < b.source;
    };
    std::sort(seen.begin(), seen.end(), bySource);
    std::sort(expected.begin(), expected.end(), bySource);
    EXPECT_EQ(seen, expected);

    const QString context = QStringLiteral("CounterMeasure");
    // The recorded lookups show that the texts were asked for; these comparisons show that the
    // answers reached the widgets.
    EXPECT_EQ(f->checkBox->text(), RecordingTranslator::marked(context, QStringLiteral("Имя меры")));
    EXPECT_EQ(f->label->text(),
              RecordingTranslator::marked(context, QStringLiteral("Срок от начала эпидемии:")));
    EXPECT_EQ(f->label_2->text(), RecordingTranslator::marked(context, QStringLiteral("дн.")));

    // Emptied first, so that a lookup found at the end can only come from what follows, not from
    // building the row.
    translator.clear();
    row.setName(QStringLiteral("Вирусные тесты"));
    EXPECT_EQ(f->checkBox->text(), QStringLiteral("Вирусные тесты"));
    EXPECT_TRUE(translator.allLookups().empty()) << "the measure's name went through a lookup";
}
