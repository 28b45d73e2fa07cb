// What a screen reader is told, by focus and name changes (the events it speaks): the end of
// a run, a switch of tab by keyboard, the effect of a preset; and what it must not hear, an
// unnamed page stack or a measure row read as a window between a row and its group.
#include "accessibility.h"
#include "counter_measure.h"
#include "counter_measure_form.h"
#include "graphs_dialog.h"
#include "graphs_dialog_form.h"
#include "main_window.h"
#include "main_window_form.h"
#include "measure_catalogue.h"
#include "simulation.h"
#include "simulation_form.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <qwt_plot.h>
#include <qwt_plot_canvas.h>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

std::string str(const QString &s) { return s.toStdString(); }

// What a widget reads as, to a screen reader: its name, or for the tab bar the name of the
// tab it stands on.
std::string spokenName(QWidget *widget)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(widget);
    if (!iface)
        return "(no interface)";
    if (QAccessibleInterface *child = iface->focusChild())
        iface = child;
    return str(iface->text(QAccessible::Name));
}

std::string spokenFocus()
{
    QWidget *focus = QApplication::focusWidget();
    return focus ? spokenName(focus) : "(nothing)";
}

// The application's active window is `window` within a few seconds (the window system's own
// activation may come first; the keyboard focus follows the application's).
bool becomesActive(QWidget *window)
{
    QElapsedTimer clock;
    clock.start();
    while (QApplication::activeWindow() != window && !clock.hasExpired(5000))
        QTest::qWait(10);
    return QApplication::activeWindow() == window;
}

// The button the run key presses has come up again (a shortcut holds it down for a moment,
// and a key while it is down presses nothing).
bool buttonUp(const QPushButton *button)
{
    QElapsedTimer clock;
    clock.start();
    while (button->isDown() && !clock.hasExpired(5000))
        QTest::qWait(10);
    return !button->isDown();
}

// One accessibility event as a screen reader gets it: the object (or the child the event
// names) and the name it reads.
struct Heard
{
    QAccessible::Event type;
    QObject *object;
    std::string name;
    QAccessible::Role role;
};

// Records, while it lives, where the keyboard focus lands (the moves a screen reader is told
// of) and, where Qt's accessibility bridge is on (the display area's screen-reader run), the
// events Qt sends to it. Without a bridge Qt sends none.
class EventRecorder : public QObject
{
public:
    EventRecorder()
    {
        recorder() = this;
        previous = QAccessible::installUpdateHandler(&EventRecorder::note);
        qApp->installEventFilter(this);
    }
    ~EventRecorder() override
    {
        qApp->removeEventFilter(this);
        QAccessible::installUpdateHandler(previous);
        recorder() = nullptr;
    }

    static bool bridgeOn() { return QAccessible::isActive(); }

    // The names of the widgets focus came to, in order, and the widgets.
    std::vector<std::string> focusLandings() const { return landings; }
    std::vector<QObject *> focusWidgets() const { return landedOn; }
    // The names read by the focus events sent to the bridge, in order.
    std::vector<std::string> focusEvents() const
    {
        std::vector<std::string> names;
        for (const Heard &h : heard)
            if (h.type == QAccessible::Focus)
                names.push_back(h.name);
        return names;
    }
    // The names `object` took by name changes sent to the bridge, in order.
    std::vector<std::string> nameChanges(QObject *object) const
    {
        std::vector<std::string> names;
        for (const Heard &h : heard)
            if (h.type == QAccessible::NameChanged && h.object == object)
                names.push_back(h.name);
        return names;
    }

    // The words of the notifications shown, in order.
    std::vector<std::string> notices() const
    {
        std::vector<std::string> names;
        for (const Heard &h : heard)
            if (h.type == QAccessible::ObjectShow && h.role == QAccessible::Notification)
                names.push_back(h.name);
        return names;
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::FocusIn && watched->isWidgetType()) {
            landings.push_back(spokenName(static_cast<QWidget *>(watched)));
            landedOn.push_back(watched);
        }
        return false;
    }

private:
    static EventRecorder *&recorder()
    {
        static EventRecorder *current = nullptr;
        return current;
    }
    static void note(QAccessibleEvent *event)
    {
        if (!recorder())
            return;
        QAccessibleInterface *iface = event->accessibleInterface();
        recorder()->heard.push_back({event->type(), event->object(),
                                     iface ? str(iface->text(QAccessible::Name)) : "",
                                     iface ? iface->role() : QAccessible::NoRole});
    }

    std::vector<Heard> heard;
    std::vector<std::string> landings;
    std::vector<QObject *> landedOn;
    QAccessible::UpdateHandler previous = nullptr;
};

