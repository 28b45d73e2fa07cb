// What assistive technology hears: every spin box named by the quantity it holds, every
// description in plain words, and every plot a chart named by its title once and summed up
// after a run.
// QAccessible serves the same interfaces the AT-SPI bridge reads on a Linux desktop.

#include "counter_measure.h"
#include "graphs_dialog.h"
#include "graphs_dialog_form.h"
#include "main_window.h"
#include "main_window_form.h"
#include "plotted_series.h"
#include "readout.h"
#include "simulation_form.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTest>

#include <qwt_legend.h>
#include <qwt_legend_label.h>
#include <qwt_plot.h>
#include <qwt_plot_canvas.h>
#include <qwt_scale_widget.h>
#include <qwt_text_label.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <ostream>
#include <string>

namespace {

// Both no interface and no text come back as an empty string, so a test expecting real words fails
// with a readable comparison instead of crashing on a null pointer. Where the expected text is
// itself empty, the two cases look the same.
QString accessibleText(QWidget *widget, QAccessible::Text which)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(widget);
    return iface ? iface->text(which) : QString();
}

// GoogleTest can print and compare UTF-8 std::string values directly, which keeps the Russian text
// legible in failure messages and lets it be checked against plain literals.
std::string str(const QString &s) { return s.toStdString(); }

// ---------------------------------------------------------------- spin box names

struct SpinBoxName
{
    const char *objectName; // nullptr: the day box of measure row `row`
    // Used only when objectName is null; the rows that give an object name put -1 here as a
    // filler.
    int row;
    const char *name;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the same
// namespace as the struct. It prints the object name, or for a measure row its index, such as "row
// 3".
void PrintTo(const SpinBoxName &c, std::ostream *os)
{
    *os << (c.objectName ? c.objectName : "row ") << (c.objectName ? "" : std::to_string(c.row));
}

// Fifteen boxes found by object name, then fifteen measure rows found by index: 30 entries, the
// number TheTableHoldsEverySpinBoxOfTheWindow compares with the window. A new spin box or a new
// measure needs an entry here. The row indices follow the order of measureRows(), so reordering
// the measures means reordering these names.
const SpinBoxName kSpinBoxNames[] = {
    {"spinBox_peopleCount", -1, "Население:"},
    {"spinBox_square", -1, "Площадь:"},
    // The label's short form said in full.
    {"spinBox_hospitalCapacity", -1, "Вместимость больниц"},
    {"spinBox_panicLimit", -1, "Предел паники"},
    {"spinBox_panicGrow", -1, "Скорость прироста паники"},
    {"spinBox_illIncoming", -1, "Приток больных"},
    {"spinBox_contPass", -1, "Заразность во время инкубационного периода:"},
    {"spinBox_contAct", -1, "Заразность во время активного периода:"},
    {"spinBox_lethalityCured", -1, "Вероятность смерти при больничном лечении"},
    {"spinBox_lethalityUncured", -1, "Вероятность смерти БЕЗ больничного лечения"},
    {"spinBox_cureHospProbability", -1, "Процент выздоровления в больнице"},
    {"spinBox_cureNonHospProbability", -1, "Процент выздоровления вне больницы"},
    {"spinBox_detection", -1, "Качество обнаружения заражённых"},
    {"daysSpinBox", -1, "Моделировать на:"},
    {"spinBox_runs", -1, "Запусков:"},
    {nullptr, 0, "Карантин для приезжающих: срок от начала эпидемии, в днях"},
    {nullptr, 1, "Проверки температуры: срок от начала эпидемии, в днях"},
    {nullptr, 2, "Закрытие границы: срок от начала эпидемии, в днях"},
    {nullptr, 3, "Отмена концертов: срок от начала эпидемии, в днях"},
    {nullptr, 4, "Закрытие школ и ВУЗов: срок от начала эпидемии, в днях"},
    {nullptr, 5, "Закрытие кафе-клубов-музеев: срок от начала эпидемии, в днях"},
    {nullptr, 6, "Повсеместная дезинфекция: срок от начала эпидемии, в днях"},
    {nullptr, 7, "Остановка транспорта: срок от начала эпидемии, в днях"},
    {nullptr, 8, "Полный всеобщий (домашний) карантин: срок от начала эпидемии, в днях"},
    {nullptr, 9, "Интенсивное лечение больных: срок от начала эпидемии, в днях"},
    {nullptr, 10, "Открытие успешного лечения: срок от начала эпидемии, в днях"},
    {nullptr, 11, "Удвоение койкомест в больницах: срок от начала эпидемии, в днях"},
    {nullptr, 12, "Ещё удвоение койкомест: срок от начала эпидемии, в днях"},
    {nullptr, 13, "Вирусные тесты: срок от начала эпидемии, в днях"},
    {nullptr, 14, "Разработка вакцины: срок от начала эпидемии, в днях"},
};

// GoogleTest builds a new fixture object for each test, so every test gets its own window and none
// sees the inputs or the runs of another.
class Accessibility : public ::testing::Test
{
protected:
    // Returns null when nothing matches, which the callers check where the name comes from a
    // table.
    QSpinBox *spinBox(const char *objectName, int row) const
    {
        // Every measure row calls its day box "spinBox", so a search from the window could not
        // tell the rows apart. The row is picked first and only its own children are searched. The
        // index is not checked here and must be below the number of rows.
        if (objectName)
            return window->findChild<QSpinBox *>(QString::fromLatin1(objectName));
        return window->measureRows()[row]->findChild<QSpinBox *>(QStringLiteral("spinBox"));
    }

