// Axes that always show the data: the situation plot's fixed 0..3 says what lies above it
// and shows it all on "Показать весь запуск"; a pan keeps part of the run in view; an axis
// of people never goes below none nor shows fractions of a person; neighbours' canvases
// line up; a line at an axis' end is drawn whole.

#include "count_scale_engine.h"
#include "graphs_dialog.h"
#include "graphs_dialog_form.h"
#include "plot_actions.h"
#include "plot_layout.h"
#include "plot_navigation.h"
#include "plot_panel.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

#include <qwt_plot_canvas.h>
#include <qwt_scale_div.h>
#include <qwt_scale_map.h>
#include <qwt_text_label.h>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace {

std::string str(const QString &s) { return s.toStdString(); }

QVector<QPointF> line(int points, double value, double peak = -1)
{
    QVector<QPointF> samples;
    for (int i = 0; i < points; ++i)
        samples.append({0.5 * (i + 1), i == points / 2 && peak >= 0 ? peak : value});
    return samples;
}

QList<double> filled(int count, double value)
{
    return QVector<double>(count, value).toList();
}

class AxesShowTheData : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dialog = std::make_unique<GraphsDialog>();
        dialog->resize(900, 700);
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    }
    const GraphsDialogForm &form() const { return *dialog->form(); }
    SituationPanel *situation() const
    {
        return static_cast<SituationPanel *>(dialog->panelOf(form().sitPlot));
    }
    static double top(const QwtPlot *p) { return p->axisScaleDiv(QwtPlot::yLeft).upperBound(); }
    static void settle()
    {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }

    std::unique_ptr<GraphsDialog> dialog;
};

TEST_F(AxesShowTheData, TheSituationPlotSaysWhatLiesAboveItsThreeAndShowsItOnTheWholeRun)
{
    QwtPlot *plot = form().sitPlot;
    dialog->updateSituationPlot(line(200, 0.8, 381), line(200, 0.5), line(100, 0.1));
    settle();
    EXPECT_EQ(top(plot), 3) << "the run's range stays 0..3";
    const QLabel *note = situation()->aboveNote();
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(note->isVisible());
    EXPECT_EQ(str(note->text()), "выше: до 381");
    EXPECT_TRUE(plot->canvas()->contentsRect().contains(note->geometry()));
    EXPECT_TRUE(plot->accessibleDescription().contains(QStringLiteral("выше шкалы: до 381")))
        << str(plot->accessibleDescription());

    // Ctrl+0 on the plot: every value in view, nothing above it any more.
    plot->canvas()->setFocus();
    QTest::keyClick(plot->canvas(), Qt::Key_0, Qt::ControlModifier);
    settle();
    EXPECT_GE(top(plot), 381);
    EXPECT_EQ(plot->axisScaleDiv(QwtPlot::yLeft).lowerBound(), 0);
    EXPECT_FALSE(note->isVisible());

    // A run whose values stay under 3: the axis and the whole run are 0..3, no note.
    dialog->updateSituationPlot(line(200, 0.8, 2.5), line(200, 0.5), line(100, 0.1));
    settle();
    EXPECT_EQ(top(plot), 3);
    EXPECT_FALSE(note->isVisible());
    EXPECT_FALSE(plot->accessibleDescription().contains(QStringLiteral("выше шкалы")));
    PlotActions::of(plot)->showWholeRun();
    EXPECT_EQ(top(plot), 3);
}

TEST_F(AxesShowTheData, APanStopsWhilePartOfTheRunIsInView)
{
    dialog->updateTotalPlot(line(200, 100), line(200, 90000), line(200, 50), 100000);
    dialog->updateStagePlot({1, 2, 3}, {1, 2, 3}, {1, 2, 3}, {1000, 2000, 3000});
    for (QwtPlot *p : {form().totalPlot, form().illPlot}) {
        ViewLimits *limits = ViewLimits::of(p);
        for (int axis : {QwtPlot::xBottom, QwtPlot::yLeft})
            for (double far : {1e9, -1e9}) {
                const QwtInterval view = p->axisScaleDiv(axis).interval();
                const QwtInterval panned = limits->limits(axis).panned(view, far);
                const double dataMin = axis == QwtPlot::xBottom ? -0.5 : 0;
                const double dataMax = axis == QwtPlot::xBottom ? 100 : (p == form().illPlot ? 3009 : 90000);
                // At least a quarter of the view still on the run's data.
                const double overlap = std::min(panned.maxValue(), dataMax)
                    - std::max(panned.minValue(), dataMin);
                EXPECT_GE(overlap, 0.25 * panned.width() - 1e-6 * panned.width())
                    << str(p->objectName()) << " axis " << axis << " pan " << far;
                if (axis == QwtPlot::yLeft) {
                    EXPECT_GE(panned.minValue(), 0) << str(p->objectName()) << ": below none";
                }
            }
    }
}

