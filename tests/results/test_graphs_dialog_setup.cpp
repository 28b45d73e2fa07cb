// The results window as it stands before the first run: layout, plot styling and
// every plot item, read back from the live widgets.

#include "plot_items.h"
#include "recording_translator.h"
#include "run_progress.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QImage>
#include <QPalette>
#include <QPointer>
#include <QVBoxLayout>

#include <qwt_column_symbol.h>
#include <qwt_graphic.h>
#include <qwt_plot_canvas.h>
#include <qwt_plot_grid.h>
#include <qwt_plot_layout.h>
#include <qwt_plot_magnifier.h>
#include <qwt_plot_panner.h>
#include <qwt_symbol.h>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A tint no default palette has, so a totalPlot that does not read the dialog's
// own button colour shows up.
const QColor kAppButton(90, 60, 30);

// Base of the fixtures in these tests: each test starts with a newly built dialog under a known
// application palette, so nothing one test does to the widgets reaches the next.
class GraphsDialogSetup : public ::testing::Test
{
protected:
    // The palette goes in before the dialog is built, because the dialog is meant to pick up its
    // button colour from it. With the two steps swapped, the tint check on totalPlot would compare
    // against a colour the widgets did not start with.
    void SetUp() override
    {
        savedPalette = QApplication::palette();
        QApplication::setPalette(QPalette(kAppButton));
        dialog = std::make_unique<GraphsDialog>();
    }

    // Runs in the opposite order to SetUp: the dialog goes first, so no live widget has to react
    // to the palette change, and then the application-wide palette is put back for the tests that
    // follow.
    void TearDown() override
    {
        dialog.reset();
        QApplication::setPalette(savedPalette);
    }

    // Dereferences the dialog's form pointer without a check, so it is for use between SetUp and
    // TearDown; the reference must not be kept past the dialog.
    const GraphsDialogForm &form() const { return *dialog->form(); }

    QPalette savedPalette;
    // Held by pointer rather than by value so that SetUp can choose the moment of construction,
    // after the palette, and TearDown the moment of destruction, before it is restored.
    std::unique_ptr<GraphsDialog> dialog;
};

// ---------------------------------------------------------------- plots

