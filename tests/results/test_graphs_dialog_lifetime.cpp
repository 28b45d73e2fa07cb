// The dialog dies with its parent and takes its whole widget and item tree with it.
// Double frees and leaks of items or symbols are caught by the sanitizer build.

#include "plot_items.h"

#include <QApplication>
#include <QPointer>

#include <qwt_plot_canvas.h>
#include <qwt_plot_magnifier.h>
#include <qwt_plot_panner.h>

#include <gtest/gtest.h>

namespace {

TEST(GraphsDialogLifetime, ShownAndFilledDialogIsDestroyedWithItsParent)
{
    auto *parent = new QWidget;
    auto *dialog = new GraphsDialog(parent);
    dialog->show();
    const QVector<QPointF> points{{0.5, 3}, {1, 4}};
    dialog->updateHospitalPlot(points);
    dialog->updateStagePlot({1, 2}, {3, 4}, {5, 6}, {7, 8});
    dialog->updateDailyPlot({1}, {2});
    dialog->updateSituationPlot(points, points, points);
    dialog->updateTotalPlot(points, points, points, 100);
    QApplication::processEvents();

    QList<QPointer<QObject>> tree{dialog};
    const GraphsDialogForm *form = dialog->form();
    for (QwtPlot *plot :
         {form->totalPlot, form->illPlot, form->diePlot, form->hospitalPlot, form->sitPlot}) {
        tree << plot << plot->canvas() << plot->legend();
        tree << plot->canvas()->findChild<QwtPlotPanner *>()
             << plot->canvas()->findChild<QwtPlotMagnifier *>();
    }
    tree << form->frame;
    for (const QPointer<QObject> &object : tree)
        ASSERT_FALSE(object.isNull());

    delete parent;

    for (const QPointer<QObject> &object : tree)
        EXPECT_TRUE(object.isNull());
}

} // namespace