TEST_F(AxesShowTheData, AnAxisOfPeopleNeverGoesBelowNoneNorShowsAPartOfAPerson)
{
    // A city of none, with no arrivals: every count is 0.
    const QVector<QPointF> zeros = line(20, 0);
    dialog->updateHospitalPlot(zeros);
    dialog->updateStagePlot(filled(20, 0), filled(20, 0), filled(20, 0),
                            filled(20, 0));
    dialog->updateDailyPlot(filled(10, 0), filled(10, 0));
    dialog->updateTotalPlot(zeros, zeros, zeros, 0);
    settle();
    for (QwtPlot *p : {form().totalPlot, form().illPlot, form().diePlot, form().hospitalPlot}) {
        const QwtScaleDiv div = p->axisScaleDiv(QwtPlot::yLeft);
        EXPECT_GE(div.lowerBound(), 0) << str(p->objectName());
        EXPECT_GE(div.upperBound(), 1) << str(p->objectName());
        for (int kind : {QwtScaleDiv::MajorTick, QwtScaleDiv::MediumTick, QwtScaleDiv::MinorTick})
            for (double tick : div.ticks(kind))
                EXPECT_EQ(tick, std::round(tick)) << str(p->objectName()) << ": a tick at " << tick;
        EXPECT_NE(dynamic_cast<const CountScaleEngine *>(p->axisScaleEngine(QwtPlot::yLeft)),
                  nullptr)
            << str(p->objectName());
    }
    // Levels are no people: the situation keeps its fractions.
    EXPECT_EQ(dynamic_cast<const CountScaleEngine *>(form().sitPlot->axisScaleEngine(QwtPlot::yLeft)),
              nullptr);

    // However deep the zoom, whole people only.
    CountScaleEngine engine;
    const QwtScaleDiv deep = engine.divideScale(10.2, 13.9, 8, 5);
    for (double tick : deep.ticks(QwtScaleDiv::MajorTick))
        EXPECT_EQ(tick, std::round(tick));
    EXPECT_EQ(deep.ticks(QwtScaleDiv::MajorTick).size(), 3);
    EXPECT_TRUE(deep.ticks(QwtScaleDiv::MinorTick).isEmpty());
}

TEST_F(AxesShowTheData, NeighboursTitlesAndCanvasesLineUpWhateverTheirLabels)
{
    // "10 000" and more on the daily chart, single figures on the stage chart.
    dialog->updateDailyPlot(filled(50, 12000), filled(50, 15000));
    dialog->updateStagePlot(filled(100, 1), filled(100, 1), filled(100, 1),
                            filled(100, 2));
    dialog->updateHospitalPlot(line(200, 40000));
    dialog->updateSituationPlot(line(200, 0.8), line(200, 0.5), line(100, 0.1));
    settle();
    const auto inWindow = [this](const QWidget *w) {
        return QRect(w->mapTo(dialog.get(), QPoint()), w->size());
    };
    for (const auto &row : {std::make_pair(form().illPlot, form().diePlot),
                            std::make_pair(form().hospitalPlot, form().sitPlot)}) {
        const std::string names = str(row.first->objectName() + " / " + row.second->objectName());
        const QRect a = inWindow(row.first->canvas());
        const QRect b = inWindow(row.second->canvas());
        EXPECT_EQ(a.top(), b.top()) << names;
        EXPECT_EQ(a.bottom(), b.bottom()) << names;
        EXPECT_EQ(inWindow(row.first->titleLabel()).top(), inWindow(row.second->titleLabel()).top())
            << names;
        EXPECT_EQ(row.first->titleLabel()->height(), row.second->titleLabel()->height()) << names;
    }
}

TEST_F(AxesShowTheData, ALineAtAnAxisEndIsDrawnWhole)
{
    // The uninfected at the population, the dead at 0.
    dialog->updateTotalPlot(line(200, 10), line(200, 100000), line(200, 0), 100000);
    settle();
    const QwtPlot *plot = form().totalPlot;
    EXPECT_EQ(plot->axisScaleDiv(QwtPlot::yLeft).lowerBound(), 0);
    EXPECT_EQ(top(plot), 100000) << "the labelled range stays";
    const QwtScaleMap map = plot->canvasMap(QwtPlot::yLeft);
    const QRect inside = plot->canvas()->contentsRect();
    // Half the thickest line (the beds' 4 pixels) and the canvas' border fit between.
    EXPECT_GE(map.transform(100000) - inside.top(), 2.5);
    EXPECT_GE(inside.bottom() - map.transform(0), 2.5);
    EXPECT_LE(map.transform(100000) - inside.top(), PlotLayout::kEdgeRoom + 1);
}

} // namespace
