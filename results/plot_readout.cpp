#include "plot_readout.h"

#include "accessibility.h"
#include "plot_spread.h"

#include <QEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>

#include <qwt_interval.h>
#include <qwt_picker_machine.h>
#include <qwt_plot.h>
#include <qwt_plot_curve.h>
#include <qwt_plot_histogram.h>
#include <qwt_plot_multi_barchart.h>
#include <qwt_scale_div.h>
#include <qwt_scale_map.h>
#include <qwt_scale_widget.h>
#include <qwt_text.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace {

constexpr double kSamePlace = Readout::kSamePlace;
// Room around the label's text, and between the label and the line or the canvas edge.
constexpr int kPadding = 4;
constexpr int kGap = 6;
// How far beyond the first or the last place the pointer still reads it.
constexpr int kSlackPixels = 3;
// How much smaller than the tracker's font a label may get, as a part of its size.
constexpr double kMostShrink = 0.5;

// A legend title as it reads inside a sentence: "Заражённые" → "заражённые".
QString inSentence(const QString &title)
{
    return title.left(1).toLower() + title.mid(1);
}

QList<QwtPlotCurve *> curvesOf(const QwtPlot *plot)
{
    QList<QwtPlotCurve *> curves;
    for (QwtPlotItem *item : plot->itemList(QwtPlotItem::Rtti_PlotCurve))
        if (auto *curve = static_cast<QwtPlotCurve *>(item); curve->dataSize() > 0)
            curves.append(curve);
    return curves;
}

QwtPlotMultiBarChart *columnsOf(const QwtPlot *plot)
{
    const QwtPlotItemList charts = plot->itemList(QwtPlotItem::Rtti_PlotMultiBarChart);
    return charts.isEmpty() ? nullptr : static_cast<QwtPlotMultiBarChart *>(charts.first());
}

QList<QwtPlotHistogram *> histogramsOf(const QwtPlot *plot)
{
    QList<QwtPlotHistogram *> histograms;
    for (QwtPlotItem *item : plot->itemList(QwtPlotItem::Rtti_PlotHistogram))
        histograms.append(static_cast<QwtPlotHistogram *>(item));
    return histograms;
}

// The first index below `count` from which on `reached` holds (it holds from some index on,
// as along samples sorted by x); `count` when it never does.
template <class Reached>
int firstReached(int count, Reached reached)
{
    int low = 0;
    int high = count;
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (reached(middle))
            high = middle;
        else
            low = middle + 1;
    }
    return low;
}

// The first sample of a curve (sorted by x, as the run appends them) whose x is not below
// `limit`; dataSize() when there is none.
int firstFrom(const QwtPlotCurve *curve, double limit)
{
    return firstReached(int(curve->dataSize()),
                        [&](int i) { return curve->sample(i).x() >= limit; });
}

// The interval of the histogram (sorted, as the daily entries are) that holds x; -1 if none.
int intervalAt(const QwtPlotHistogram *histogram, double x)
{
    const int low = firstReached(int(histogram->dataSize()), [&](int i) {
        return histogram->sample(i).interval.maxValue() > x;
    });
    if (low == int(histogram->dataSize()) || !histogram->sample(low).interval.contains(x))
        return -1;
    return low;
}

// The histogram with the most intervals: with the run before shown, either run may be the
// longer one.
const QwtPlotHistogram *longestOf(const QList<QwtPlotHistogram *> &histograms)
{
    const QwtPlotHistogram *longest = histograms.first();
    for (const QwtPlotHistogram *histogram : histograms)
        if (histogram->dataSize() > longest->dataSize())
            longest = histogram;
    return longest;
}

// Beside the stage columns, the run before's total as a step line: its point i starts the
// step over column i, and one more point closes the last step.
int stepsOf(const QwtPlotCurve *line)
{
    return std::max(int(line->dataSize()) - 1, 0);
}

// The columns of the stage chart, or of a step line beside it where that is longer.
int columnCount(const QwtPlotMultiBarChart *chart, const QList<QwtPlotCurve *> &lines)
{
    int count = int(chart->dataSize());
    for (const QwtPlotCurve *line : lines)
        count = std::max(count, stepsOf(line));
    return count;
}

double centreOf(const QwtPlotHistogram *histogram, int entry)
{
    const QwtInterval interval = histogram->sample(entry).interval;
    return (interval.minValue() + interval.maxValue()) / 2;
}

