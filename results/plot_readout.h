#pragma once

#include "readout.h"

#include <QFont>
#include <QRect>
#include <QString>
#include <QVector>

#include <qwt_plot_picker.h>

class QwtPlot;

// The values of one plot where the mouse points, and where a keyboard cursor stands: a
// vertical line at the point (column, interval) they belong to and a label with every
// series' value there. Curves give the point nearest in time, the stage chart the column
// under the pointer, the daily histograms the interval under it; outside the data, nothing.
//
// The canvas takes the keyboard focus. Left and Right move the keyboard cursor one point
// (column, interval) at a time, PageUp and PageDown ten, Home and End to the first and the
// last; while it stands, the plot's accessible description is its readout, and the place it
// stands on takes the accessibility focus, so a screen reader speaks every step (a key that
// cannot move it, at an edge, says the place again). Otherwise the description is the run's
// summary. The cursor's place is kept while the focus is elsewhere and the data stay: the
// next key goes on from there. A child of the plot's canvas.
class PlotReadout : public QwtPlotPicker
{
    Q_OBJECT

public:
    // unit follows every value ("чел.", "у.е."); fractions are levels written with decimals.
    PlotReadout(QwtPlot *plot, const QString &unit, bool fractions);

    // The readout on a plot's canvas; nullptr if it has none.
    static PlotReadout *of(const QwtPlot *plot);

    // The run's summary, the description whenever no keyboard cursor stands. New data
    // (`newData`) take the keyboard cursor's place away; the same data shown otherwise (the run
    // before added or taken away) keep it, and a standing cursor reads the new readout.
    void setSummary(const QString &summary, bool newData = true);

    // What the plot shows at x on its time axis; empty outside the data, or farther outside
    // than `slack` (in the axis' units) before the first or after the last place.
    Readout readoutAt(double x, double slack = 0) const;

    // Whether the keyboard cursor stands, and where on the time axis (while it does not,
    // where it stood last, which the next key goes on from).
    bool keyboardCursorStands() const { return keyboardCursor; }
    double keyboardCursorX() const { return keyboardX; }
    // Counts the times the cursor was asked to stay where it stood: each is a new object for
    // assistive technology, so that a screen reader says the place again.
    int keyboardCursorRepeats() const { return repeats; }

    // The places the keyboard cursor can stand on, in order along the time axis.
    int placeCount() const { return int(places().size()); }
    double placeAt(int index) const;
    // The index of the place at x (the nearest one); -1 when there is none.
    int placeIndexOf(double x) const;
    // The canvas x of a place on the time axis.
    int pixelAt(double x) const { return pixelOf(x).x(); }

    // What the label on screen says now; empty when none is shown, as while its point lies
    // off the canvas.
    Readout shownReadout() const;
    // Where that label is drawn, in canvas coordinates; empty when none is shown.
    QRect labelRect() const;
    // Whether all of the label's text has room in it (it is moved, wrapped or set smaller
    // until it has, and never drawn beyond the canvas).
    bool labelFits() const;
    // The canvas x of the vertical line as drawn; -1 while no label is shown.
    int lineX() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void widgetMousePressEvent(QMouseEvent *event) override;
    void widgetMouseReleaseEvent(QMouseEvent *event) override;
    void widgetMouseMoveEvent(QMouseEvent *event) override;
    void widgetEnterEvent(QEvent *event) override;
    void append(const QPoint &pos) override;
    void move(const QPoint &pos) override;
    QwtText trackerTextF(const QPointF &pos) const override;
    QRect trackerRect(const QFont &font) const override;
    void drawTracker(QPainter *painter) const override;
    void drawRubberBand(QPainter *painter) const override;

private:
    enum class Step { First, Previous, Next, Last, PageBack, PageForward };
    // PageUp and PageDown move this many places.
    static constexpr int kPageStep = 10;

    bool stepKeyboardCursor(Step step);
    const QVector<double> &places() const;
    // Hides the line and the label; the place stays for the next key unless forgotten.
    void dropKeyboardCursor(bool forgetPlace);
    QPoint pixelOf(double x) const;
    QPoint snapped(const QPoint &pos) const;
    void followScales();
    void setDescription(const QString &text);
    Readout readoutUnder(const QPoint &pos) const;

    // The label as drawn: its text wrapped only between values, in the tracker font or, on
    // a canvas too low for it, a smaller one.
    struct Label
    {
        QString text;
        QFont font;
        QRect rect; // with its padding, in canvas coordinates
        QRect textRect;
    };
    Label label() const;

    QString unit;
    bool fractions;
    QString summary;
    bool keyboardCursor = false;
    bool placeKept = false; // keyboardX is where the cursor stood, for the next key
    double keyboardX = 0;
    int repeats = 0;
    mutable QVector<double> placeList;
    mutable bool placesKnown = false;
    mutable QVector<quintptr> placesKey;
    bool dragging = false;
};
