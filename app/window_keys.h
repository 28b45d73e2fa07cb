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
// "Моделирование завершено, дней: 100."
QString runEndedText(int days);
