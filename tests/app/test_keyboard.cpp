// The keyboard's way through the main window: Tab walks every tab in reading order, the list
// of measures scrolls to the row that focus enters from outside, and Ctrl+Return starts a
// run from anywhere, handing the keyboard to the results and back on Escape. Names are read
// through Qt's accessibility interface, as a screen reader hears them.
#include "counter_measure.h"
#include "counter_measure_form.h"
#include "graphs_dialog.h"
#include "graphs_dialog_form.h"
#include "main_window.h"
#include "main_window_form.h"
#include "simulation.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <qwt_plot.h>
#include <qwt_plot_canvas.h>

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Qt hands out UTF-8 here, the same encoding as the Cyrillic literals in the tables, so names
// compare as plain strings and a failure prints them readably.
std::string str(const QString &s) { return s.toStdString(); }

// What a screen reader says for the focused widget: its name, or for the tab bar the name
// of the tab it stands on.
std::string spokenFocus()
{
    // Both missing cases give a bracketed text instead of stopping the test, so a lost focus shows
    // up as a wrong entry in the compared list or in the failure message.
    QWidget *focus = QApplication::focusWidget();
    if (!focus)
        return "(nothing)";
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(focus);
    if (!iface)
        return "(no interface)";
    // The tab bar is a single widget whose tabs are accessible children. Taking the focused child
    // turns the bar into, for example, "Противодействие, вкладка 2 из 3". A widget without such a
    // child keeps its own interface.
    if (QAccessibleInterface *child = iface->focusChild())
        iface = child;
    // A text without a name of its own is read from its line at the start.
    QAccessibleTextInterface *text = iface->textInterface();
    // A name wins over the content, so this branch is left to unnamed texts such as those on the
    // About tab. The start and end that Qt reports for the line are required arguments and are not
    // used further.
    if (iface->text(QAccessible::Name).isEmpty() && text) {
        int start = 0, end = 0;
        return str(text->textAtOffset(0, QAccessible::LineBoundary, &start, &end).trimmed());
    }
    return str(iface->text(QAccessible::Name));
}

// The application's active window, with its keyboard focus, is `window` within a few
// seconds. The window system's own activation may come first; the focus follows it.
bool becomesActive(QWidget *window)
{
    // Activation arrives through the event loop, so each round lets events run for 10 ms before
    // looking again, up to 5000 ms. The last comparison decides the result, not the clock: a
    // window that becomes active during the final wait still counts.
    QElapsedTimer clock;
    clock.start();
    while (QApplication::activeWindow() != window && !clock.hasExpired(5000))
        QTest::qWait(10);
    return QApplication::activeWindow() == window;
}

// The spoken name of a measure's day box is the measure's own name plus a fixed ending, so
// dayBox("Остановка транспорта") gives "Остановка транспорта: срок от начала эпидемии, в днях".
std::string dayBox(const char *measure)
{
    return std::string(measure) + ": срок от начала эпидемии, в днях";
}

