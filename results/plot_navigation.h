#pragma once

#include <QObject>

#include <limits>

#include <qwt_interval.h>
#include <qwt_plot.h>
#include <qwt_plot_magnifier.h>
#include <qwt_plot_panner.h>

// How far the user may pan and zoom one axis of a plot, so that what it shows stays
// readable: no narrower than the finest detail the run has (one half-day step on the time
// axis, a thousandth of the run's range on a value axis), no wider than a few times the run's
// range, and never farther out than that from the run.
struct AxisLimits
{
    // The largest view is this many times the run's range, centred on it.
    static constexpr double kMostZoomOut = 4;
    // The smallest view of a value axis, relative to the run's range.
    static constexpr double kFinestValueSpan = 1e-3;

    // A pan stops while at least this part of the view (or all of the run, where that is
    // less) still shows the run.
    static constexpr double kRunKeptInView = 0.25;

    double smallestSpan = 0;
    double largestSpan = 0;
    // Every view lies inside this.
    QwtInterval region;
    // Where the run's data lie, of which a pan keeps part in view.
    QwtInterval run;

    // Around the run's range `home`, no narrower than `smallestSpan`, never below `floor`
    // (0 on an axis that counts people); `data` is where the run's data lie (the home when
    // not given).
    static AxisLimits around(const QwtInterval &home, double smallestSpan,
                             double floor = -std::numeric_limits<double>::infinity(),
                             const QwtInterval &data = QwtInterval());

    // The view `view` zoomed by `factor` (below 1 in, above 1 out) about its centre, then
    // kept inside the limits.
    QwtInterval zoomed(const QwtInterval &view, double factor) const;
    // The view moved by `shift` in the axis' units, kept inside the limits.
    QwtInterval panned(const QwtInterval &view, double shift) const;
    // The nearest view that keeps the limits: its span clamped, then moved inside the region.
    QwtInterval kept(const QwtInterval &view) const;
};

// What one plot's run covers on each axis, followed as it changes: whatever range the
// program gives an axis (a run, the whole run shown again, the library's own scaling) is the
// run's range, while the views the panner and the magnifier set are not. A child of the plot.
class ViewLimits : public QObject
{
    Q_OBJECT

public:
    // The plot's own; made on first use.
    static ViewLimits *of(QwtPlot *plot);

    AxisLimits limits(int axis) const;
    QwtInterval home(int axis) const { return homes[axis]; }

    // Sets the axis to a view of the user's; true if it changed. The caller replots.
    bool show(int axis, const QwtInterval &view);

private:
    explicit ViewLimits(QwtPlot *plot);
    void noteScale(int axis);
    double smallestSpan(int axis) const;
    QwtInterval dataRange(int axis) const;

    QwtPlot *plot;
    QwtInterval homes[QwtPlot::axisCnt];
    QwtInterval shown[QwtPlot::axisCnt];
};

// The library's magnifier, held inside the plot's view limits.
class PlotMagnifier : public QwtPlotMagnifier
{
    Q_OBJECT

public:
    explicit PlotMagnifier(QWidget *canvas);

protected:
    void rescale(double factor) override;
};

// The library's panner, held inside the plot's view limits. The picture it drags is made at
// the canvas' device pixel ratio, its mask too, so that both match on every screen.
class PlotPanner : public QwtPlotPanner
{
    Q_OBJECT

public:
    explicit PlotPanner(QWidget *canvas);

protected Q_SLOTS:
    void moveCanvas(int dx, int dy) override;

protected:
    QBitmap contentsMask() const override;
    QPixmap grab() const override;
};