// Where the points of all curves begin and end.
bool curveSpan(const QList<QwtPlotCurve *> &curves, double *first, double *last)
{
    if (curves.isEmpty())
        return false;
    *first = std::numeric_limits<double>::infinity();
    *last = -std::numeric_limits<double>::infinity();
    for (const QwtPlotCurve *curve : curves) {
        *first = std::min(*first, curve->sample(0).x());
        *last = std::max(*last, curve->sample(int(curve->dataSize()) - 1).x());
    }
    return true;
}

// After many runs: each value with the middle 90 % of the runs at the readout's place, from
// the spread titled like its series; a spread with medians of its own (the ill stages
// together) is a value of its own.
void addSpread(const QwtPlot *plot, Readout &readout)
{
    for (QwtPlotItem *item : plot->itemList(SpreadCurve::kRtti)) {
        const auto *spread = static_cast<const SpreadCurve *>(item);
        if (spread->previousRun || item->title().text().isEmpty())
            continue;
        const int at = firstReached(int(spread->dataSize()), [&](int i) {
            return spread->sample(i).value - spread->offset >= readout.x - kSamePlace;
        });
        if (at >= int(spread->dataSize())
            || std::fabs(spread->sample(at).value - spread->offset - readout.x) > kSamePlace)
            continue;
        const QwtInterval range = spread->sample(at).interval;
        const QString name = inSentence(item->title().text());
        if (at < spread->medians.size()) {
            readout.entries.append({name, spread->medians[at], true, range.minValue(),
                                    range.maxValue()});
            continue;
        }
        for (Readout::Entry &entry : readout.entries)
            if (entry.name == name) {
                entry.ranged = true;
                entry.low = range.minValue();
                entry.high = range.maxValue();
            }
    }
}

// The run before's items carry its suffix after the title of the series they follow.
bool isPreviousRun(const QwtPlotItem *item)
{
    return !Readout::previousRunSeries(item->title().text()).isEmpty();
}

// A place past the end of the shorter run before: the days it ran, as its end was
// announced ("дней: 100"), which is where its time axis ended: its last point + 1, the end of
// its last daily entry.
void notePreviousEnd(Readout *readout, double end)
{
    readout->previousRunEndDay = std::max(readout->previousRunEndDay, Readout::dayOf(end));
}

} // namespace

PlotReadout::PlotReadout(QwtPlot *plot, const QString &unit, bool fractions)
    : QwtPlotPicker(QwtPlot::xBottom, QwtPlot::yLeft, VLineRubberBand, ActiveOnly, plot->canvas()),
      unit(unit), fractions(fractions), summary(plot->accessibleDescription())
{
    // Hovering starts the selection, leaving ends it: the line and the label follow the
    // pointer without a button held, and the panner keeps its drag.
    setStateMachine(new QwtPickerTrackerMachine);
    setRubberBandPen(QPen(QColor(60, 60, 60), 1, Qt::SolidLine));
    setTrackerPen(QPen(Qt::black));

    canvas()->setFocusPolicy(Qt::StrongFocus);
    setDescription(summary);

    // Panning and magnifying change the scales under a standing line and label.
    connect(plot->axisWidget(xAxis()), &QwtScaleWidget::scaleDivChanged, this,
            &PlotReadout::followScales);
}

PlotReadout *PlotReadout::of(const QwtPlot *plot)
{
    return plot->canvas()->findChild<PlotReadout *>(QString(), Qt::FindDirectChildrenOnly);
}

void PlotReadout::setSummary(const QString &text, bool newData)
{
    summary = text;
    // The run before may have come or gone: its places with it.
    placesKnown = false;
    if (newData) {
        forgetCursorPoints(canvas());
        placeKept = false;
        if (keyboardCursor) {
            keyboardCursor = false;
            reset();
        }
    } else if (keyboardCursor) {
        keyboardX = placeAt(std::max(placeIndexOf(keyboardX), 0));
    }
    setDescription(keyboardCursor ? readoutAt(keyboardX).spoken() : summary);
    followScales();
}

void PlotReadout::setDescription(const QString &text)
{
    // The canvas holds the focus, the plot is what the window lists: both say the same.
    // Each change goes out as an accessibility event, which a screen reader speaks.
    plot()->setAccessibleDescription(text);
    canvas()->setAccessibleDescription(text);
}

// ------------------------------------------------------------------ what stands where