    std::unique_ptr<MainWindow> window = std::make_unique<MainWindow>();
};

// Adding only the parameter interface to the plain fixture lets TEST_F and TEST_P tests share
// Accessibility and its window.
class SpinBoxNames : public Accessibility, public ::testing::WithParamInterface<SpinBoxName>
{
};

TEST_P(SpinBoxNames, SaysTheQuantityItHolds)
{
    // Exactly one of the two parameters counts: a non-null object name selects the box by name,
    // otherwise the row index does.
    QSpinBox *box = spinBox(GetParam().objectName, GetParam().row);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(str(accessibleText(box, QAccessible::Name)), GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(EverySpinBox, SpinBoxNames, ::testing::ValuesIn(kSpinBoxNames),
                         [](const ::testing::TestParamInfo<SpinBoxName> &info) {
                             // GoogleTest accepts only ASCII letters, digits and underscores in
                             // these names and wants them unique, so the Russian name cannot
                             // serve. The third measure, for example, becomes "MeasureRow2".
                             return info.param.objectName
                                 ? std::string(info.param.objectName)
                                 : "MeasureRow" + std::to_string(info.param.row);
                         });

TEST_F(Accessibility, TheTableHoldsEverySpinBoxOfTheWindow)
{
    // findChildren searches the whole tree below the window, day boxes included, so a spin box
    // added without a table entry makes the counts differ. This guards against a new input going
    // unnamed while the parameterised test still passes.
    EXPECT_EQ(window->findChildren<QSpinBox *>().size(),
              int(sizeof kSpinBoxNames / sizeof kSpinBoxNames[0]));
}

// The first tab's names come from the label beside the input, linked as its buddy; a label's
// short form is said in full by both.
TEST_F(Accessibility, FirstTabLabelsAreTheBuddiesOfTheirSpinBoxes)
{
    // Counts the labels that really were compared; without it the loop would pass even if no label
    // had a buddy.
    int linked = 0;
    for (QLabel *label : window->form()->tab->findChildren<QLabel *>()) {
        // The cast gives null both for a label with no buddy and for one whose buddy is some other
        // kind of widget, so headings and the like are skipped.
        auto *box = qobject_cast<QSpinBox *>(label->buddy());
        if (!box)
            continue;
        EXPECT_EQ(accessibleText(label, QAccessible::Name), accessibleText(box, QAccessible::Name))
            << str(label->objectName());
        // A full stop in a name is taken as the sign of an abbreviation, which would be spoken
        // letter by letter. A name on this tab therefore cannot contain one, not even at its end.
        EXPECT_EQ(accessibleText(box, QAccessible::Name).contains(QLatin1Char('.')),
                  false) << str(label->objectName()) << ": a short form read as letters";
        ++linked;
    }
    // Equals the number of kSpinBoxNames entries that come before daysSpinBox. The labels of
    // daysSpinBox and spinBox_runs are checked by member in the two lines below.
    EXPECT_EQ(linked, 13);
    EXPECT_EQ(window->form()->label_15->buddy(), window->form()->daysSpinBox);
    EXPECT_EQ(window->form()->label_36->buddy(), window->form()->spinBox_runs);
}

// A row renamed later (the window names its rows after creating them) renames its day box.
TEST_F(Accessibility, RowDayBoxFollowsTheRowsName)
{
    // The row stands alone, without the main window, so the first expectation sees the name a row
    // has before anyone calls setName.
    CounterMeasure row;
    EXPECT_EQ(str(accessibleText(row.findChild<QSpinBox *>(QStringLiteral("spinBox")),
                                 QAccessible::Name)),
              "Имя меры: срок от начала эпидемии, в днях");
    // The spoken name must be derived again on each setName: a name composed once in the
    // constructor would still say "Имя меры" in the next check.
    row.setName(QStringLiteral("Новая мера"));
    EXPECT_EQ(str(accessibleText(row.findChild<QSpinBox *>(QStringLiteral("spinBox")),
                                 QAccessible::Name)),
              "Новая мера: срок от начала эпидемии, в днях");
}

// ---------------------------------------------------------------- descriptions

struct InputDescription
{
    const char *spinBox;
    const char *label; // the name label, which carries the same words when it has a tooltip
    const char *unit; // in words, not its short form on screen
    const char *words; // the tooltip in plain words; nullptr when there is none
};

void PrintTo(const InputDescription &c, std::ostream *os) { *os << c.spinBox; }

// spinBox_runs is absent because it has no unit, and the day boxes because they share one text;
// each has its own test below. The words must match letter for letter, so rewording a tooltip in
// the form means rewording it here.
const InputDescription kDescriptions[] = {
    {"spinBox_peopleCount", "label", "человек", nullptr},
    {"spinBox_square", "label_5", "условные единицы", nullptr},
    {"spinBox_hospitalCapacity", "label_6", "человек", nullptr},
    {"spinBox_panicLimit", "label_8", "%", nullptr},
    {"spinBox_panicGrow", "label_10", "% в день", nullptr},
    {"spinBox_illIncoming", "label_29", "человек в день",
     "Сколько заражённых вирусом граждан ежедневно приезжают в город"},
    {"spinBox_contPass", "label_12", "%",
     "Под заразностью здесь понимается вероятность того, что (за период в 6 часов) заражённый "
     "вследствие социальных контактов передаст инфекцию хотя бы одному здоровому человеку"},
    {"spinBox_contAct", "label_16", "%",
     "Под заразностью здесь понимается вероятность того, что (за период в 6 часов) заражённый "
     "вследствие социальных контактов передаст инфекцию хотя бы одному здоровому человеку"},
    {"spinBox_lethalityCured", "label_14", "%",
     "Вероятность того, что за период в 12 часов находящийся в больнице пациент погибнет"},
    {"spinBox_lethalityUncured", "label_17", "%",
     "Вероятность того, что за период в 12 часов находящийся в терминальной стадии вне "
     "больницы пациент погибнет"},
    {"spinBox_cureHospProbability", "label_25", "%",
     "Вероятность того, что за период в 12 часов больной, находящийся в больнице, будет "
     "излечен"},
    {"spinBox_cureNonHospProbability", "label_27", "%",
     "Вероятность того, что за период в 12 часов больной, находящийся вне больничного "
     "наблюдения, самостоятельно переборет вирус"},
    {"spinBox_detection", "label_20", "%",
     "Процент обнаруживаемых за 12-часовой период заражённых. Пока не применяются тесты на "
     "вирус, обнаруживаются заражённые только в активном периоде"},
    {"daysSpinBox", "label_15", "дней", nullptr},
};

// Shares the window and the lookups of Accessibility and adds one row of kDescriptions as the
// parameter.
class InputDescriptions : public Accessibility,
                          public ::testing::WithParamInterface<InputDescription>
{
};

TEST_P(InputDescriptions, GiveTheUnitThenTheTooltipsWords)
{
    const InputDescription &c = GetParam();
    auto *box = window->findChild<QSpinBox *>(QString::fromLatin1(c.spinBox));
    auto *label = window->findChild<QLabel *>(QString::fromLatin1(c.label));
    ASSERT_NE(box, nullptr);
    ASSERT_NE(label, nullptr);
    // Builds the expected sentence: "% в день" becomes "Единицы: % в день.". The full stop is
    // added only when the unit does not already end in one, so an abbreviated unit would not get
    // two. Looking at the last byte is enough, since no byte of a Cyrillic letter in UTF-8 equals
    // '.'.
    std::string units = std::string("Единицы: ") + c.unit;
    if (units.back() != '.')
        units += '.';
    // With a tooltip, one space and its words follow the unit sentence; without one, the unit
    // sentence is the whole description. The condition also keeps a null pointer from being
    // appended to the string.
    EXPECT_EQ(str(accessibleText(box, QAccessible::Description)),
              c.words ? units + ' ' + c.words : units);
    // The label repeats the tooltip's words but not the unit, and must have an empty description
    // when the input has no tooltip.
    EXPECT_EQ(str(accessibleText(label, QAccessible::Description)), c.words ? c.words : "");
}

INSTANTIATE_TEST_SUITE_P(EveryInput, InputDescriptions, ::testing::ValuesIn(kDescriptions),
                         [](const ::testing::TestParamInfo<InputDescription> &info) {
                             return std::string(info.param.spinBox);
                         });

// The number of runs counts no unit: its description is its tooltip's words alone.
TEST_F(Accessibility, RunsSpinBoxDescribesItselfInPlainWords)
{
    QSpinBox *runs = window->form()->spinBox_runs;
    EXPECT_EQ(str(accessibleText(runs, QAccessible::Description)),
              "Сколько раз смоделировать один и тот же сценарий. При 1 — один запуск, как "
              "обычно; при большем числе графики показывают медиану запусков и полосу, в "
              "которую попали 90 % запусков.");
    // The tooltip itself must remain rich text. Together with the check above this shows that the
    // description is the tooltip's words without the markup, not a copy of the tooltip.
    EXPECT_TRUE(runs->toolTip().startsWith(QStringLiteral("<html>")));
}

TEST_F(Accessibility, ExactModeCheckBoxDescribesItselfInPlainWords)
{
    EXPECT_EQ(str(accessibleText(window->form()->checkBox_moreMath, QAccessible::Description)),
              "В этом режиме вероятность рассчитывается не с использованием генератора "
              "псевдослучайных числе, а с использованием более сложного и медленного (зато "
              "точного) вихря Мерсенна.");
    EXPECT_EQ(str(accessibleText(window->form()->checkBox_moreMath, QAccessible::Name)),
              "Точный режим (работает медленно!)");
}

// The fifteen day boxes share one description: their unit, then what the day does.
TEST_F(Accessibility, EveryDayBoxDescribesItsUnitAndWhatTheDayDoes)
{
    // The null name makes spinBox() look the box up by row. All the expected texts are equal, so
    // the row index in the message is the only thing that tells which box failed.
    for (int row = 0; row < kMeasureCount; ++row)
        EXPECT_EQ(str(accessibleText(spinBox(nullptr, row), QAccessible::Description)),
                  "Единицы: дни. С какого дня действует мера.")
            << "row " << row;
}

// The pictures: the banner by the words drawn on it, the About tab's two icons alike.
struct PictureName
{
    // A pointer to member, because the table is filled before any window exists; the test applies
    // it to the form of its own window.
    QLabel *MainWindowForm::*label;
    // Serves only the test's name and the printed parameter; the label is reached through the
    // member pointer, so a wrong string here would not fail a test.
    const char *objectName;
    const char *name;
};

void PrintTo(const PictureName &c, std::ostream *os) { *os << c.objectName; }

const PictureName kPictures[] = {
    {&MainWindowForm::label_13, "label_13",
     "Mirelta. Среда полуэмпирического моделирования распространения COVID-19"},
    {&MainWindowForm::label_34, "label_34", "Значок программы Mirelta"},
    {&MainWindowForm::label_35, "label_35", "Значок программы Mirelta"},
};

class PictureNames : public Accessibility, public ::testing::WithParamInterface<PictureName>
{
};

TEST_P(PictureNames, IsAGraphicNamedByWhatItShows)
{
    QLabel *label = window->form()->*GetParam().label;
    // Comes first because the role and the name below matter only for a label that really shows a
    // picture. Qt::ReturnByValue selects the overload that returns the pixmap itself rather than a
    // pointer to it.
    ASSERT_FALSE(label->pixmap(Qt::ReturnByValue).isNull());
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(label);
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), QAccessible::Graphic);
    EXPECT_EQ(str(iface->text(QAccessible::Name)), GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(EveryPicture, PictureNames, ::testing::ValuesIn(kPictures),
                         [](const ::testing::TestParamInfo<PictureName> &info) {
                             return std::string(info.param.objectName);
                         });

// Markup read aloud: tags, entities, or text that still parses as rich text.
bool looksLikeMarkup(const QString &text)
{
    // After "<", optional spaces and an optional slash, a Latin letter or "!" must follow. So
    // "<br/>" and "</p>" match, while "< 30 % & рост >" does not, as its first character after the
    // space is a digit. Both patterns are static and so are built once.
    static const QRegularExpression tag(QStringLiteral("<\\s*/?\\s*[A-Za-z!][^>]*>"));
    // The name or number must follow "&" at once and end in a semicolon: "&quot;" and "&#34;"
    // match, a lone "&" between words does not.
    static const QRegularExpression entity(QStringLiteral("&(#\\d+|[A-Za-z]+);"));
    return tag.match(text).hasMatch() || entity.match(text).hasMatch();
}

// Walks a window and all the widgets below it. The expectations do not stop the walk, so one run
// reports every offending widget by its object name.
void expectNoMarkup(QWidget *top)
{
    // Counts the non-empty descriptions, so that a window where descriptions are missing
    // altogether fails instead of passing for want of anything to check.
    int described = 0;
    QList<QWidget *> widgets = top->findChildren<QWidget *>();
    // findChildren leaves out the widget it is called on, so the window itself is added by hand.
    widgets.prepend(top);
    for (QWidget *w : widgets) {
        const QString name = accessibleText(w, QAccessible::Name);
        const QString description = accessibleText(w, QAccessible::Description);
        EXPECT_FALSE(looksLikeMarkup(name)) << str(w->objectName()) << " name: " << str(name);
        EXPECT_FALSE(looksLikeMarkup(description))
            << str(w->objectName()) << " description: " << str(description);
        described += !description.isEmpty();
    }
    EXPECT_GT(described, 0) << "nothing described at all under " << str(top->objectName());
}

TEST_F(Accessibility, NoNameOrDescriptionOfEitherWindowIsMarkup)
{
    expectNoMarkup(window.get());
    expectNoMarkup(window->results());
    // The run replaces the plots' descriptions with summaries, so the results window is checked a
    // second time with the new texts. The form has to be filled before the button is pressed, as
    // the run takes its inputs from there.
    fillForm(*window, certainCity());
    pressSimulate(*window);
    expectNoMarkup(window->results());
}

// Tests the detector itself, since a pattern that matched nothing would let the test above pass.
// The last case holds "<", ">" and "&" as ordinary signs and must not be reported.
TEST(MarkupCheck, CatchesTagsAndEntities)
{
    EXPECT_TRUE(looksLikeMarkup(QStringLiteral("<html><head/><body><p>x</p></body></html>")));
    EXPECT_TRUE(looksLikeMarkup(QStringLiteral("первая<br/>вторая")));
    EXPECT_TRUE(looksLikeMarkup(QStringLiteral("взятыми &quot;с потолка&quot;")));
    EXPECT_FALSE(looksLikeMarkup(QStringLiteral("Предел паники < 30 % & рост > 0")));
}

// ---------------------------------------------------------------- plots

struct PlotName
{
    const char *objectName;
    QwtPlot *GraphsDialogForm::*plot;
    const char *title;
    const char *leftAxis;
    // Its name for assistive technology: the unit spelled out, not read as letters.
    const char *leftAxisSpoken;
};

void PrintTo(const PlotName &c, std::ostream *os) { *os << c.title; }

// ASecondRunRewritesEverySummary also walks this table, with a fixed count of 5, so a plot added
// here needs that count raised too.
const PlotName kPlots[] = {
    {"totalPlot", &GraphsDialogForm::totalPlot, "Течение эпидемии", "Чел.", "число человек"},
    {"illPlot", &GraphsDialogForm::illPlot, "Динамика заболевания", "Чел.", "число человек"},
    {"diePlot", &GraphsDialogForm::diePlot, "Смертность / выздоровление", "Чел.", "число человек"},
    {"sitPlot", &GraphsDialogForm::sitPlot, "Обстановка", "у.е.", "условные единицы"},
    {"hospitalPlot", &GraphsDialogForm::hospitalPlot, "Больницы", "Чел.", "число человек"},
};

class PlotNames : public Accessibility, public ::testing::WithParamInterface<PlotName>
{
protected:
    // The results window and its plots can be reached before any run, so the names are tested on
    // plots that have not been filled yet.
    QwtPlot *plot() const { return window->results()->form()->*GetParam().plot; }
};

// The accessible children of an interface, as a screen reader walks them.
QList<QAccessibleInterface *> childrenOf(QAccessibleInterface *iface)
{
    QList<QAccessibleInterface *> children;
    // A null interface ends the loop at once and gives an empty list, so callers need no check of
    // their own.
    for (int i = 0; iface && i < iface->childCount(); ++i)
        children.append(iface->child(i));
    return children;
}

// The chart is what takes the keyboard focus and what a screen reader names: the plot's
// canvas. The pane around it carries no name of its own, and the title label is left out,
// so the title is heard once. The legend is a list of the series' names.
TEST_P(PlotNames, PlotIsAChartNamedOnceWithItsParts)
{
    QwtPlot *p = plot();
    // Qt keeps one interface for each object and returns the same pointer on every query. The
    // comparisons of parents, children and list entries below rely on that and compare addresses.
    QAccessibleInterface *chart = QAccessible::queryAccessibleInterface(p->canvas());
    QAccessibleInterface *pane = QAccessible::queryAccessibleInterface(p);
    ASSERT_NE(chart, nullptr);
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(chart->role(), QAccessible::Chart);
    EXPECT_EQ(str(chart->text(QAccessible::Name)), GetParam().title);
    EXPECT_TRUE(chart->state().focusable);
    EXPECT_EQ(pane->role(), QAccessible::Pane);
    EXPECT_EQ(str(pane->text(QAccessible::Name)), "");
    EXPECT_EQ(chart->parent(), pane);

    const QList<QAccessibleInterface *> parts = childrenOf(pane);
    EXPECT_TRUE(parts.contains(chart));
    EXPECT_FALSE(parts.contains(QAccessible::queryAccessibleInterface(p->titleLabel())));
    // Leaving out the title label is not enough: no other part, such as the legend or an axis, may
    // carry the title as its name either, or it would be heard twice.
    for (QAccessibleInterface *part : parts) {
        if (part != chart) {
            EXPECT_NE(str(part->text(QAccessible::Name)), GetParam().title);
        }
    }

    EXPECT_EQ(str(accessibleText(p->axisWidget(QwtPlot::xBottom), QAccessible::Name)), "Ось: Дни");
    // For a plot of people the expected name is "Ось: число человек".
    EXPECT_EQ(str(accessibleText(p->axisWidget(QwtPlot::yLeft), QAccessible::Name)),
              std::string("Ось: ") + GetParam().leftAxisSpoken);

    // QwtPlot::legend() returns the abstract legend type, while contentsWidget() belongs to
    // QwtLegend, hence the cast and the null check after it.
    const auto *legend = qobject_cast<QwtLegend *>(p->legend());
    ASSERT_NE(legend, nullptr);
    // The accessibility query takes a non-const object, and legend is held here as const; the test
    // changes nothing through the pointer.
    QAccessibleInterface *list = QAccessible::queryAccessibleInterface(const_cast<QwtLegend *>(legend));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->role(), QAccessible::List);
    EXPECT_TRUE(parts.contains(list));
    const auto labels = legend->contentsWidget()->findChildren<QwtLegendLabel *>();
    // Without this check an empty legend would satisfy the size comparison and skip the loop, and
    // the test would pass having examined nothing.
    ASSERT_FALSE(labels.isEmpty());
    const QList<QAccessibleInterface *> entries = childrenOf(list);
    // An ASSERT, because the loop indexes both lists with the same i. The entries must also come
    // in the same order as the label widgets, as they are compared pair by pair.
    ASSERT_EQ(entries.size(), labels.size());
    for (int i = 0; i < labels.size(); ++i) {
        EXPECT_EQ(entries[i], QAccessible::queryAccessibleInterface(labels[i]));
        EXPECT_EQ(entries[i]->role(), QAccessible::ListItem);
        EXPECT_EQ(entries[i]->text(QAccessible::Name), labels[i]->text().text());
        EXPECT_EQ(entries[i]->parent(), list);
    }
}

// The fixture never starts a run and each test has a new window, so this sees the text the plots
// are created with.
TEST_P(PlotNames, DescriptionSaysNoRunYetBeforeTheFirstRun)
{
    EXPECT_EQ(str(accessibleText(plot()->canvas(), QAccessible::Description)),
              "Моделирование ещё не проводилось.");
}

INSTANTIATE_TEST_SUITE_P(EveryPlot, PlotNames, ::testing::ValuesIn(kPlots),
                         [](const ::testing::TestParamInfo<PlotName> &info) {
                             return std::string(info.param.objectName);
                         });

// ---------------------------------------------------------------- plot summaries after a run

QPointF peak(const QVector<QPointF> &points)
{
    // Of several equal highest points max_element gives the first, so a value that stays at its
    // limit is dated by the day it was first reached. The result is dereferenced unchecked, so the
    // series must not be empty.
    return *std::max_element(points.begin(), points.end(),
                             [](const QPointF &a, const QPointF &b) { return a.y() < b.y(); });
}

// The bar series hold values without a position, so only the height is returned. The list must not
// be empty here either.
double peak(const QList<double> &values) { return *std::max_element(values.begin(), values.end()); }

double sum(const QList<double> &values)
{
    double total = 0;
    for (double v : values)
        total += v;
    return total;
}

// Rounds to the nearest whole number, halves away from zero: 2.5 gives "3".
std::string n(double value) { return std::to_string(std::llround(value)); }
// A count of people as it is spoken ("3 человека"); the forms are checked with the readout.
std::string people(double value) { return Readout::people(value).toStdString(); }
// Rounds the position up to the day it falls in: 8.5 gives "9", while 8.0 stays "8". The rounding
// after ceil only turns the result into an integer, so that no decimals are printed.
std::string day(double x) { return std::to_string(std::llround(std::ceil(x))); }

std::string russianFraction(double value)
{
    // QString::number ignores the locale and writes a point, which the next line turns into the
    // Russian decimal comma: 0.5 becomes "0,50". Two decimals are always kept.
    std::string s = QString::number(value, 'f', 2).toStdString();
    std::replace(s.begin(), s.end(), '.', ',');
    return s;
}

class PlotSummaries : public Accessibility
{
protected:
    // The order matters: the form is filled, the run started, and only then are the series read
    // back from the plots. The tests then build their expected sentences from the data the plots
    // really hold.
    void SetUp() override
    {
        fillForm(*window, certainCity());
        pressSimulate(*window);
        shown = plottedSeries(*window->results()->form());
        // Gives the tests bedsFullAt, the one value they take from this second run; all the other
        // figures come from shown.
        run = runSimulation(certainCity(), RandomSource(true, 3, 4));
    }

    // Takes a member pointer so that both a named plot and the plot field of a kPlots entry can be
    // passed. The parentheses in the body are needed because ->* binds less tightly than the ->
    // that follows.
    std::string description(QwtPlot *GraphsDialogForm::*plot) const
    {
        // The chart, which a screen reader speaks with the focus.
        return str(accessibleText((window->results()->form()->*plot)->canvas(),
                                  QAccessible::Description));
    }

    ResultSeries shown; // what the plots hold
    ResultSeries run;   // the same inputs run afresh: equal outside the activity draws
};

TEST_F(PlotSummaries, TotalGivesThePeakOfTheInfectedAndTheEnd)
{
    const QPointF top = peak(shown.infected);
    // The peak gives both a count, from y, and a day, from x; the two closing figures are the last
    // points of their series.
    EXPECT_EQ(description(&GraphsDialogForm::totalPlot),
              "Пик заражённых: " + people(top.y()) + ", день " + day(top.x()) +
                  ". Незаражённых в конце: " + people(shown.uninfected.last().y()) +
                  ". Погибших в конце: " + people(shown.dead.last().y()) + ".");
}

TEST_F(PlotSummaries, HospitalGivesThePeakAndTheDayTheBedsRanOut)
{
    const QPointF top = peak(shown.occupiedBeds);
    // Checked first because the sentence below spells out day 1 as a literal. If the city's rules
    // change, this fails with the reason rather than with a mismatch in the text.
    ASSERT_EQ(run.bedsFullAt, 1.0) << "fifty beds fill at the second step";
    EXPECT_EQ(description(&GraphsDialogForm::hospitalPlot),
              "Наибольшая занятость: " + n(top.y()) + " койкомест, день " + day(top.x()) +
                  ". Места закончились на день 1.");
}

TEST_F(PlotSummaries, StagesGiveEachStagesPeakAndTheHealthyAtTheEnd)
{
    // The stages are given by height alone, without a day, and each peak is searched separately,
    // so the three need not fall on the same bar. The healthy figure is the last bar, not the
    // highest.
    EXPECT_EQ(description(&GraphsDialogForm::illPlot),
              "Столбцов: " + std::to_string(shown.healthyBars.size()) +
                  ", по одному на полдня. Пик инкубационного периода: " +
                  people(peak(shown.incubationBars)) + ", активно болеющих: " +
                  people(peak(shown.activeBars)) + ", терминальной стадии: " +
                  people(peak(shown.terminalBars)) + ". Здоровых в конце: " +
                  people(shown.healthyBars.last()) + ".");
}

TEST_F(PlotSummaries, DailyGivesTheTotalsAndTheWorstTwoDays)
{
    // On a tie the first pair of days is taken, so the summary has to settle ties the same way.
    const auto worst = std::max_element(shown.deathsPerDay.begin(), shown.deathsPerDay.end());
    const int i = int(worst - shown.deathsPerDay.begin());
    // Each entry covers two days, so index i stands for days 2i+1 and 2i+2: index 0 is "1–2" and
    // index 4 is "9–10". Recoveries are expected as a bare number, without the word for people
    // that the deaths carry.
    EXPECT_EQ(description(&GraphsDialogForm::diePlot),
              "Погибло всего: " + people(sum(shown.deathsPerDay)) + ", больше всего за два дня: " +
                  people(*worst) + " (дни " + std::to_string(2 * i + 1) + "–" +
                  std::to_string(2 * i + 2) + "). Выздоровлений всего: " +
                  n(sum(shown.recoveriesPerDay)) + ".");
}

TEST_F(PlotSummaries, SituationGivesTheHighestValuesAndThePanic)
{
    // Panic is held as a fraction and spoken as a percentage, so 0.2 is expected as "20 %". The
    // other two figures are expected as fractions with two decimals.
    const QPointF panic = peak(shown.panic);
    EXPECT_EQ(description(&GraphsDialogForm::sitPlot),
              "В условных единицах. Заразность окружения до " +
                  russianFraction(peak(shown.infectiousness).y()) +
                  ", социальная активность до " + russianFraction(peak(shown.activity).y()) +
                  ". Наибольшая паника: " + n(100 * panic.y()) + " %, день " + day(panic.x()) +
                  ".");
}

// The certain city's own figures, worked out by hand from its rules: a summary that reads
// the wrong series shows here even where the formats above would agree.
TEST_F(PlotSummaries, CertainCityFiguresAreTheOnesItsRulesGive)
{
    // 40 days: 20 iterations, 40 steps; panic rises by 5 % to its limit 20 %, reached
    // after the fourth iteration, so the fifth (days 8 and 9) runs at 20 %.
    EXPECT_EQ(shown.healthyBars.size(), 40);
    // Only a fragment is searched for, which leaves the other figures of the sentence free. The
    // expected text is a literal and takes nothing from shown, so a mistake shared by the series
    // and the helpers cannot hide here.
    EXPECT_NE(description(&GraphsDialogForm::sitPlot).find("Наибольшая паника: 20 %, день 9."),
              std::string::npos)
        << description(&GraphsDialogForm::sitPlot);
    // Nobody lives in the city and nobody recovers.
    EXPECT_NE(description(&GraphsDialogForm::totalPlot).find("Незаражённых в конце: 0 человек."),
              std::string::npos);
    EXPECT_NE(description(&GraphsDialogForm::diePlot).find("Выздоровлений всего: 0."),
              std::string::npos);
    // Fifty beds, doubled from the iteration at day 22.
    EXPECT_NE(description(&GraphsDialogForm::hospitalPlot).find("Наибольшая занятость: 100 "),
              std::string::npos)
        << description(&GraphsDialogForm::hospitalPlot);
}

TEST_F(PlotSummaries, ASecondRunRewritesEverySummary)
{
    // The old texts have to be copied before the second run, as the same plots are about to be
    // given new ones.
    std::string before[5];
    for (int i = 0; i < 5; ++i)
        before[i] = description(kPlots[i].plot);
    // Only the length changes; the other inputs keep the values from SetUp. Forty days gave 40
    // bars in 20 iterations, two for each, and a single day still takes one whole iteration, hence
    // the 2 bars expected at the end.
    window->form()->daysSpinBox->setValue(1);
    pressSimulate(*window);
    for (int i = 0; i < 5; ++i)
        EXPECT_NE(description(kPlots[i].plot), before[i]) << kPlots[i].title;
    // The comma after the number keeps the fragment from matching a longer count such as 20.
    EXPECT_NE(description(&GraphsDialogForm::illPlot).find("Столбцов: 2,"), std::string::npos);
}

} // namespace