// Gives each test a fresh main window that is on screen and active. Qt reports a focus widget only
// for the active window, so without activation every focus check would see nothing.
class KeyboardWindow : public ::testing::Test
{
protected:
    // The window has to be exposed before it can be activated, hence two waits. A fatal failure
    // here makes GoogleTest skip the test body, so no test goes on with a window that cannot take
    // the keyboard.
    void SetUp() override
    {
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    // Events are processed after the switch so that pending layout and show events are delivered
    // before a caller sets focus or measures positions on the new page.
    void showTab(int index)
    {
        form.tabWidget->setCurrentIndex(index);
        QCoreApplication::processEvents();
    }

    // Must stay declared before `form`: members are initialised in declaration order, and `form`
    // is a reference obtained through this pointer.
    std::unique_ptr<MainWindow> window = std::make_unique<MainWindow>();
    const MainWindowForm &form = *window->form();
};

// ---------------------------------------------------------------- Tab order

struct TabWalk
{
    // Becomes the test's suffix through the generator below, so it has to be unique in the table
    // and made of ASCII letters, digits or underscores.
    const char *name;
    int tab;
    std::vector<int> checkedRows; // rows switched on first: their day boxes join the walk
    std::vector<std::string> order; // from the tab bar round to the bar again
};

// GoogleTest finds this overload by argument type and prints the case's name in place of the raw
// bytes of the struct.
void PrintTo(const TabWalk &walk, std::ostream *os) { *os << walk.name; }

// The bar lies below the tabs, so its three stops close each walk whichever page is shown. It is
// defined above kWalks because that table's initialiser reads it; within one source file, objects
// are initialised from top to bottom.
const std::vector<std::string> kBottomBar = {"Моделировать на:", "Запусков:", "Моделировать"};

// Joins two stretches of a walk. The left list is taken by value and extended, so the shared
// constants stay as they are. In the table a bare braced list cannot be an operand, which is why
// the lists there are spelled out as std::vector<std::string>.
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string> &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// In the order Tab meets them, between the tab bar and the first measure. Like the bottom bar, it
// has to be initialised before kWalks.
const std::vector<std::string> kPresets = {"Меры отсутствуют", "Поздние меры", "Оптимальные меры",
                                           "Жёсткие меры"};

// Each order starts with the bar itself. With all measures off the second tab has 1 + 4 + 15 + 3 =
// 23 stops; switching on rows 0, 7 and 14, the first, middle and last of the fifteen, adds a day
// box right after each of their check boxes and makes 26.
const TabWalk kWalks[] = {
    {"Parameters", 0, {},
     std::vector<std::string>{"Параметры эпидемии, вкладка 1 из 3",
                              // the city, top to bottom
                              "Население:", "Площадь:", "Вместимость больниц", "Предел паники",
                              "Скорость прироста паники", "Приток больных",
                              // the virus, top to bottom
                              "Заразность во время инкубационного периода:",
                              "Заразность во время активного периода:",
                              "Вероятность смерти при больничном лечении",
                              "Вероятность смерти БЕЗ больничного лечения",
                              "Процент выздоровления в больнице",
                              "Процент выздоровления вне больницы",
                              "Качество обнаружения заражённых"}
         + kBottomBar},
    {"MeasuresAllOff", 1, {},
     std::vector<std::string>{"Противодействие, вкладка 2 из 3"} + kPresets
         + std::vector<std::string>{"Карантин для приезжающих", "Проверки температуры",
                                    "Закрытие границы", "Отмена концертов",
                                    "Закрытие школ и ВУЗов", "Закрытие кафе-клубов-музеев",
                                    "Повсеместная дезинфекция", "Остановка транспорта",
                                    "Полный всеобщий (домашний) карантин",
                                    "Интенсивное лечение больных", "Открытие успешного лечения",
                                    "Удвоение койкомест в больницах", "Ещё удвоение койкомест",
                                    "Вирусные тесты", "Разработка вакцины"}
         + kBottomBar},
    {"MeasuresFirstMiddleLastOn", 1, {0, 7, 14},
     std::vector<std::string>{"Противодействие, вкладка 2 из 3"} + kPresets
         + std::vector<std::string>{"Карантин для приезжающих",
                                    dayBox("Карантин для приезжающих"), "Проверки температуры",
                                    "Закрытие границы", "Отмена концертов",
                                    "Закрытие школ и ВУЗов", "Закрытие кафе-клубов-музеев",
                                    "Повсеместная дезинфекция", "Остановка транспорта",
                                    dayBox("Остановка транспорта"),
                                    "Полный всеобщий (домашний) карантин",
                                    "Интенсивное лечение больных", "Открытие успешного лечения",
                                    "Удвоение койкомест в больницах", "Ещё удвоение койкомест",
                                    "Вирусные тесты", "Разработка вакцины",
                                    dayBox("Разработка вакцины")}
         + kBottomBar},
    {"About", 2, {},
     std::vector<std::string>{"О программе, вкладка 3 из 3",
                              // the text, each by its first line as shown
                              "Среда полуэмпирического моделирования", "Внимание, внимание!",
                              "Версия 1.0", "Разработчик: команда Mirelta (maintainers@mirelta.org)",
                              "Точный режим (работает медленно!)"}
         + kBottomBar},
};

// Runs both directions over each entry of kWalks, with one shared walk that differs only in the
// key pressed.
class TabOrder : public KeyboardWindow, public ::testing::WithParamInterface<TabWalk>
{
protected:
    // The names focus passes through from the tab bar, one key press at a time, until it
    // is back on the bar (at most twice the expected count).
    std::vector<std::string> walk(int key)
    {
        const TabWalk &w = GetParam();
        showTab(w.tab);
        // Rows are switched on before the walk starts and the events are let through, so the day
        // boxes can already take focus when the first key is pressed.
        for (int row : w.checkedRows)
            window->measureRows()[row]->setChecked(true);
        QCoreApplication::processEvents();
        QWidget *bar = form.tabWidget->findChild<QTabBar *>();
        // The walk starts from a known widget, whatever had focus when the window opened.
        bar->setFocus(Qt::TabFocusReason);
        std::vector<std::string> seen{spokenFocus()};
        // The limit ends a walk that never gets back to the bar. On the About tab, with 9 expected
        // names, the ninth press returns to the bar and stops the loop; a cycle that misses the
        // bar stops after 18 presses with 19 names, which cannot equal the expected list.
        for (std::size_t i = 0; i < 2 * w.order.size(); ++i) {
            // The key goes to whichever widget holds focus at that moment, so each press continues
            // from where the last one led.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
            // Compared by widget and not by spoken name, so two stops with the same name could not
            // end the walk early. The bar is not recorded a second time.
            if (QApplication::focusWidget() == bar)
                break;
            seen.push_back(spokenFocus());
        }
        return seen;
    }
};

TEST_P(TabOrder, TabWalksTheTabInReadingOrder)
{
    EXPECT_EQ(walk(Qt::Key_Tab), GetParam().order);
}

TEST_P(TabOrder, ShiftTabWalksItBackwards)
{
    std::vector<std::string> expected = GetParam().order;
    // The bar remains first because both walks start there; only the rest turns round. {bar, A, B,
    // C} becomes {bar, C, B, A}.
    std::reverse(expected.begin() + 1, expected.end());
    // Qt reports Shift+Tab as a key of its own, Key_Backtab, so no modifier is needed.
    EXPECT_EQ(walk(Qt::Key_Backtab), expected);
}

// Uses the case name as suffix, giving names such as
// EveryTab/TabOrder.TabWalksTheTabInReadingOrder/About in place of a bare index.
INSTANTIATE_TEST_SUITE_P(EveryTab, TabOrder, ::testing::ValuesIn(kWalks),
                         [](const ::testing::TestParamInfo<TabWalk> &info) {
                             return std::string(info.param.name);
                         });

// ---------------------------------------------------------------- the list follows focus

struct ListEntry
{
    const char *name;
    // A pointer to a member and not to a widget: the table is built before any window exists, and
    // each test applies it to its own form.
    QWidget *MainWindowForm::*from; // focused before the key
    int key;
    // True puts the list at its bottom so that row 0 is out of sight; false puts it at the top,
    // which hides row 14.
    bool scrolledToEnd; // where the list stands before: the far end from the target
    int row;            // the row focus enters
    bool checked;       // the row is on, so Shift+Tab lands on its day box
};

void PrintTo(const ListEntry &e, std::ostream *os) { *os << e.name; }

QWidget *MainWindowForm::*const kLastPreset =
    reinterpret_cast<QWidget *MainWindowForm::*>(&MainWindowForm::pushButton_hardMeasures);
QWidget *MainWindowForm::*const kDays =
    reinterpret_cast<QWidget *MainWindowForm::*>(&MainWindowForm::daysSpinBox);

// Tab enters the list from above at row 0 and lands on the check box whether the row is on or off.
// Shift+Tab enters from below at row 14 and lands on the last stop of that row: the check box when
// it is off, the day box when it is on.
const ListEntry kEntries[] = {
    {"TabFromTheLastPreset", kLastPreset, Qt::Key_Tab, true, 0, false},
    {"TabFromTheLastPresetToACheckedRow", kLastPreset, Qt::Key_Tab, true, 0, true},
    {"ShiftTabFromTheDays", kDays, Qt::Key_Backtab, false, 14, false},
    {"ShiftTabFromTheDaysToADayBox", kDays, Qt::Key_Backtab, false, 14, true},
};

class ListFollowsFocus : public KeyboardWindow, public ::testing::WithParamInterface<ListEntry>
{
};

// Translates the widget's rectangle into viewport coordinates and asks for full containment on
// both axes, so a widget cut by an edge counts as outside. The widget must be a descendant of the
// viewport, as mapTo requires.
bool insideViewport(const QScrollArea *list, const QWidget *widget)
{
    const QRect inViewport(widget->mapTo(list->viewport(), QPoint(0, 0)), widget->size());
    return list->viewport()->rect().contains(inViewport);
}

// Looks at the vertical extent only, so a row wider than the viewport can still pass. In a
// viewport 200 high, a row 30 high passes at y 170, where it ends exactly at the edge, and fails
// at y 171.
bool insideViewportHeight(const QScrollArea *list, const QWidget *widget)
{
    const int top = widget->mapTo(list->viewport(), QPoint(0, 0)).y();
    return top >= 0 && top + widget->height() <= list->viewport()->height();
}

TEST_P(ListFollowsFocus, TheRowFocusEntersIsInsideTheViewport)
{
    const ListEntry &e = GetParam();
    showTab(1);
    CounterMeasure *row = window->measureRows()[e.row];
    // The row's state is set before anything is measured, and the events after it let the layout
    // settle, so the scroll range read next belongs to the list as it will be during the key
    // press.
    row->setChecked(e.checked);
    QCoreApplication::processEvents();
    QScrollArea *list = form.scrollArea;
    QScrollBar *bar = list->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0) << "the rows must not all fit, or nothing is tested";
    bar->setValue(e.scrolledToEnd ? bar->maximum() : bar->minimum());
    QCoreApplication::processEvents();