class Announce : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        window->activateWindow();
        ASSERT_TRUE(becomesActive(window.get()));
        ui().daysSpinBox->setValue(4);
        window->setSimulationRunner([this](const SimulationInputs &in) {
            ++runs;
            lastRun = in;
            return runSimulation(in);
        });
    }

    const MainWindowForm &ui() const { return *window->form(); }
    QWidget *course() const { return window->results()->form()->totalPlot->canvas(); }
    QTabBar *tabBar() const { return ui().tabWidget->tabBar(); }

    void showTab(int index)
    {
        ui().tabWidget->setCurrentIndex(index);
        QCoreApplication::processEvents();
    }

    std::unique_ptr<MainWindow> window = std::make_unique<MainWindow>();
    int runs = 0;
    SimulationInputs lastRun;
};

// ---------------------------------------------------------------- the end of a run

TEST_F(Announce, AtTheEndOfARunTheResultsAreActiveWithTheKeyboardOnTheCoursePlot)
{
    EventRecorder events;
    ui().spinBox_peopleCount->setFocus(Qt::TabFocusReason);
    QTest::keyClick(ui().spinBox_peopleCount, Qt::Key_Return, Qt::ControlModifier);
    ASSERT_EQ(runs, 1);
    ASSERT_TRUE(becomesActive(window->results()));
    EXPECT_EQ(QApplication::activeWindow(), window->results());
    EXPECT_EQ(QApplication::focusWidget(), course()) << "focus on " << spokenFocus();
    // Said with the window's name: that the run has ended, and how long it ran.
    EXPECT_EQ(str(QAccessible::queryAccessibleInterface(window->results())
                      ->text(QAccessible::Description)),
              "Моделирование завершено, дней: 4.");
    ASSERT_FALSE(events.focusLandings().empty());
    EXPECT_EQ(events.focusLandings().back(), "Течение эпидемии");
    if (EventRecorder::bridgeOn()) {
        ASSERT_FALSE(events.focusEvents().empty());
        EXPECT_EQ(events.focusEvents().back(), "Течение эпидемии");
    }
}

TEST_F(Announce, AMouseRunAlsoEndsOnTheCoursePlot)
{
    QTest::mousePress(ui().pushButton, Qt::LeftButton);
    QTest::mouseRelease(ui().pushButton, Qt::LeftButton);
    ASSERT_EQ(runs, 1);
    ASSERT_TRUE(becomesActive(window->results()));
    EXPECT_EQ(QApplication::focusWidget(), course()) << "focus on " << spokenFocus();
}

TEST_F(Announce, MinimisedResultsComeBackForTheNextRun)
{
    QTest::keyClick(ui().pushButton, Qt::Key_Return, Qt::ControlModifier);
    ASSERT_EQ(runs, 1);
    window->results()->showMinimized();
    QCoreApplication::processEvents();
    ASSERT_TRUE(window->results()->isMinimized());
    window->activateWindow();
    ASSERT_TRUE(becomesActive(window.get()));

    ASSERT_TRUE(buttonUp(ui().pushButton)); // its own release after the shortcut
    QTest::keyClick(ui().pushButton, Qt::Key_Return, Qt::ControlModifier);
    ASSERT_EQ(runs, 2);
    EXPECT_FALSE(window->results()->isMinimized());
    ASSERT_TRUE(becomesActive(window->results()));
    EXPECT_EQ(QApplication::focusWidget(), course());
}