struct PlotCase
{
    const char *name;
    // A callable that picks the plot out of a form, not a widget pointer: the cases are made
    // without a dialog at hand, and each test builds its own.
    PlotOf plot;
    QString title;
    QColor tint; // invalid: the dialog's own button colour
    QString leftTitle;
    QSize minimumSize;
    // Compared as a whole list, so a missing entry, an extra one or a changed order fails alike.
    QStringList legend;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the short name for a
// failing case, where it would otherwise dump the bytes of the struct.
void PrintTo(const PlotCase &c, std::ostream *os) { *os << c.name; }

// Takes the parameter through WithParamInterface because the fixture already derives from Test;
// TestWithParam would bring in a second Test base.
class PlotStyle : public GraphsDialogSetup, public ::testing::WithParamInterface<PlotCase>
{
protected:
    // Applies the case's accessor to the dialog of the running test, so each call reaches the live
    // widget and not one from an earlier case.
    QwtPlot *plot() const { return GetParam().plot(form()); }
};

TEST_P(PlotStyle, HasItsTitleAndAxisTitles)
{
    EXPECT_EQ(plot()->title().text(), GetParam().title);
    // The bottom axis title is a literal and not a field of PlotCase, since all five plots must
    // carry the same one; only the left title varies, with sitPlot in other units.
    EXPECT_EQ(plot()->axisTitle(QwtPlot::xBottom).text(), QStringLiteral("Дни"));
    EXPECT_EQ(plot()->axisTitle(QwtPlot::yLeft).text(), GetParam().leftTitle);
}

TEST_P(PlotStyle, FillsItsBackgroundWithThePaletteOfItsTint)
{
    // A default-constructed QColor is invalid, which is how the totalPlot row asks for the
    // application's button colour; the other four rows carry a tint and use it as it stands.
    const QColor tint = GetParam().tint.isValid() ? GetParam().tint : kAppButton;
    EXPECT_TRUE(plot()->autoFillBackground());
    // Qt derives the light, dark, window and text roles from the one colour given here. Building
    // the expected palette the same way means no table of derived shades has to be kept in step
    // with the toolkit.
    const QPalette expected(tint);
    for (QPalette::ColorRole role : {QPalette::Button, QPalette::Window, QPalette::Light,
                                     QPalette::Dark, QPalette::WindowText})
        EXPECT_EQ(plot()->palette().color(role), expected.color(role)) << "role " << role;
}

TEST_P(PlotStyle, AlignsTheCanvasToEveryScale)
{
    // Covers every axis id, including axes a plot does not show, so enabling another axis later
    // would not leave its scale out of line with the canvas.
    for (int axis = 0; axis < QwtPlot::axisCnt; ++axis)
        EXPECT_TRUE(plot()->plotLayout()->alignCanvasToScale(axis)) << "axis " << axis;
}

TEST_P(PlotStyle, ShowsItsLegendAtTheBottomInAttachOrder)
{
    ASSERT_NE(qobject_cast<QwtLegend *>(plot()->legend()), nullptr);
    EXPECT_EQ(plot()->plotLayout()->legendPosition(), QwtPlot::BottomLegend);
    // The legend lists entries in the order the items were attached, so reordering the attach
    // calls changes what the user reads and fails here.
    EXPECT_EQ(legendTitles(plot()), GetParam().legend);
}

TEST_P(PlotStyle, DrawsADottedBlackMajorGridAsItsFirstItem)
{
    // Qwt keeps the item list sorted by z, lowest first, and paints in that order. A grid in first
    // place is therefore drawn beneath the data rather than across it.
    const QwtPlotItemList items = plot()->itemList();
    ASSERT_FALSE(items.isEmpty());
    // The run-time type has to be confirmed before the static_cast below, which checks nothing
    // itself; hence ASSERT and not EXPECT.
    ASSERT_EQ(items.first()->rtti(), QwtPlotItem::Rtti_PlotGrid);
    EXPECT_EQ(plot()->itemList(QwtPlotItem::Rtti_PlotGrid).size(), 1);

    const auto *grid = static_cast<const QwtPlotGrid *>(items.first());
    EXPECT_EQ(grid->majorPen().color(), QColor(Qt::black));
    // Width 0 is Qt's cosmetic pen: a line one device pixel wide whatever scaling the painter has.
    EXPECT_EQ(grid->majorPen().widthF(), 0.0);
    EXPECT_EQ(grid->majorPen().style(), Qt::DotLine);
    EXPECT_TRUE(grid->xEnabled());
    EXPECT_TRUE(grid->yEnabled());
    // Minor lines stay off in both directions, so the major pen checked above is the one that
    // shows.
    EXPECT_FALSE(grid->xMinEnabled());
    EXPECT_FALSE(grid->yMinEnabled());
}

TEST_P(PlotStyle, HasAWhiteBoxedCanvasWithPannerAndMagnifier)
{
    // The plot hands out its canvas as a plain QWidget, and frame width and corner radius belong
    // to the Qwt class. A null cast means another kind of canvas, and the checks below would have
    // nothing to read.
    const auto *canvas = qobject_cast<const QwtPlotCanvas *>(plot()->canvas());
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->lineWidth(), 1);
    EXPECT_EQ(canvas->frameStyle(), QFrame::Box | QFrame::Plain);
    EXPECT_EQ(canvas->borderRadius(), 2.0);
    EXPECT_EQ(canvas->palette().color(QPalette::Window), QColor(Qt::white));

    // Both helpers are QObjects parented to the canvas they serve, so they are found among its
    // children. Exactly one of each is wanted: two magnifiers on one canvas would zoom twice for
    // one turn of the wheel.
    const auto panners = canvas->findChildren<QwtPlotPanner *>();
    const auto magnifiers = canvas->findChildren<QwtPlotMagnifier *>();
    ASSERT_EQ(panners.size(), 1);
    ASSERT_EQ(magnifiers.size(), 1);
    EXPECT_EQ(panners.first()->canvas(), canvas);
    EXPECT_EQ(magnifiers.first()->canvas(), canvas);
    EXPECT_TRUE(panners.first()->isEnabled());
    EXPECT_TRUE(magnifiers.first()->isEnabled());
}