    // The day box is expected in one case of four, Shift+Tab into a checked row. The casts give
    // both branches one type, since pointers to a spin box and a check box have no common type for
    // the conditional.
    QWidget *target = e.checked && e.key == Qt::Key_Backtab
                          ? static_cast<QWidget *>(row->form()->spinBox)
                          : static_cast<QWidget *>(row->form()->checkBox);
    // Without this the final checks could pass on a list that never scrolled.
    ASSERT_FALSE(insideViewport(list, target)) << "the row must start out of sight";

    (const_cast<MainWindowForm &>(form).*e.from)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(e.key));
    QCoreApplication::processEvents();
    // Fatal, because the position checks that follow say nothing if focus landed on another
    // widget.
    ASSERT_EQ(QApplication::focusWidget(), target) << "focus went to " << spokenFocus();
    EXPECT_TRUE(insideViewport(list, target))
        << "at y " << target->mapTo(list->viewport(), QPoint(0, 0)).y() << ", viewport height "
        << list->viewport()->height();
    // Showing the focused box is not enough: the row around it has to be visible from top to
    // bottom too.
    EXPECT_TRUE(insideViewportHeight(list, row))
        << "the whole row shows: row at " << row->mapTo(list->viewport(), QPoint(0, 0)).x() << ","
        << row->mapTo(list->viewport(), QPoint(0, 0)).y() << " size " << row->width() << "x"
        << row->height() << ", viewport " << list->viewport()->width() << "x"
        << list->viewport()->height();
}