TEST_F(Announce, CtrlReturnInTheResultsRunsAgainWithTheFormsValuesAndSpeaksThePlotAgain)
{
    QTest::keyClick(ui().pushButton, Qt::Key_Return, Qt::ControlModifier);
    ASSERT_EQ(runs, 1);
    ASSERT_TRUE(becomesActive(window->results()));
    ASSERT_EQ(QApplication::focusWidget(), course());

    // On the course plot and on another one alike: the keyboard stays on the plot it is on,
    // and the end of the run, that plot's name and its new summary are said once, as the
    // window's notice. Focus that stayed would say nothing, and focus away and back at once
    // only its last move.
    const struct
    {
        QWidget *plot;
        const char *title;
        const char *summaryStart;
    } kPlots[] = {
        {course(), "Течение эпидемии", "Пик заражённых: "},
        {window->results()->form()->hospitalPlot->canvas(), "Больницы", "Наибольшая занятость: "},
    };
    int days = 5;
    for (const auto &c : kPlots) {
        SCOPED_TRACE(c.title);
        c.plot->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), c.plot);
        // Standing on a point of it, as a user reading the plot does.
        QTest::keyClick(c.plot, Qt::Key_End);
        ui().daysSpinBox->setValue(++days);
        ASSERT_TRUE(buttonUp(ui().pushButton)); // its own release after the shortcut
        EventRecorder events;
        QTest::keyClick(c.plot, Qt::Key_Return, Qt::ControlModifier);
        EXPECT_EQ(lastRun.days, days);
        EXPECT_EQ(QApplication::focusWidget(), c.plot);
        EXPECT_EQ(events.focusLandings(), std::vector<std::string>{});
        QAccessibleInterface *chart = QAccessible::queryAccessibleInterface(c.plot);
        const std::string summary = str(chart->text(QAccessible::Description));
        EXPECT_EQ(summary.rfind(c.summaryStart, 0), 0u) << summary;
        QAccessibleInterface *top = QAccessible::queryAccessibleInterface(window->results());
        QAccessibleInterface *notice = top->child(top->childCount() - 1);
        ASSERT_NE(notice, nullptr);
        EXPECT_EQ(notice->role(), QAccessible::Notification);
        const std::string said = "Моделирование завершено, дней: " + std::to_string(days) + ". "
                                 + c.title + ". " + summary;
        EXPECT_EQ(str(notice->text(QAccessible::Name)), said);
        if (EventRecorder::bridgeOn()) {
            EXPECT_EQ(events.notices(), std::vector<std::string>{said});
            EXPECT_EQ(events.focusEvents(), std::vector<std::string>{});
        }
    }
    EXPECT_EQ(runs, 3);
}

TEST_F(Announce, EscapeFromAnotherPlotReturnsToTheFormsFocusWidget)
{
    showTab(1);
    QWidget *place = window->measureRows()[4]->form()->checkBox;
    place->setFocus(Qt::TabFocusReason);
    QTest::keyClick(place, Qt::Key_Return, Qt::ControlModifier);
    ASSERT_TRUE(becomesActive(window->results()));
    QWidget *stages = window->results()->form()->illPlot->canvas();
    stages->setFocus(Qt::TabFocusReason);

    QTest::keyClick(stages, Qt::Key_Escape);
    EXPECT_FALSE(window->results()->isVisible());
    ASSERT_TRUE(becomesActive(window.get()));
    EXPECT_EQ(QApplication::focusWidget(), place) << "focus on " << spokenFocus();
}

// A spin box emptied, or left half-typed, shows the value the run takes as the run starts.
struct EmptiedBox
{
    const char *name;
    int tab;
    QSpinBox *(*box)(const MainWindow &);
    int SimulationInputs::*field; // nullptr: the day of measure row 2
};

void PrintTo(const EmptiedBox &b, std::ostream *os) { *os << b.name; }

const EmptiedBox kEmptied[] = {
    {"Population", 0, [](const MainWindow &w) { return w.form()->spinBox_peopleCount; },
     &SimulationInputs::peopleCount},
    {"Detection", 0, [](const MainWindow &w) { return w.form()->spinBox_detection; },
     &SimulationInputs::detection},
    {"Days", 0, [](const MainWindow &w) { return w.form()->daysSpinBox; }, &SimulationInputs::days},
    {"RowDay", 1,
     [](const MainWindow &w) {
         w.measureRows()[2]->setChecked(true);
         return w.measureRows()[2]->form()->spinBox;
     },
     nullptr},
};

class EmptiedSpinBox : public Announce, public ::testing::WithParamInterface<EmptiedBox>
{
};

