#pragma once

#include "data_table.h"

#include <QImage>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QVector>

#include <functional>
#include <limits>

class QAction;
class QMenu;
class QWidget;
class QwtPlot;

// What the user can do with one plot beyond panning and zooming: its context menu (right
// click, the Menu key or Shift+F10 on the focused plot) with the window's shared comparison
// switch, "Крупно" (a double click, Enter), "Показать весь запуск" (Ctrl+0), "Копировать изображение" (Ctrl+Shift+C) and
// "Копировать данные" (Ctrl+C); the keys act on the focused plot. Nothing goes to disk:
// the clipboard is the only way out. A child of the plot.
class PlotActions : public QObject
{
    Q_OBJECT

public:
    using TableSource = std::function<QVector<TableColumn>()>;

    // compare is shared by every plot of the window and belongs to it; table gives the
    // plot's series, in legend order, for "Копировать данные".
    PlotActions(QwtPlot *plot, QAction *compare, TableSource table);

    // The actions of a plot; nullptr if it has none.
    static PlotActions *of(const QwtPlot *plot);

    // The ranges a run sets: the bottom axis from 0 to xMax, the left axis from 0 to yMax,
    // or scaled to the data when yMax is not a number. Sets them now, without a replot.
    void setWholeRun(double xMax, double yMax);
    // What "Показать весь запуск" shows on the left axis where the run's values reach above
    // the range the run sets (a fixed axis): from 0 to yMax; not a number for that range.
    void setWholeRunTop(double yMax) { wholeTop = yMax; }
    // Back to those ranges after panning or zooming, and redraws.
    void showWholeRun();

    // The plot as drawn, legend included, at the screen's device pixel ratio.
    QImage image() const;
    // The plot's series as tab-separated text.
    QString table() const;

    QMenu *menu() const { return contextMenu; }
    // Opens the context menu at a place on the canvas, its first entry current.
    void openMenu(const QPoint &onCanvas);

    // "Крупно": the plot alone across the window and back (checked while it is). The window
    // acts on it; a double click on the canvas and Enter on the focused plot trigger it.
    QAction *enlargeAction = nullptr;

    // Each command confirms itself once through the window's notice, in these words:
    // "Сравнение с предыдущим запуском включено" / "выключено",
    // "Скопированы данные графика «Больницы»: 101 строка",
    // "Скопировано изображение графика «Больницы»", "Показан весь запуск".
    static QString comparisonText(bool on);
    static QString copiedDataText(const QString &plotTitle, int rows);
    static QString copiedImageText(const QString &plotTitle);
    static QString wholeRunText();
    // What this plot's commands said last; empty before the first.
    QString lastConfirmationText() const { return lastConfirmation; }

    QAction *showWholeRunAction = nullptr;
    QAction *copyImageAction = nullptr;
    QAction *copyDataAction = nullptr;

public slots:
    void on_actionShowWholeRun_triggered();
    void on_actionCopyImage_triggered();
    void on_actionCopyData_triggered();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPoint keyboardMenuPlace() const;
    void confirm(const QString &text);

    QwtPlot *plot;
    // Kept apart from the plot: the canvas sends its last events while the plot is being
    // destroyed, when it can no longer be asked for its canvas.
    QPointer<QWidget> canvas;
    TableSource source;
    QMenu *contextMenu = nullptr;
    bool menuOpen = false;
    QString lastConfirmation;
    bool wholeRunSet = false;
    double wholeX = 0;
    double wholeY = 0;
    double wholeTop = std::numeric_limits<double>::quiet_NaN();
};
