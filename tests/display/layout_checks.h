#pragma once

#include <QSize>
#include <QString>
#include <QStringList>

class QWidget;
class QwtPlot;

// What a check of a window's readable widgets found: how many it looked at, and one line
// per widget that shows less than its content needs.
struct LayoutFindings
{
    int checked = 0;
    QStringList cut;
};

// Every visible spin box, text label, check box and push button inside `window`:
// - a spin box at least its minimum size hint (the widest value and the arrows);
// - a label that wraps at least as wide as its longest word and as tall as its text needs
//   at the width it got (heightForWidth): the lines it wraps into must all show (for rich
//   text, every line that holds words: blank space after the last one may be cut);
// - a label that does not wrap at least its minimum size hint, which for such a label is
//   its whole text on the lines it has (it cannot break them, so less means cut letters);
// - a check box or push button at least its minimum size hint (indicator or frame + text);
// - and each of them inside its parents' rectangles up to the window, except where a
//   scroll area's viewport clips it (there the content scrolls, by design).
// Labels without text (the images) are left out.
LayoutFindings checkReadableWidgets(QWidget *window);

// One plot of the results window: the canvas at least `minimumCanvas`; the title and the
// axis scales at least what their texts need; title, canvas, scales and legend side by
// side without overlapping; every legend entry shown without scrolling.
LayoutFindings checkPlot(QwtPlot *plot, const QSize &minimumCanvas);

// "name (Class) \"text\"", to say which widget a finding is about.
QString describeWidget(const QWidget *widget);