Readout PlotReadout::readoutAt(double x, double slack) const
{
    Readout readout;
    readout.unit = unit;
    readout.fractions = fractions;
    const QwtPlot *plot = this->plot();

    if (const QwtPlotMultiBarChart *chart = columnsOf(plot)) {
        const QList<QwtPlotCurve *> lines = curvesOf(plot);
        const double count = double(columnCount(chart, lines));
        const double column = std::clamp(std::floor(x + 0.5), 0.0, std::max(count - 1, 0.0));
        if (count == 0 || x < -0.5 - slack || x >= count - 0.5 + slack)
            return readout;
        readout.x = column;
        readout.heading = Readout::columnHeading(int(column));
        readout.spokenHeading = Readout::spokenColumnHeading(int(column));
        if (column < double(chart->dataSize())) {
            const QwtSetSample sample = chart->sample(int(column));
            const QList<QwtText> titles = chart->barTitles();
            readout.x = sample.value;
            for (int bar = 0; bar < sample.set.size(); ++bar)
                readout.entries.append({inSentence(bar < titles.size() ? titles[bar].text()
                                                                       : QString()),
                                        sample.set[bar]});
        }
        for (const QwtPlotCurve *line : lines) {
            if (column < stepsOf(line))
                readout.entries.append(
                    {inSentence(line->title().text()), line->sample(int(column)).y()});
            else if (isPreviousRun(line) && stepsOf(line) > 0)
                notePreviousEnd(&readout, Readout::stepX(stepsOf(line) - 1) + 1);
        }
        addSpread(plot, readout);
        return readout;
    }

    const QList<QwtPlotHistogram *> histograms = histogramsOf(plot);
    if (!histograms.isEmpty()) {
        const QwtPlotHistogram *longest = longestOf(histograms);
        int entry = intervalAt(longest, x);
        if (entry < 0) // just outside the first or the last interval
            entry = std::max(intervalAt(longest, x + slack), intervalAt(longest, x - slack));
        if (entry < 0)
            return readout;
        const QwtInterval interval = longest->sample(entry).interval;
        readout.x = centreOf(longest, entry);
        readout.heading = Readout::intervalHeading(interval.minValue(), interval.maxValue());
        readout.spokenHeading =
            Readout::spokenIntervalHeading(interval.minValue(), interval.maxValue());
        readout.daysPerPlace = int(std::lround(interval.width()));
        for (const QwtPlotHistogram *histogram : histograms) {
            const int size = int(histogram->dataSize());
            if (entry < size)
                readout.entries.append(
                    {inSentence(histogram->title().text()), histogram->sample(entry).value});
            else if (isPreviousRun(histogram) && size > 0)
                notePreviousEnd(&readout, histogram->sample(size - 1).interval.maxValue());
        }
        addSpread(plot, readout);
        return readout;
    }

    const QList<QwtPlotCurve *> curves = curvesOf(plot);
    double first = 0;
    double last = 0;
    if (!curveSpan(curves, &first, &last) || x < first - kSamePlace - slack
        || x > last + kSamePlace + slack)
        return readout;
    // The point nearest in time among all curves; the earlier one of two as near.
    double nearest = first;
    for (const QwtPlotCurve *curve : curves) {
        const int after = firstFrom(curve, x);
        for (int i : {after - 1, after})
            if (i >= 0 && i < int(curve->dataSize())) {
                const double candidate = curve->sample(i).x();
                const double distance = std::fabs(candidate - x);
                const double best = std::fabs(nearest - x);
                if (distance < best || (distance == best && candidate < nearest))
                    nearest = candidate;
            }
    }
    readout.x = nearest;
    readout.heading = Readout::pointHeading(nearest);
    readout.spokenHeading = Readout::spokenPointHeading(nearest);
    // A curve with fewer points (the panic, once per step, beside the six-hour periods)
    // gives the point of the step the moment belongs to: its first point from there on.
    for (const QwtPlotCurve *curve : curves) {
        const int at = firstFrom(curve, nearest - kSamePlace);
        if (at < int(curve->dataSize()))
            readout.entries.append({inSentence(curve->title().text()), curve->sample(at).y()});
        else if (isPreviousRun(curve))
            notePreviousEnd(&readout, curve->sample(int(curve->dataSize()) - 1).x() + 1);
    }
    addSpread(plot, readout);
    return readout;
}