INSTANTIATE_TEST_SUITE_P(FromOutside, ListFollowsFocus, ::testing::ValuesIn(kEntries),
                         [](const ::testing::TestParamInfo<ListEntry> &info) {
                             return std::string(info.param.name);
                         });

// The counterpart of the tests above: focus that comes with the mouse reason must leave the list
// where it is, though the same row scrolls into view when Tab enters it.
TEST_F(KeyboardWindow, AClickOnAPartlyHiddenRowDoesNotScrollTheList)
{
    showTab(1);
    QScrollBar *bar = form.scrollArea->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    // Half way leaves room to move both ways. With a maximum of 100 the bar stands at 50, and a
    // jump to row 0 would lower it.
    bar->setValue(bar->maximum() / 2);
    QCoreApplication::processEvents();
    const int before = bar->value();
    // Setting focus with the mouse reason stands in for the click, without toggling the check box.
    window->measureRows()[0]->form()->checkBox->setFocus(Qt::MouseFocusReason);
    QCoreApplication::processEvents();
    EXPECT_EQ(bar->value(), before) << "the list moved under the pointer";
}

// ---------------------------------------------------------------- Ctrl+Return

struct RunKeyPlace
{
    const char *name;
    int tab;
    // A function and not a member pointer, because the tab bar and the rows are not fields of the
    // form, and one place needs its row switched on first. Lambdas without captures convert to
    // this type.
    QWidget *(*widget)(const MainWindow &);
};

void PrintTo(const RunKeyPlace &p, std::ostream *os) { *os << p.name; }

