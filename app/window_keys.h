#pragma once

#include <QObject>
#include <QString>

class QPushButton;
class QTabWidget;
class QWidget;

// Ctrl+PageDown / Ctrl+Tab to the next tab, Ctrl+PageUp / Ctrl+Shift+Tab to the previous one,
// from every widget of `window`: as shortcuts they come before the focused widget, so a spin
// box never steps by the page keys. The keyboard goes to the tab bar, so the new tab's name is
// what a screen reader says.
void addTabKeys(QWidget *window, QTabWidget *tabs);

// One step through the tabs (wrapping), as the keys above take it.
void stepTab(QTabWidget *tabs, int step);

// Each tab of `tabs` is named for assistive technology with its place, "Противодействие,
// вкладка 2 из 3" (the screen shows the tab's text alone), and the keyboard coming to the bar
// (Tab, a click, the window's start) goes out as the focus on its current tab, as the tab
// keys' does: the bar is heard one way, never as the list of tabs.
void speakTabsWithTheirPlace(QTabWidget *tabs);
QString tabPlaceText(const QString &tab, int index, int count);

// Return and Enter press the focused push button of `window` as Space does, whichever
// button it is (added later too): other desktops' users and Orca's expect it. A spin box
// keeps them to commit its value and presses nothing. A key held down presses once.
void addEnterPresses(QWidget *window);

// The results window's way back and forth: the run key of `run` (Ctrl+Return) runs again from
// there with the form's values, and once the results are hidden (Escape, or closed) the main
// window takes the keyboard again, on the widget that last had it there.
class ResultsKeys : public QObject
{
    Q_OBJECT

public:
    ResultsKeys(QWidget *results, QWidget *mainWindow, QPushButton *run);

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *results;
    QWidget *mainWindow;
};

// After a run of `days` days: the results window restored, raised and active, the keyboard
// on `plot`, so a screen reader speaks the window's title, that the run has ended (the
// window's description) and that plot's summary. Where the keyboard was in the results
// window already (a run started there, `stayOn` the widget that had it then), it stays on
// that plot, and the end of the run with the plot's name and summary comes once, as the
// window's notice.
void presentResults(QWidget *results, QWidget *plot, int days, QWidget *stayOn = nullptr);
// The same with the words of the end given: those of many runs.
void presentResults(QWidget *results, QWidget *plot, const QString &ended, QWidget *stayOn = nullptr);
// "Моделирование завершено, дней: 100."
QString runEndedText(int days);
// Many runs: "Моделирование начато, запусков: 100."; at the end "Моделирование завершено,
// дней: 100, запусков: 100.", or when stopped "Моделирование остановлено, дней: 100.
// Показано запусков: 37 из 100."
QString ensembleStartedText(int runs);
QString ensembleEndedText(int days, int finishedRuns, int requestedRuns, bool stopped);