const QVector<double> &PlotReadout::places() const
{
    const QwtPlot *plot = this->plot();
    // Cheap to check on every key: which items hold how many samples.
    QVector<quintptr> key;
    for (const QwtPlotCurve *curve : curvesOf(plot))
        key << quintptr(curve) << quintptr(curve->dataSize());
    for (const QwtPlotHistogram *histogram : histogramsOf(plot))
        key << quintptr(histogram) << quintptr(histogram->dataSize());
    if (const QwtPlotMultiBarChart *chart = columnsOf(plot))
        key << quintptr(chart) << quintptr(chart->dataSize());
    if (placesKnown && key == placesKey)
        return placeList;
    placesKnown = true;
    placesKey = key;
    placeList.clear();
    // Columns and intervals are counted one by one; curve points lie anywhere in time, and
    // every curve's point is a place (the six-hour periods between the steps' points).
    if (const QwtPlotMultiBarChart *chart = columnsOf(plot)) {
        const int count = columnCount(chart, curvesOf(plot));
        for (int i = 0; i < count; ++i)
            placeList.append(double(i));
    } else if (const QList<QwtPlotHistogram *> histograms = histogramsOf(plot);
               !histograms.isEmpty()) {
        const QwtPlotHistogram *histogram = longestOf(histograms);
        for (int i = 0; i < int(histogram->dataSize()); ++i)
            placeList.append(centreOf(histogram, i));
    } else {
        for (const QwtPlotCurve *curve : curvesOf(plot))
            for (size_t i = 0; i < curve->dataSize(); ++i)
                placeList.append(curve->sample(int(i)).x());
        std::sort(placeList.begin(), placeList.end());
        placeList.erase(std::unique(placeList.begin(), placeList.end(),
                                    [](double a, double b) { return b - a < kSamePlace; }),
                        placeList.end());
    }
    return placeList;
}

double PlotReadout::placeAt(int index) const
{
    const QVector<double> &all = places();
    return index >= 0 && index < all.size() ? all[index] : 0;
}

int PlotReadout::placeIndexOf(double x) const
{
    const QVector<double> &all = places();
    if (all.isEmpty())
        return -1;
    const int after = int(std::lower_bound(all.begin(), all.end(), x - kSamePlace) - all.begin());
    if (after == all.size())
        return after - 1;
    if (after > 0 && x - all[after - 1] < all[after] - x)
        return after - 1;
    return after;
}

Readout PlotReadout::shownReadout() const
{
    if (!isActive() || dragging)
        return Readout();
    Readout readout;
    if (keyboardCursor) {
        readout = readoutAt(keyboardX);
    } else {
        const QPoint pointer = trackerPosition();
        if (pointer.x() < 0 || pointer.y() < 0 || !pickArea().contains(pointer))
            return Readout();
        readout = readoutUnder(pointer);
    }
    // Panned or zoomed off the canvas, the point takes its line and label with it.
    const QwtInterval shown = plot()->axisScaleDiv(xAxis()).interval().normalized();
    const double edge = 1e-9 * shown.width();
    if (readout.x < shown.minValue() - edge || readout.x > shown.maxValue() + edge)
        return Readout();
    return readout;
}

Readout PlotReadout::readoutUnder(const QPoint &pos) const
{
    // A pointer on the first or the last point's pixel may lie a little beyond it.
    const double x = invTransform(pos).x();
    const double slack = std::fabs(invTransform(pos + QPoint(kSlackPixels, 0)).x() - x);
    return readoutAt(x, slack);
}

// ------------------------------------------------------------------ keyboard

bool PlotReadout::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == canvas()) {
        switch (event->type()) {
        case QEvent::KeyPress: {
            // Qwt's own picker keys would move the mouse pointer: none of them reach it.
            const auto *key = static_cast<QKeyEvent *>(event);
            if (key->modifiers() & ~Qt::KeypadModifier)
                return false;
            switch (key->key()) {
            case Qt::Key_Home: return stepKeyboardCursor(Step::First);
            case Qt::Key_End: return stepKeyboardCursor(Step::Last);
            case Qt::Key_Left: return stepKeyboardCursor(Step::Previous);
            case Qt::Key_Right: return stepKeyboardCursor(Step::Next);
            case Qt::Key_PageUp: return stepKeyboardCursor(Step::PageBack);
            case Qt::Key_PageDown: return stepKeyboardCursor(Step::PageForward);
            default: return false;
            }
        }
        case QEvent::KeyRelease:
            return false;
        case QEvent::FocusOut:
            // A menu of its own opened over it keeps the cursor where the user sees it.
            if (static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason)
                dropKeyboardCursor(false);
            break;
        case QEvent::Resize: {
            const bool handled = QwtPlotPicker::eventFilter(watched, event);
            followScales();
            return handled;
        }
        default:
            break;
        }
    }
    return QwtPlotPicker::eventFilter(watched, event);
}

