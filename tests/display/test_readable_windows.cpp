// On a real X server at the density of this process, both windows show everything the
// user reads: no spin box, label or button narrower or lower than its content, no plot
// squeezed below a usable canvas, no plot part over another.

#include "display_setup.h"
#include "display_windows.h"
#include "layout_checks.h"

#include "graphs_dialog_form.h"

#include <QTabWidget>

#include <qwt_plot.h>

#include <cstdio>
#include <ostream>

namespace {

struct TabCase
{
    int index;
    const char *name;
    // Pressed first, if any: a preset shows the start-day widgets of the rows it enables.
    QPushButton *MainWindowForm::*preset;
    // Fewer checked widgets would mean the check missed the tab's contents.
    int leastChecked;
};

// Tab 0: 13 spin boxes, 26 labels; tab 1: 15 measure rows and 4 preset buttons, and with
// the hard measures on also every row's start-day spin box and its two labels; tab 2: heading,
// disclaimer, two lines and the check box; all with the bottom bar (4 widgets).
const TabCase kTabs[] = {
    {0, "Parameters", nullptr, 43},
    {1, "Measures", nullptr, 23},
    {1, "MeasuresWithHardMeasures", &MainWindowForm::pushButton_hardMeasures, 23 + 3 * 15},
    {2, "About", nullptr, 9},
};

void PrintTo(const TabCase &tab, std::ostream *out)
{
    *out << tab.name;
}

class MainWindowTab : public ::testing::TestWithParam<TabCase>
{
};

void printFindings(const char *what, const LayoutFindings &findings)
{
    std::printf("%d dpi, %s: %d of %d widgets cut\n", currentDisplaySetup().dpi, what,
                int(findings.cut.size()), findings.checked);
    for (const QString &line : findings.cut)
        std::printf("  %s\n", qPrintable(line));
    std::fflush(stdout);
}

TEST_P(MainWindowTab, ShowsEveryTextWhole)
{
    const TabCase &tab = GetParam();
    MainWindow window;
    ASSERT_TRUE(showAndWait(window));
    window.form()->tabWidget->setCurrentIndex(tab.index);
    settle();
    if (tab.preset) {
        QTest::mousePress(window.form()->*tab.preset, Qt::LeftButton);
        QTest::mouseRelease(window.form()->*tab.preset, Qt::LeftButton);
        settle();
    }

    const LayoutFindings findings = checkReadableWidgets(&window);
    printFindings(qPrintable(QStringLiteral("main window, tab %1").arg(tab.name)), findings);
    EXPECT_GE(findings.checked, tab.leastChecked);
    EXPECT_TRUE(findings.cut.isEmpty()) << qPrintable(findings.cut.join(QLatin1Char('\n')));
}

INSTANTIATE_TEST_SUITE_P(Tabs, MainWindowTab, ::testing::ValuesIn(kTabs),
                         [](const ::testing::TestParamInfo<TabCase> &info) {
                             return std::string(info.param.name);
                         });

TEST(ResultsWindow, AfterADefaultRunEveryPlotHasAUsableCanvasAndWholeTexts)
{
    MainWindow window;
    ASSERT_TRUE(showAndWait(window));
    ASSERT_TRUE(runDefaultSimulation(window));

    const GraphsDialogForm *form = window.results()->form();
    QwtPlot *const plots[] = {form->totalPlot, form->illPlot, form->diePlot, form->hospitalPlot,
                              form->sitPlot};
    LayoutFindings all;
    QStringList canvases;
    for (QwtPlot *plot : plots) {
        const LayoutFindings findings = checkPlot(plot, QSize(120, 60));
        all.checked += findings.checked;
        all.cut << findings.cut;
        const QSize canvas = plot->canvas()->size();
        canvases << QStringLiteral("%1 %2x%3")
                        .arg(plot->objectName())
                        .arg(canvas.width())
                        .arg(canvas.height());
    }
    const LayoutFindings widgets = checkReadableWidgets(window.results());
    all.checked += widgets.checked;
    all.cut << widgets.cut;

    printFindings("results window", all);
    std::printf("  window %dx%d, canvases: %s\n", window.results()->width(),
                window.results()->height(), qPrintable(canvases.join(QStringLiteral(", "))));
    std::fflush(stdout);
    // Five plots, each with canvas, title, two scales and legend, and nine of their pairs.
    EXPECT_GE(all.checked, 5 * 14);
    EXPECT_TRUE(all.cut.isEmpty()) << qPrintable(all.cut.join(QLatin1Char('\n')));
}

} // namespace