// Nine places: the tab bar, widgets on each of the three pages, and two in the bottom bar. For
// those two the tab number only sets which page is showing above.
const RunKeyPlace kRunKeyPlaces[] = {
    {"TabBar", 0, [](const MainWindow &w) -> QWidget * { return w.form()->tabWidget->findChild<QTabBar *>(); }},
    {"Population", 0, [](const MainWindow &w) -> QWidget * { return w.form()->spinBox_peopleCount; }},
    {"Detection", 0, [](const MainWindow &w) -> QWidget * { return w.form()->spinBox_detection; }},
    {"Preset", 1, [](const MainWindow &w) -> QWidget * { return w.form()->pushButton_lateMeasures; }},
    {"RowCheckBox", 1, [](const MainWindow &w) -> QWidget * { return w.measureRows()[3]->form()->checkBox; }},
    {"RowDayBox", 1, [](const MainWindow &w) -> QWidget * {
         // Checked as a side effect of the lookup. The test lets events run between this call and
         // setting the focus, so the day box is ready to take it.
         w.measureRows()[5]->setChecked(true);
         return w.measureRows()[5]->form()->spinBox;
     }},
    {"ExactMode", 2, [](const MainWindow &w) -> QWidget * { return w.form()->checkBox_moreMath; }},
    {"Days", 2, [](const MainWindow &w) -> QWidget * { return w.form()->daysSpinBox; }},
    {"SimulateButton", 1, [](const MainWindow &w) -> QWidget * { return w.form()->pushButton; }},
};

class RunKey : public KeyboardWindow, public ::testing::WithParamInterface<RunKeyPlace>
{
};

// Follows one full trip: focus a place, run with the shortcut, find the keyboard in the results,
// come back with Escape, then press plain Return in the same place.
TEST_P(RunKey, CtrlReturnRunsFromAnywhereInTheWindow)
{
    // A short simulation, as the real one runs here, and a value that differs from the form's
    // default of 100.
    form.daysSpinBox->setValue(4);
    int runs = 0;
    // Counts the calls and still passes the inputs to the real simulation, so there is a result to
    // show. `runs` is captured by reference and lives in the test body, so the runner must not be
    // called once the body has ended.
    window->setSimulationRunner([&runs](const SimulationInputs &in) {
        ++runs;
        return runSimulation(in);
    });
    // The page comes first: a widget on a hidden page cannot hold the focus. Only then is the
    // place looked up, which may itself change a row.
    showTab(GetParam().tab);
    QWidget *place = GetParam().widget(*window);
    QCoreApplication::processEvents();
    place->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), place);
    const int daysBefore = form.daysSpinBox->value();

    QTest::keyClick(place, Qt::Key_Return, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(window->results()->isVisible());
    EXPECT_EQ(form.daysSpinBox->value(), daysBefore) << "the key must not reach the form";
    // The run announces itself: the results take the keyboard, on the course plot.
    QWidget *course = window->results()->form()->totalPlot->canvas();
    // Waiting for activation comes before the focus check, since until then the focus widget may
    // still belong to the main window.
    EXPECT_TRUE(becomesActive(window->results()));
    EXPECT_EQ(QApplication::focusWidget(), course) << "focus on " << spokenFocus();

    // Escape goes back to the form, to the widget the key was typed in.
    QTest::qWait(200); // the button's own release after the shortcut
    // Sent to the focused widget, which by now is in the results window and not in the form.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(window->results()->isVisible());
    EXPECT_TRUE(becomesActive(window.get()));
    EXPECT_EQ(QApplication::focusWidget(), place) << "focus on " << spokenFocus();

    // Plain Return starts nothing, but on the button itself, which it presses.
    QTest::keyClick(place, Qt::Key_Return);
    // For the Simulate button the count goes from 1 to 2. In the other eight places it stays at 1,
    // and that includes the preset, which is a push button as well.
    EXPECT_EQ(runs, place == form.pushButton ? 2 : 1);
}

INSTANTIATE_TEST_SUITE_P(Everywhere, RunKey, ::testing::ValuesIn(kRunKeyPlaces),
                         [](const ::testing::TestParamInfo<RunKeyPlace> &info) {
                             return std::string(info.param.name);
                         });

// Needs neither a shown window nor focus, so it builds its own window and does without the
// fixture.
TEST(RunKeyDescription, TheSimulateButtonSaysWhichKeysRunIt)
{
    MainWindow window;
    QPushButton *button = window.form()->pushButton;
    EXPECT_EQ(button->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Return));
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(button);
    ASSERT_NE(iface, nullptr);
    // The keys belong in the description only: the name stays the bare caption, the same one the
    // Tab walks expect to hear.
    EXPECT_EQ(str(iface->text(QAccessible::Name)), "Моделировать");
    EXPECT_EQ(str(iface->text(QAccessible::Description)),
              "Запускает моделирование. Клавиши: Ctrl+Return.");
}

} // namespace