bool PlotReadout::stepKeyboardCursor(Step step)
{
    const QVector<double> &all = places();
    if (all.isEmpty()) {
        setDescription(summary); // nothing to step through: say so again
        return true;
    }
    // A cursor starts at the first place, or at the last for End; one that stood before the
    // focus went away goes on from where it stood.
    const bool goesOn = keyboardCursor || placeKept;
    const int last = int(all.size()) - 1;
    const int current = goesOn ? std::max(placeIndexOf(keyboardX), 0) : -1;
    int target = 0;
    switch (step) {
    case Step::First: target = 0; break;
    case Step::Last: target = last; break;
    case Step::Next: target = goesOn ? std::min(current + 1, last) : 0; break;
    case Step::Previous: target = goesOn ? std::max(current - 1, 0) : 0; break;
    case Step::PageForward: target = goesOn ? std::min(current + kPageStep, last) : 0; break;
    case Step::PageBack: target = goesOn ? std::max(current - kPageStep, 0) : 0; break;
    }
    const double to = all[target];
    // Where the cursor cannot move, the same place is said again: a new object for the
    // screen reader, which stays silent for a focus that does not move.
    if (keyboardCursor && target == current)
        ++repeats;
    keyboardCursor = true;
    placeKept = true;
    keyboardX = to;
    // The same way in as a hovering pointer: the line and the label show alike.
    const QMouseEvent hover(QEvent::MouseMove, pixelOf(to), Qt::NoButton, Qt::NoButton,
                            Qt::NoModifier);
    transition(&hover);
    updateDisplay();
    // The description's change event carries no text that a screen reader speaks; a new
    // focus does. It goes first, so that the reader need not work through the other.
    announceCursorPoint(canvas());
    setDescription(readoutAt(to).spoken());
    return true;
}

void PlotReadout::dropKeyboardCursor(bool forgetPlace)
{
    if (forgetPlace)
        placeKept = false;
    if (!keyboardCursor)
        return;
    keyboardCursor = false;
    reset();
    setDescription(summary);
}

// ------------------------------------------------------------------ mouse

void PlotReadout::widgetMousePressEvent(QMouseEvent *event)
{
    // The panner grabs the canvas as the button goes down: the line and label stay out
    // of that picture, and away while the picture moves.
    dragging = true;
    updateDisplay();
    QwtPlotPicker::widgetMousePressEvent(event);
}

void PlotReadout::widgetMouseReleaseEvent(QMouseEvent *event)
{
    QwtPlotPicker::widgetMouseReleaseEvent(event);
    dragging = false;
    updateDisplay();
}

void PlotReadout::widgetMouseMoveEvent(QMouseEvent *event)
{
    // The mouse takes over: the next key starts a cursor afresh.
    dropKeyboardCursor(true);
    QwtPlotPicker::widgetMouseMoveEvent(event);
}

void PlotReadout::widgetEnterEvent(QEvent *event)
{
    dropKeyboardCursor(true);
    QwtPlotPicker::widgetEnterEvent(event);
}

// ------------------------------------------------------------------ line and label

QPoint PlotReadout::pixelOf(double x) const
{
    // Far outside the canvas is as good as just outside it, and stays an int.
    const double pixel = plot()->canvasMap(xAxis()).transform(x);
    const double bound = 1 << 20;
    return QPoint(int(std::lround(std::clamp(pixel, -bound, bound))),
                  canvas()->contentsRect().center().y());
}

QPoint PlotReadout::snapped(const QPoint &pos) const
{
    if (keyboardCursor)
        return QPoint(pixelOf(keyboardX).x(), pos.y());
    const Readout readout = readoutUnder(pos);
    return readout.isEmpty() ? pos : QPoint(pixelOf(readout.x).x(), pos.y());
}

void PlotReadout::append(const QPoint &pos)
{
    QwtPlotPicker::append(snapped(pos));
}