TEST_P(EmptiedSpinBox, ShowsItsValueAgainWhenTheRunStarts)
{
    const EmptiedBox &c = GetParam();
    // With the results open from a run before and the form back in front (by the window
    // manager, the results staying open), the press shows no new window: no change of
    // activation ends the edit by itself before the run.
    QTest::keyClick(ui().pushButton, Qt::Key_Return, Qt::ControlModifier);
    ASSERT_TRUE(becomesActive(window->results()));
    ASSERT_TRUE(buttonUp(ui().pushButton)); // its own release after the shortcut
    window->activateWindow();
    ASSERT_TRUE(becomesActive(window.get()));
    ASSERT_TRUE(window->results()->isVisible());
    runs = 0;
    showTab(c.tab);
    QSpinBox *box = c.box(*window);
    const int value = box->value();
    box->setFocus(Qt::TabFocusReason);
    QLineEdit *edit = box->findChild<QLineEdit *>();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Backspace);
    ASSERT_TRUE(box->text().isEmpty()) << "the box must be empty, or nothing is tested";
    ASSERT_EQ(box->value(), value);

    QString shownInRun;
    window->setSimulationRunner([&](const SimulationInputs &in) {
        ++runs;
        lastRun = in;
        shownInRun = box->text();
        return runSimulation(in);
    });
    QTest::keyClick(box, Qt::Key_Return, Qt::ControlModifier);
    ASSERT_EQ(runs, 1);
    EXPECT_EQ(str(shownInRun), std::to_string(value));
    EXPECT_EQ(str(box->text()), std::to_string(value));
    EXPECT_EQ(c.field ? lastRun.*c.field : lastRun.measures[BorderClosure].startDay, value);
}

INSTANTIATE_TEST_SUITE_P(Boxes, EmptiedSpinBox, ::testing::ValuesIn(kEmptied),
                         [](const ::testing::TestParamInfo<EmptiedBox> &info) {
                             return std::string(info.param.name);
                         });

// ---------------------------------------------------------------- tabs by keyboard

struct TabKey
{
    const char *name;
    int key;
    Qt::KeyboardModifiers modifiers;
    int step;
};

struct TabPlace
{
    const char *name;
    int tab;
    QWidget *(*widget)(const MainWindow &);
};

const TabKey kTabKeys[] = {
    {"CtrlPageDown", Qt::Key_PageDown, Qt::ControlModifier, 1},
    {"CtrlPageUp", Qt::Key_PageUp, Qt::ControlModifier, -1},
    {"CtrlTab", Qt::Key_Tab, Qt::ControlModifier, 1},
    {"CtrlShiftTab", Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, -1},
};

const TabPlace kTabPlaces[] = {
    {"TabBar", 0, [](const MainWindow &w) -> QWidget * { return w.form()->tabWidget->tabBar(); }},
    {"HospitalCapacity", 0,
     [](const MainWindow &w) -> QWidget * { return w.form()->spinBox_hospitalCapacity; }},
    {"Preset", 1, [](const MainWindow &w) -> QWidget * { return w.form()->pushButton_hardMeasures; }},
    {"RowDayBox", 1, [](const MainWindow &w) -> QWidget * {
         w.measureRows()[14]->setChecked(true);
         return w.measureRows()[14]->form()->spinBox;
     }},
    {"ExactMode", 2, [](const MainWindow &w) -> QWidget * { return w.form()->checkBox_moreMath; }},
    {"Days", 2, [](const MainWindow &w) -> QWidget * { return w.form()->daysSpinBox; }},
    {"SimulateButton", 0, [](const MainWindow &w) -> QWidget * { return w.form()->pushButton; }},
};

class TabKeys : public Announce,
                public ::testing::WithParamInterface<std::tuple<TabKey, TabPlace>>
{
};

// Each tab with its place, as the screen reader says it.
const char *const kTabNames[] = {"Параметры эпидемии, вкладка 1 из 3",
                                 "Противодействие, вкладка 2 из 3", "О программе, вкладка 3 из 3"};