TEST_P(PlotStyle, HasItsMinimumSize)
{
    EXPECT_EQ(plot()->minimumSize(), GetParam().minimumSize);
}

TEST_P(PlotStyle, StartsEmptyWithAutoScaledAxes)
{
    // A fixed scale set during setup would keep the first run's data from choosing its own range,
    // so automatic scaling has to be on for each axis id.
    for (int axis = 0; axis < QwtPlot::axisCnt; ++axis)
        EXPECT_TRUE(plot()->axisAutoScale(axis)) << "axis " << axis;
    for (QwtPlotItem *item : plot()->itemList()) {
        // The grid has no samples to count, so it is passed over; each remaining item, whether
        // curve, histogram or bar chart, must hold none before a run.
        if (item->rtti() == QwtPlotItem::Rtti_PlotGrid)
            continue;
        EXPECT_EQ(sampleCount(item), 0) << item->title().text().toStdString();
    }
}

// Five rows against the eight PlotStyle tests give forty runs. The lambda at the end names each
// run after its row, so a name must be unique here and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    EveryPlot, PlotStyle,
    ::testing::Values(
        PlotCase{"totalPlot", totalPlot(), "Течение эпидемии", QColor(), "Чел.", {100, 250},
                 {"Заражённые", "Незаражённые", "Погибшие"}},
        PlotCase{"illPlot", illPlot(), "Динамика заболевания", QColor(165, 193, 228), "Чел.",
                 {100, 200},
                 {"Инкубационный период", "Активно болеющие", "Терминальная стадия",
                  "Здоровые"}},
        PlotCase{"diePlot", diePlot(), "Смертность / выздоровление", QColor(219, 162, 152),
                 "Чел.", {100, 200}, {"Погибло за день", "Выздоровело за день"}},
        PlotCase{"sitPlot", sitPlot(), "Обстановка", QColor(167, 225, 150), "у.е.", {100, 200},
                 {"Заразность окружения", "Паника", "Социальная активность"}},
        PlotCase{"hospitalPlot", hospitalPlot(), "Больницы", QColor(154, 225, 225), "Чел.",
                 {100, 200}, {"Занято койкомест"}}),
    [](const ::testing::TestParamInfo<PlotCase> &info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- curves

struct SymbolLook
{
    // The five values HasItsSymbol compares one by one with the live symbol; fill and outline are
    // separate because the two colours differ in each row that has a symbol.
    QwtSymbol::Style style;
    QColor brush;
    QColor pen;
    qreal penWidth;
    QSize size;
};

struct CurveCase
{
    const char *name;
    PlotOf plot;
    QString title;
    QColor pen;
    qreal penWidth;
    // When false, the test demands a null symbol and never reads the field below, which is why
    // such rows pass empty braces for it.
    bool hasSymbol;
    SymbolLook symbol;
};

void PrintTo(const CurveCase &c, std::ostream *os) { *os << c.name; }

class CurveStyle : public GraphsDialogSetup, public ::testing::WithParamInterface<CurveCase>
{
};

TEST_P(CurveStyle, IsAnAntialiasedSolidLineOfItsColourAndWidth)
{
    // The curve is found by plot and title together, so a renamed curve shows up as a null pointer
    // here and not as a wrong colour further down.
    const QwtPlotCurve *curve = curveTitled(GetParam().plot(form()), GetParam().title);
    ASSERT_NE(curve, nullptr);
    EXPECT_EQ(curve->style(), QwtPlotCurve::Lines);
    EXPECT_TRUE(curve->testRenderHint(QwtPlotItem::RenderAntialiased));
    EXPECT_EQ(curve->pen().color(), GetParam().pen);
    // Exact comparison of floating-point widths is sound here, as the widths in the table are
    // small whole numbers that a double holds exactly.
    EXPECT_EQ(curve->pen().widthF(), GetParam().penWidth);
    EXPECT_EQ(curve->pen().style(), Qt::SolidLine);
}

TEST_P(CurveStyle, HasItsSymbol)
{
    const QwtPlotCurve *curve = curveTitled(GetParam().plot(form()), GetParam().title);
    ASSERT_NE(curve, nullptr);
    // Curves without markers are checked for the absence of a symbol and then leave early; going
    // on would dereference the null pointer just confirmed.
    if (!GetParam().hasSymbol) {
        EXPECT_EQ(curve->symbol(), nullptr);
        return;
    }
    const QwtSymbol *symbol = curve->symbol();
    ASSERT_NE(symbol, nullptr);
    const SymbolLook &want = GetParam().symbol;
    EXPECT_EQ(symbol->style(), want.style);
    EXPECT_EQ(symbol->brush().color(), want.brush);
    // The brush style is checked beside its colour because a brush can hold the right colour and
    // still paint nothing, as one with Qt::NoBrush does.
    EXPECT_EQ(symbol->brush().style(), Qt::SolidPattern);
    EXPECT_EQ(symbol->pen().color(), want.pen);
    EXPECT_EQ(symbol->pen().widthF(), want.penWidth);
    EXPECT_EQ(symbol->pen().style(), Qt::SolidLine);
    EXPECT_EQ(symbol->size(), want.size);
}

// Expected look shared by the hospital and infected rows. Only the description is shared: the live
// curves must still have a symbol object each.
const SymbolLook kYellowDot{QwtSymbol::Ellipse, Qt::yellow, Qt::red, 1, {4, 4}};

// Seven rows, four of them with a symbol: one on hospitalPlot and three on totalPlot. The count of
// four in the ownership test below has to change together with these rows.
INSTANTIATE_TEST_SUITE_P(
    EveryCurve, CurveStyle,
    ::testing::Values(
        CurveCase{"hospital", hospitalPlot(), "Занято койкомест", Qt::blue, 4, true, kYellowDot},
        CurveCase{"infectiousness", sitPlot(), "Заразность окружения", Qt::darkBlue, 2, false, {}},
        CurveCase{"panic", sitPlot(), "Паника", Qt::red, 3, false, {}},
        CurveCase{"activity", sitPlot(), "Социальная активность", Qt::cyan, 2, false, {}},
        CurveCase{"infected", totalPlot(), "Заражённые", Qt::red, 3, true, kYellowDot},
        CurveCase{"uninfected", totalPlot(), "Незаражённые", Qt::green, 3, true,
                  {QwtSymbol::Diamond, Qt::red, Qt::cyan, 2, {5, 4}}},
        CurveCase{"dead", totalPlot(), "Погибшие", Qt::black, 2, true,
                  {QwtSymbol::XCross, Qt::yellow, Qt::black, 2, {4, 4}}}),
    [](const ::testing::TestParamInfo<CurveCase> &info) { return std::string(info.param.name); });

// The plot deletes each curve and each curve its symbol: a shared symbol would be
// freed twice.
TEST_F(GraphsDialogSetup, EveryCurveOwnsADistinctSymbol)
{
    // Collects the symbol pointers met so far across all three plots, so sharing between two plots
    // is caught as well as sharing within one.
    QList<const QwtSymbol *> symbols;
    for (const QwtPlot *plot : {form().totalPlot, form().hospitalPlot, form().sitPlot})
        for (const QwtPlotCurve *curve : itemsOf<QwtPlotCurve>(plot, QwtPlotItem::Rtti_PlotCurve))
            if (curve->symbol()) {
                EXPECT_FALSE(symbols.contains(curve->symbol())) << curve->title().text().toStdString();
                symbols.append(curve->symbol());
            }
    // Without this count the loop would also pass if no curve had a symbol at all.
    EXPECT_EQ(symbols.size(), 4);
}

// ---------------------------------------------------------------- stage chart

TEST_F(GraphsDialogSetup, StageChartStacksFourRaisedBoxBarsWithSpacingOne)
{
    const QwtPlotMultiBarChart *chart = stageChartOf(form());
    ASSERT_NE(chart, nullptr);
    // The chart itself has no name; the four bar titles supply the legend texts instead, as the
    // StageBar tests read them.
    EXPECT_TRUE(chart->title().isEmpty());
    EXPECT_EQ(chart->style(), QwtPlotMultiBarChart::Stacked);
    EXPECT_EQ(chart->layoutPolicy(), QwtPlotAbstractBarChart::AutoAdjustSamples);
    EXPECT_EQ(chart->spacing(), 1);
    // The legend icon test renders at this same size, 10 by 14, so the two have to change
    // together.
    EXPECT_EQ(chart->legendIconSize(), QSize(10, 14));

    // Pointers of the bars already visited. Each bar must have a symbol of its own, for the chart
    // deletes the symbols it was given.
    QList<const QwtColumnSymbol *> seen;
    for (int bar = 0; bar < 4; ++bar) {
        const QwtColumnSymbol *symbol = chart->symbol(bar);
        ASSERT_NE(symbol, nullptr) << "bar " << bar;
        EXPECT_EQ(symbol->style(), QwtColumnSymbol::Box) << "bar " << bar;
        EXPECT_EQ(symbol->lineWidth(), 2) << "bar " << bar;
        EXPECT_EQ(symbol->frameStyle(), QwtColumnSymbol::Raised) << "bar " << bar;
        EXPECT_FALSE(seen.contains(symbol)) << "bar " << bar << " shares its symbol";
        seen.append(symbol);
    }
    // Bars are numbered 0 to 3, and asking for a fifth yields null, which proves there are four
    // and not merely at least four.
    EXPECT_EQ(chart->symbol(4), nullptr);
}

struct BarCase
{
    // One index serves three lookups: the chart's symbol, its bar title and the label in the
    // legend. The tests thereby also tie the legend's order to the order of the bars.
    int bar;
    QString title;
    QColor colour;
};

void PrintTo(const BarCase &c, std::ostream *os) { *os << "bar " << c.bar; }

class StageBar : public GraphsDialogSetup, public ::testing::WithParamInterface<BarCase>
{
};

TEST_P(StageBar, HasItsTitleAndSvgNamedColour)
{
    const QwtPlotMultiBarChart *chart = stageChartOf(form());
    ASSERT_NE(chart, nullptr);
    const int bar = GetParam().bar;
    // The size is asserted first because QList::at does not tolerate an index past the end.
    ASSERT_EQ(chart->barTitles().size(), 4);
    EXPECT_EQ(chart->barTitles().at(bar).text(), GetParam().title);
    ASSERT_NE(chart->symbol(bar), nullptr);
    // Both palette roles must hold the colour, so the bar keeps it whichever of the two the
    // drawing code fills from.
    EXPECT_EQ(chart->symbol(bar)->palette().color(QPalette::Window), GetParam().colour);
    EXPECT_EQ(chart->symbol(bar)->palette().color(QPalette::Button), GetParam().colour);
}

// What the user sees: the legend icon, 10 x 14, filled with the bar's colour.
TEST_P(StageBar, LegendIconShowsTheBarColour)
{
    // Read from the legend widgets and not from the chart, so this also fails if the legend was
    // never filled or kept a stale entry.
    const QList<QwtLegendLabel *> labels = legendLabels(form().illPlot);
    ASSERT_EQ(labels.size(), 4);
    const QwtLegendLabel *label = labels.at(GetParam().bar);
    EXPECT_EQ(label->text().text(), GetParam().title);
    const QwtGraphic icon = label->data().icon();
    EXPECT_EQ(icon.defaultSize(), QSizeF(10, 14));
    // Rendered at its default size, so nothing is scaled. With a frame of 2 pixels the fill spans
    // x from 2 to 7 and y from 2 to 11, and the pixel (5, 7) lies well inside it.
    const QImage image = icon.toImage(QSize(10, 14), Qt::IgnoreAspectRatio);
    EXPECT_EQ(image.pixelColor(5, 7).rgb(), GetParam().colour.rgb())
        << "centre of the icon, inside its 2-pixel raised frame";
}

// No name generator is given, so the runs are numbered 0 to 3, which here equals the bar index.
// The last colour is half-strength green, 0x80, and not Qt::green.
INSTANTIATE_TEST_SUITE_P(EveryBar, StageBar,
                         ::testing::Values(BarCase{0, "Инкубационный период", QColor(0, 0, 255)},
                                           BarCase{1, "Активно болеющие", QColor(255, 0, 0)},
                                           BarCase{2, "Терминальная стадия", QColor(0, 0, 0)},
                                           BarCase{3, "Здоровые", QColor(0, 0x80, 0)}));

TEST_F(GraphsDialogSetup, HealthyBarGreenIsDarkerThanTheUninfectedCurve)
{
    const QwtPlotMultiBarChart *chart = stageChartOf(form());
    const QwtPlotCurve *uninfected = curveTitled(form().totalPlot, "Незаражённые");
    ASSERT_NE(chart, nullptr);
    ASSERT_NE(uninfected, nullptr);
    // Bar 3 is the healthy one in the table above. Its green, (0, 128, 0), has a lightness of
    // about 64, against about 127 for the full green of the curve, so the two can be told apart.
    const QColor healthy = chart->symbol(3)->palette().color(QPalette::Window);
    EXPECT_NE(healthy, QColor(Qt::green));
    EXPECT_LT(healthy.lightness(), uninfected->pen().color().lightness());
}

// ---------------------------------------------------------------- histograms

struct HistogramCase
{
    const char *name;
    QString title;
    // An opaque named colour; the opacity is kept apart in alpha, since the test compares the two
    // separately.
    Qt::GlobalColor colour;
    int alpha;
};

void PrintTo(const HistogramCase &c, std::ostream *os) { *os << c.name; }

class HistogramStyle : public GraphsDialogSetup,
                       public ::testing::WithParamInterface<HistogramCase>
{
};

TEST_P(HistogramStyle, IsColumnsWithATranslucentSolidBrushAndTheDefaultPen)
{
    const QwtPlotHistogram *histogram = histogramTitled(form().diePlot, GetParam().title);
    ASSERT_NE(histogram, nullptr);
    EXPECT_EQ(histogram->style(), QwtPlotHistogram::Columns);
    EXPECT_EQ(histogram->brush().style(), Qt::SolidPattern);
    const QColor colour = histogram->brush().color();
    // QColor::rgb() leaves the alpha out, so a translucent brush can match the opaque colour of
    // the table; the next check covers the opacity.
    EXPECT_EQ(colour.rgb(), QColor(GetParam().colour).rgb());
    EXPECT_EQ(colour.alpha(), GetParam().alpha);
    // Compared with the pen of a newly made histogram, so the expectation follows the library's
    // default instead of repeating it.
    EXPECT_EQ(histogram->pen(), QwtPlotHistogram().pen());
}

INSTANTIATE_TEST_SUITE_P(
    BothHistograms, HistogramStyle,
    ::testing::Values(HistogramCase{"deaths", "Погибло за день", Qt::darkMagenta, 180},
                      HistogramCase{"recoveries", "Выздоровело за день", Qt::darkCyan, 120}),
    [](const ::testing::TestParamInfo<HistogramCase> &info) {
        return std::string(info.param.name);
    });

// ---------------------------------------------------------------- window and layout

TEST_F(GraphsDialogSetup, OpensHiddenAt854By464WithItsTitle)
{
    // Building the dialog must not show it; the caller decides when it appears.
    EXPECT_TRUE(dialog->isHidden());
    EXPECT_EQ(dialog->size(), QSize(854, 464));
    EXPECT_EQ(dialog->objectName(), QStringLiteral("GraphsDialog"));
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Результаты моделирования"));
    EXPECT_TRUE(dialog->isSizeGripEnabled());
}

TEST_F(GraphsDialogSetup, KeepsAnObjectNameGivenBeforeTheForm)
{
    // Sets up the form on a bare QDialog, because GraphsDialog runs its own setup while it is
    // constructed and leaves no moment to name it beforehand.
    GraphsDialogForm form;
    QDialog named;
    named.setObjectName(QStringLiteral("results"));
    form.setupForm(&named);
    EXPECT_EQ(named.objectName(), QStringLiteral("results"));
}

// A parented dialog is still its own top-level window, with no flags beyond those
// the toolkit adds to any plain window.
TEST_F(GraphsDialogSetup, IsAPlainWindowEvenWithAParent)
{
    QWidget parent;
    // Allocated with new and never deleted here: the parent on the stack owns it and destroys it
    // when the test ends.
    auto *child = new GraphsDialog(&parent);
    // An ordinary widget given only Qt::Window shows which hints the toolkit adds by itself;
    // comparing against it avoids a list of flags that may differ between platforms.
    QWidget reference;
    reference.setWindowFlags(Qt::Window);

    EXPECT_EQ(child->parentWidget(), &parent);
    // A QDialog normally has the type Qt::Dialog, so this holds only if the class asks for a plain
    // window itself.
    EXPECT_EQ(child->windowType(), Qt::Window);
    EXPECT_EQ(child->windowFlags(), reference.windowFlags());
    EXPECT_TRUE(child->isWindow());
    EXPECT_FALSE(child->isModal());
    EXPECT_TRUE(child->isHidden());
}

TEST_F(GraphsDialogSetup, ClosingOnlyHides)
{
    QWidget parent;
    // QPointer turns null when its object is destroyed, which lets the test ask whether the dialog
    // survived without touching freed memory.
    QPointer<GraphsDialog> child = new GraphsDialog(&parent);
    child->show();
    ASSERT_TRUE(child->isVisible());

    EXPECT_TRUE(child->close());
    // A deleteLater() issued on closing would stay queued, as no event loop runs here. Delivering
    // the deferred deletions by hand makes such a deletion happen before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(child.isNull());
    EXPECT_TRUE(child->isHidden());
    EXPECT_FALSE(child->testAttribute(Qt::WA_DeleteOnClose));

    // The same object must be able to appear again, so closing may not leave it in a state that
    // show() cannot undo.
    child->show();
    EXPECT_TRUE(child->isVisible());
}

TEST_F(GraphsDialogSetup, PutsTheLargePlotAboveAFramedTwoByTwoGrid)
{
    const GraphsDialogForm &f = form();
    // The layouts are compared by pointer, and a mismatch ends the test, since the item positions
    // below mean nothing in some other layout.
    ASSERT_EQ(dialog->layout(), f.verticalLayout);
    EXPECT_EQ(f.verticalLayout->spacing(), 2);
    ASSERT_EQ(f.verticalLayout->count(), 3);
    EXPECT_EQ(f.verticalLayout->itemAt(0)->widget(), f.totalPlot);
    EXPECT_EQ(f.verticalLayout->itemAt(1)->widget(), f.frame);
    // Below them the progress of many runs, hidden until they go.
    EXPECT_EQ(f.verticalLayout->itemAt(2)->widget(), f.runProgress);
    EXPECT_TRUE(f.runProgress->isHidden());
    ASSERT_EQ(f.frame->layout(), f.gridLayout);

    struct Cell
    {
        QwtPlot *plot;
        int row, column;
    };
    for (const Cell &cell : {Cell{f.illPlot, 0, 0}, Cell{f.diePlot, 0, 1},
                             Cell{f.hospitalPlot, 1, 0}, Cell{f.sitPlot, 1, 1}}) {
        // indexOf gives -1 for a widget outside the layout. The assertion after it matters because
        // getItemPosition would then leave the four integers unset.
        const int index = f.gridLayout->indexOf(cell.plot);
        ASSERT_GE(index, 0) << cell.plot->objectName().toStdString();
        int row, column, rowSpan, columnSpan;
        f.gridLayout->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
        EXPECT_EQ(row, cell.row) << cell.plot->objectName().toStdString();
        EXPECT_EQ(column, cell.column) << cell.plot->objectName().toStdString();
        EXPECT_EQ(rowSpan, 1);
        EXPECT_EQ(columnSpan, 1);
        // An empty alignment lets the plot fill its cell; any flag would shrink it to its size
        // hint.
        EXPECT_EQ(f.gridLayout->itemAt(index)->alignment(), Qt::Alignment());
        EXPECT_EQ(cell.plot->parentWidget(), f.frame);
        EXPECT_EQ(cell.plot->frameShape(), QFrame::Box);
    }

    // The casts bring a plot and a plain frame to one type, which a braced list in a range-for
    // needs.
    for (const QFrame *framed : {static_cast<const QFrame *>(f.totalPlot),
                                 static_cast<const QFrame *>(f.frame)}) {
        EXPECT_EQ(framed->frameShape(), QFrame::StyledPanel);
        EXPECT_EQ(framed->frameShadow(), QFrame::Raised);
        EXPECT_EQ(framed->sizePolicy().horizontalPolicy(), QSizePolicy::Preferred);
        EXPECT_EQ(framed->sizePolicy().verticalPolicy(), QSizePolicy::Preferred);
        EXPECT_EQ(framed->sizePolicy().horizontalStretch(), 0);
    }
    // These two stretch factors are the source of the 2 to 3 split measured in the tall window
    // test below.
    EXPECT_EQ(f.totalPlot->sizePolicy().verticalStretch(), 2);
    EXPECT_EQ(f.frame->sizePolicy().verticalStretch(), 3);
}

TEST_F(GraphsDialogSetup, CannotShrinkBelowThePlotsMinimumSizes)
{
    dialog->show();
    // Asks for far less than the layout allows. The layout's minimum should stop the shrinking, so
    // the sizes read afterwards are the smallest the window can have.
    dialog->resize(10, 10);
    QApplication::processEvents();
    // Two small plots side by side; the large plot over two rows of small ones.
    EXPECT_GE(dialog->width(), 2 * 100);
    // 250 for the large plot, two rows of 200 and the spacing of 2 come to 652. Margins and the
    // grid's own spacing add to that, hence a lower bound and not an equality.
    EXPECT_GE(dialog->height(), 250 + 2 * 200 + 2);
    EXPECT_GE(form().totalPlot->height(), 250);
    for (const QwtPlot *plot :
         {form().illPlot, form().diePlot, form().hospitalPlot, form().sitPlot}) {
        EXPECT_GE(plot->width(), 100) << plot->objectName().toStdString();
        EXPECT_GE(plot->height(), 200) << plot->objectName().toStdString();
    }
}

TEST_F(GraphsDialogSetup, TallWindowSplitsItsHeightTwoToThree)
{
    dialog->show();
    // At 2000 pixels both parts are far above their minimum heights, so the stretch factors alone
    // decide. At the opening height the minimums would distort the ratio.
    dialog->resize(854, 2000);
    dialog->layout()->activate();
    QApplication::processEvents();
    // If the two parts share 1980 pixels, say, they get 792 and 1188, a ratio of 0.667. The
    // tolerance of 0.01 absorbs rounding to whole pixels.
    const double ratio =
        double(form().totalPlot->height()) / double(form().frame->height());
    EXPECT_NEAR(ratio, 2.0 / 3.0, 0.01) << "large plot " << form().totalPlot->height()
                                         << " px, grid frame " << form().frame->height()
                                         << " px";
}

// The window title is the dialog form's one text; it is looked up under "GraphsDialog".
TEST(DialogTranslation, TheTitleIsLookedUpUnderGraphsDialog)
{
    // Has to exist before the dialog, which looks its title up while it is being built. For the
    // same reason this test does not use the fixture, whose SetUp would build a dialog too early.
    RecordingTranslator translator({QStringLiteral("GraphsDialog")});
    GraphsDialog dialog;

    EXPECT_EQ(dialog.windowTitle(),
              RecordingTranslator::marked(QStringLiteral("GraphsDialog"),
                                          QStringLiteral("Результаты моделирования")));
    const std::vector<TranslationLookup> seen = translator.ownLookups();
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(seen.empty());
    for (const TranslationLookup &lookup : seen)
        EXPECT_EQ(lookup.context, "GraphsDialog") << "\"" << lookup.source << '"';
}

} // namespace