void PlotReadout::move(const QPoint &pos)
{
    QwtPlotPicker::move(snapped(pos));
}

void PlotReadout::followScales()
{
    if (!isActive())
        return;
    if (keyboardCursor)
        move(pixelOf(keyboardX));
    else if (trackerPosition().x() >= 0)
        move(trackerPosition());
    updateDisplay();
}

PlotReadout::Label PlotReadout::label() const
{
    Label label;
    const Readout readout = shownReadout();
    if (readout.isEmpty())
        return label;
    label.text = readout.wrappable();

    // Beside the line if it fits there, else across the canvas; on a canvas too low for
    // the lines, a smaller font, down to half the tracker's; on one lower still, without
    // the gap to the canvas' edges and then with less padding. Never larger than the
    // canvas: moved and wrapped, never cut.
    const QRect inside = canvas()->contentsRect();
    const QFont base = trackerFont();
    const bool points = base.pointSizeF() > 0;
    const qreal size = points ? base.pointSizeF() : base.pixelSize();
    struct Room
    {
        int gap;
        int padding;
    };
    QRect area;
    QSize text;
    int padding = kPadding;
    bool fits = false;
    for (const Room room : {Room{kGap, kPadding}, Room{0, kPadding}, Room{0, 1}}) {
        area = inside.adjusted(room.gap, room.gap, -room.gap, -room.gap);
        padding = room.padding;
        const int beside = area.width() / 2 - kGap - 2 * padding;
        const int across = area.width() - 2 * padding;
        const int height = area.height() - 2 * padding;
        for (qreal step = 0; step <= kMostShrink * size + 1e-9 && !fits;
             step += points ? 0.5 : 1) {
            label.font = base;
            if (points)
                label.font.setPointSizeF(size - step);
            else
                label.font.setPixelSize(qRound(size - step));
            const QFontMetrics metrics(label.font);
            for (int width : {beside, across}) {
                text = metrics
                           .boundingRect(QRect(0, 0, std::max(width, 1), 1 << 16),
                                         Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                                         label.text)
                           .size();
                fits = text.height() <= height && text.width() <= across;
                if (fits)
                    break;
            }
        }
        if (fits)
            break;
    }

    // Right of the line, or left of it where the canvas ends; at the top of its room.
    QRect rect(0, 0, std::min(text.width() + 2 * padding, area.width()),
               std::min(text.height() + 2 * padding, area.height()));
    const int line = pixelOf(readout.x).x();
    int left = line + kGap;
    if (left + rect.width() > area.right())
        left = line - kGap - rect.width();
    left = std::max(area.left(), std::min(left, area.right() + 1 - rect.width()));
    rect.moveTopLeft(QPoint(left, area.top()));
    label.rect = rect;
    label.textRect = rect.adjusted(padding, padding, -padding, -padding);
    return label;
}

QwtText PlotReadout::trackerTextF(const QPointF &) const
{
    return QwtText(shownReadout().shown());
}

QRect PlotReadout::labelRect() const
{
    return label().rect;
}

bool PlotReadout::labelFits() const
{
    const Label shown = label();
    const QRect needed = QFontMetrics(shown.font).boundingRect(
        QRect(QPoint(), QSize(std::max(shown.textRect.width(), 1), 1 << 16)),
        Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, shown.text);
    return needed.width() <= shown.textRect.width() && needed.height() <= shown.textRect.height();
}

int PlotReadout::lineX() const
{
    // Where the rubber band draws it: its first picked point.
    const QPolygon points = pickedPoints();
    return shownReadout().isEmpty() || points.isEmpty() ? -1 : points.first().x();
}

QRect PlotReadout::trackerRect(const QFont &) const
{
    return label().rect;
}

void PlotReadout::drawTracker(QPainter *painter) const
{
    const Label shown = label();
    if (shown.rect.isEmpty())
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(QPen(QColor(60, 60, 60), 1));
    painter->setBrush(QColor(Qt::white)); // opaque: columns behind it would show through
    painter->drawRoundedRect(QRectF(shown.rect).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    painter->setFont(shown.font);
    painter->setPen(trackerPen());
    painter->drawText(shown.textRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, shown.text);
    painter->restore();
}

void PlotReadout::drawRubberBand(QPainter *painter) const
{
    if (!shownReadout().isEmpty())
        QwtPlotPicker::drawRubberBand(painter);
}