TEST_P(TabKeys, SwitchTheTabFromEveryWidgetAndSayItsName)
{
    const TabKey &key = std::get<0>(GetParam());
    const TabPlace &place = std::get<1>(GetParam());
    showTab(place.tab);
    QWidget *widget = place.widget(*window);
    QCoreApplication::processEvents();
    widget->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), widget);
    auto *box = qobject_cast<QSpinBox *>(widget);
    const int before = box ? box->value() : 0;
    // Stepping by a page would change a value, if the key reached the box.

    EventRecorder events;
    QTest::keyClick(widget, Qt::Key(key.key), key.modifiers);
    QCoreApplication::processEvents();
    const int expected = (place.tab + key.step + 3) % 3;
    EXPECT_EQ(ui().tabWidget->currentIndex(), expected);
    if (box) {
        EXPECT_EQ(box->value(), before) << "the key stepped the spin box";
    }
    EXPECT_EQ(QApplication::focusWidget(), tabBar());
    EXPECT_EQ(spokenFocus(), kTabNames[expected]);
    // Straight to the bar: no widget of the new page takes the focus (and is spoken) on the way.
    for (QObject *landed : events.focusWidgets())
        EXPECT_EQ(landed, tabBar()) << "focus passed " << str(landed->objectName());
    // The last focus event is the bar's on the new tab, as for an arrow key on the bar.
    if (EventRecorder::bridgeOn()) {
        ASSERT_FALSE(events.focusEvents().empty()) << "no focus event: nothing is spoken";
        EXPECT_EQ(events.focusEvents().back(), kTabNames[expected]);
    }
    EXPECT_EQ(runs, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Everywhere, TabKeys, ::testing::Combine(::testing::ValuesIn(kTabKeys), ::testing::ValuesIn(kTabPlaces)),
    [](const ::testing::TestParamInfo<std::tuple<TabKey, TabPlace>> &info) {
        return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
    });

// Tab into the bar (from the last widget round, or back from the first one) and a click on it:
// the last focus event is the current tab's, as for the tab keys, not the bar's list.
TEST_F(Announce, FocusComingToTheBarIsHeardAsItsCurrentTab)
{
    for (int tab : {0, 1, 2}) {
        showTab(tab);
        ui().pushButton->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        EventRecorder events;
        QTest::keyClick(ui().pushButton, Qt::Key_Tab);
        QCoreApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), tabBar());
        EXPECT_EQ(spokenFocus(), kTabNames[tab]);
        if (EventRecorder::bridgeOn()) {
            ASSERT_FALSE(events.focusEvents().empty()) << "no focus event: nothing is spoken";
            EXPECT_EQ(events.focusEvents().back(), kTabNames[tab]);
        }
    }
}

TEST_F(Announce, CtrlPageDownWrapsRoundTheTabsBothWays)
{
    tabBar()->setFocus(Qt::TabFocusReason);
    std::vector<int> seen;
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown, Qt::ControlModifier);
        seen.push_back(ui().tabWidget->currentIndex());
    }
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageUp, Qt::ControlModifier);
        seen.push_back(ui().tabWidget->currentIndex());
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 0, 1, 0, 2, 1, 0}));
}

TEST_F(Announce, PlainPageKeysStillStepASpinBox)
{
    QSpinBox *box = ui().spinBox_panicLimit;
    box->setFocus(Qt::TabFocusReason);
    const int before = box->value();
    QTest::keyClick(box, Qt::Key_PageUp);
    EXPECT_EQ(box->value(), before + 10);
    EXPECT_EQ(ui().tabWidget->currentIndex(), 0);
}

// ---------------------------------------------------------------- presets

struct PresetCase
{
    const char *name;
    Preset preset;
    QPushButton *MainWindowForm::*button;
    const char *description;
    int measuresOn;
};

void PrintTo(const PresetCase &c, std::ostream *os) { *os << c.name; }

const PresetCase kPresets[] = {
    {"NoMeasures", Preset::NoMeasures, &MainWindowForm::pushButton_noMeasures,
     "Выключает все меры.", 0},
    {"Late", Preset::Late, &MainWindowForm::pushButton_lateMeasures,
     "Включает: Карантин для приезжающих с 20-го дня; Закрытие границы с 30-го дня; "
     "Закрытие школ и ВУЗов с 45-го дня; Полный всеобщий (домашний) карантин с 55-го дня; "
     "Интенсивное лечение больных с 60-го дня; Открытие успешного лечения с 85-го дня; "
     "Удвоение койкомест в больницах с 50-го дня; Вирусные тесты с 80-го дня; "
     "Разработка вакцины с 90-го дня. Остальные меры выключает.",
     9},
    {"Optimal", Preset::Optimal, &MainWindowForm::pushButton_middleMeasures,
     "Включает: Карантин для приезжающих с 5-го дня; Проверки температуры с 7-го дня; "
     "Закрытие границы со дня, указанного в строке; Отмена концертов с 10-го дня; "
     "Закрытие школ и ВУЗов с 25-го дня; Закрытие кафе-клубов-музеев с 30-го дня; "
     "Повсеместная дезинфекция с 35-го дня; Интенсивное лечение больных с 18-го дня; "
     "Открытие успешного лечения с 65-го дня; Удвоение койкомест в больницах с 20-го дня; "
     "Вирусные тесты с 45-го дня; Разработка вакцины с 90-го дня. Остальные меры выключает.",
     12},
    {"Hard", Preset::Hard, &MainWindowForm::pushButton_hardMeasures,
     "Включает: Карантин для приезжающих с 5-го дня; Проверки температуры с 7-го дня; "
     "Закрытие границы со дня, указанного в строке; Отмена концертов с 8-го дня; "
     "Закрытие школ и ВУЗов с 15-го дня; Закрытие кафе-клубов-музеев с 17-го дня; "
     "Повсеместная дезинфекция с 22-го дня; Остановка транспорта с 25-го дня; "
     "Полный всеобщий (домашний) карантин с 30-го дня; Интенсивное лечение больных с 12-го дня; "
     "Открытие успешного лечения с 65-го дня; Удвоение койкомест в больницах с 17-го дня; "
     "Ещё удвоение койкомест с 30-го дня; Вирусные тесты с 45-го дня; "
     "Разработка вакцины с 90-го дня.",
     15},
};

class PresetSays : public Announce, public ::testing::WithParamInterface<PresetCase>
{
protected:
    QPushButton *button() const { return ui().*GetParam().button; }
    std::string afterPress() const
    {
        return "Включено мер: " + std::to_string(GetParam().measuresOn) + " из 15";
    }
    static std::string nameOf(QWidget *w)
    {
        return str(QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name));
    }
};

TEST_P(PresetSays, ItsDescriptionNamesTheMeasuresAndTheirDays)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(button());
    EXPECT_EQ(str(iface->text(QAccessible::Description)), GetParam().description);
    EXPECT_EQ(str(presetDescription(GetParam().preset)), GetParam().description);
    EXPECT_EQ(nameOf(button()), str(button()->text()));
}

TEST_P(PresetSays, APressSaysHowManyMeasuresAreOnThroughTheWindowsNoticeEvenTwice)
{
    showTab(1);
    // From a state unlike any preset's, so that the count comes from the rows.
    window->measureRows()[7]->setChecked(true);
    button()->setFocus(Qt::TabFocusReason);
    EventRecorder events;
    QTest::keyClick(button(), Qt::Key_Space);
    // Again: a second press says it again.
    QTest::keyClick(button(), Qt::Key_Space);
    if (EventRecorder::bridgeOn()) {
        EXPECT_EQ(events.notices(), (std::vector<std::string>{afterPress(), afterPress()}));
    }
    EXPECT_EQ(QApplication::focusWidget(), button());
    EXPECT_EQ(nameOf(button()), str(button()->text()));

    // The notice is the main window's last child: a screen reader finds it in the tree.
    QAccessibleInterface *top = QAccessible::queryAccessibleInterface(window.get());
    ASSERT_GT(top->childCount(), 0);
    QAccessibleInterface *notice = top->child(top->childCount() - 1);
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->role(), QAccessible::Notification);
    EXPECT_EQ(str(notice->text(QAccessible::Name)), afterPress());
    EXPECT_EQ(notice->parent(), top);
}

// A screen reader keeps the names it has read, and a name change reaches it without the
// name: so new words come on a new notice, which alone is the window's last child.
TEST_F(Announce, EveryAnnouncementIsANewNoticeInPlaceOfTheLast)
{
    QAccessibleInterface *top = QAccessible::queryAccessibleInterface(window.get());
    // The toolkit hands out the last freed id again; a notice must not take one a screen
    // reader has met on another object.
    QAccessible::Id freed = 0;
    {
        QWidget gone;
        freed = QAccessible::uniqueId(QAccessible::queryAccessibleInterface(&gone));
    }
    announce(window.get(), QStringLiteral("Наибольшее значение: 25000000"));
    EXPECT_NE(QAccessible::uniqueId(top->child(top->childCount() - 1)), freed);
    const int children = top->childCount();
    QAccessibleInterface *first = top->child(children - 1);
    ASSERT_NE(first, nullptr);
    const QAccessible::Id firstId = QAccessible::uniqueId(first);

    EventRecorder events;
    announce(window.get(), QStringLiteral("Включено мер: 12 из 15"));
    EXPECT_EQ(top->childCount(), children);
    QAccessibleInterface *second = top->child(children - 1);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(QAccessible::uniqueId(second), firstId);
    EXPECT_EQ(QAccessible::accessibleInterface(firstId), nullptr) << "the old notice stays behind";
    EXPECT_EQ(second->role(), QAccessible::Notification);
    EXPECT_EQ(str(second->text(QAccessible::Name)), "Включено мер: 12 из 15");
    EXPECT_EQ(second->parent(), top);
    EXPECT_EQ(top->indexOfChild(second), children - 1);
    if (EventRecorder::bridgeOn()) {
        EXPECT_EQ(events.notices(), std::vector<std::string>{"Включено мер: 12 из 15"});
    }
}

INSTANTIATE_TEST_SUITE_P(FourButtons, PresetSays, ::testing::ValuesIn(kPresets),
                         [](const ::testing::TestParamInfo<PresetCase> &info) {
                             return std::string(info.param.name);
                         });

// ---------------------------------------------------------------- roles on the way to a widget

// The accessible ancestors of a widget, nearest first, up to the window.
std::vector<QAccessibleInterface *> ancestors(QWidget *widget)
{
    std::vector<QAccessibleInterface *> chain;
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(widget);
    for (QAccessibleInterface *p = iface ? iface->parent() : nullptr; p; p = p->parent()) {
        chain.push_back(p);
        if (p->role() == QAccessible::Window)
            break;
    }
    return chain;
}

TEST_F(Announce, FromARowUpToTheGroupNothingReadsAsAWindowOrAnUnnamedLayeredPane)
{
    showTab(1);
    std::vector<std::string> path;
    bool group = false;
    for (QAccessibleInterface *p : ancestors(window->measureRows()[3]->form()->checkBox)) {
        const QString name = p->text(QAccessible::Name);
        path.push_back(std::to_string(p->role()) + " " + str(name));
        if (p->role() == QAccessible::Grouping && name == QStringLiteral("Меры противодействия")) {
            group = true;
            break;
        }
        // Border is what AT-SPI calls a frame, a window to a screen reader.
        EXPECT_NE(p->role(), QAccessible::Border) << str(name);
        EXPECT_NE(p->role(), QAccessible::Window) << str(name);
        EXPECT_FALSE(p->role() == QAccessible::LayeredPane && name.isEmpty());
    }
    EXPECT_TRUE(group) << "the group is not above the row; path: " << ::testing::PrintToString(path);
}

// Every object a screen reader reaches is where its parent says: child i of a parent has
// that parent and index i there. A screen reader takes a child whose index is -1 for a dead
// object and ignores its focus (a tab the tab keys moved to was never spoken).
void expectConsistentTree(QAccessibleInterface *node, const std::string &path, int *visited)
{
    ++*visited;
    for (int i = 0; i < node->childCount(); ++i) {
        QAccessibleInterface *child = node->child(i);
        const std::string here = path + "/" + std::to_string(i) + " "
                                 + (child ? str(child->text(QAccessible::Name)) : "?");
        ASSERT_NE(child, nullptr) << here;
        EXPECT_EQ(child->parent(), node) << here;
        EXPECT_EQ(node->indexOfChild(child), i) << here;
        expectConsistentTree(child, here, visited);
    }
}

TEST_F(Announce, EveryObjectOfBothWindowsIsWhereItsParentSaysItIs)
{
    pressSimulate(*window);
    for (QWidget *top : {static_cast<QWidget *>(window.get()), static_cast<QWidget *>(window->results())}) {
        for (int tab = 0; tab < ui().tabWidget->count(); ++tab) {
            showTab(tab);
            int visited = 0;
            expectConsistentTree(QAccessible::queryAccessibleInterface(top),
                                 str(top->objectName()), &visited);
            EXPECT_GT(visited, 40) << str(top->objectName());
        }
    }
}

// A screen reader passes over a container whose only child has its name, as a wrapper of
// that child; the group's name would then never be heard (the measures' group holds one
// scroll area, which the toolkit names after it).
TEST_F(Announce, NoGroupHandsItsNameToItsOnlyChild)
{
    const QList<QGroupBox *> groups = window->findChildren<QGroupBox *>();
    ASSERT_GE(groups.size(), 4);
    for (QGroupBox *box : groups) {
        QAccessibleInterface *group = QAccessible::queryAccessibleInterface(box);
        ASSERT_NE(group, nullptr);
        const QString name = group->text(QAccessible::Name);
        EXPECT_FALSE(name.isEmpty()) << str(box->objectName());
        if (group->childCount() != 1)
            continue;
        ASSERT_NE(group->child(0), nullptr);
        EXPECT_NE(group->child(0)->text(QAccessible::Name), name) << str(name);
    }
}

TEST_F(Announce, EveryTabPageIsEnteredWithoutAnUnnamedLayeredPane)
{
    for (QWidget *page : {ui().tab, ui().tab_2, ui().tab_3}) {
        for (QAccessibleInterface *p : ancestors(page)) {
            EXPECT_FALSE(p->role() == QAccessible::LayeredPane
                         && p->text(QAccessible::Name).isEmpty())
                << "above " << str(page->objectName());
        }
    }
    QAccessibleInterface *stack = QAccessible::queryAccessibleInterface(
        ui().tabWidget->findChild<QStackedWidget *>());
    ASSERT_NE(stack, nullptr);
    EXPECT_EQ(stack->role(), QAccessible::Client);
    EXPECT_EQ(stack->childCount(), 3) << "the pages stay in the tree below it";
}

} // namespace

// ---------------------------------------------------------------- typing past a limit

namespace {

struct LimitCase
{
    const char *name;
    QSpinBox *(*spinBox)(const MainWindow &);
    const char *typed;
    int stored;      // what the box holds after the keys
    const char *said; // the notice, or "" for none
};

void PrintTo(const LimitCase &c, std::ostream *os) { *os << c.name; }

const LimitCase kLimits[] = {
    {"PopulationTenNines", [](const MainWindow &w) { return w.form()->spinBox_peopleCount; },
     "9999999999", 9999999, "Наибольшее значение: 25000000"},
    {"PopulationInRange", [](const MainWindow &w) { return w.form()->spinBox_peopleCount; },
     "25000000", 25000000, ""},
    {"PercentPastHundred", [](const MainWindow &w) { return w.form()->spinBox_contAct; },
     "101", 10, "Наибольшее значение: 100"},
    {"Days", [](const MainWindow &w) { return w.form()->daysSpinBox; }, "999", 99,
     "Наибольшее значение: 500"},
    {"MeasureDay", [](const MainWindow &w) {
         w.measureRows()[4]->setChecked(true);
         return w.measureRows()[4]->form()->spinBox;
     }, "5001", 500, "Наибольшее значение: 500"},
};

class TypedPastTheLimit : public Announce, public ::testing::WithParamInterface<LimitCase>
{
};

// The main window's notice, or "" where there is none yet.
std::string noticeOf(QWidget *window)
{
    QAccessibleInterface *top = QAccessible::queryAccessibleInterface(window);
    QAccessibleInterface *last = top->childCount() ? top->child(top->childCount() - 1) : nullptr;
    return last && last->role() == QAccessible::Notification ? str(last->text(QAccessible::Name))
                                                              : "";
}

TEST_P(TypedPastTheLimit, IsMetWithTheLimitAndStoresWhatFits)
{
    QSpinBox *box = GetParam().spinBox(*window);
    for (QWidget *page = box; page; page = page->parentWidget())
        if (ui().tabWidget->indexOf(page) >= 0)
            ui().tabWidget->setCurrentWidget(page);
    QCoreApplication::processEvents();
    box->setFocus(Qt::TabFocusReason);
    box->selectAll();
    EventRecorder events;
    QTest::keyClicks(box, QString::fromUtf8(GetParam().typed));
    QCoreApplication::processEvents();
    box->interpretText();
    EXPECT_EQ(box->value(), GetParam().stored);
    EXPECT_EQ(noticeOf(window.get()), GetParam().said);
    if (EventRecorder::bridgeOn() && *GetParam().said) {
        ASSERT_FALSE(events.notices().empty());
        EXPECT_EQ(events.notices().back(), GetParam().said);
    }
    // The keyboard stays in the box.
    EXPECT_EQ(QApplication::focusWidget(), box);
}

INSTANTIATE_TEST_SUITE_P(SpinBoxes, TypedPastTheLimit, ::testing::ValuesIn(kLimits),
                         [](const ::testing::TestParamInfo<LimitCase> &info) {
                             return std::string(info.param.name);
                         });

} // namespace
