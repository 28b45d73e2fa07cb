// On a real X server at this process' density, after two runs compared: each plot's context
// menu opens on a right click that the server delivers and on Shift+F10, its keys act on the
// focused plot, and what "Копировать изображение" and "Копировать данные" put on the
// clipboard is what another X client (xclip) reads: a PNG of the plot's size in device
// pixels, and a table whose numbers, read with a decimal comma, are the plotted samples.

#include "display_setup.h"
#include "display_windows.h"
#include "plot_actions.h"
#include "plot_items.h"
#include "x_client.h"

#include "graphs_dialog_form.h"

#include <QAction>
#include <QImage>
#include <QLocale>
#include <QMenu>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>

#include <qwt_plot.h>
#include <qwt_scale_div.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

std::string str(const QString &s) { return s.toStdString(); }

template <class Condition>
bool eventually(Condition condition, int ms = 3000)
{
    for (int i = 0; i < ms / 10 && !condition(); ++i)
        QTest::qWait(10);
    return condition();
}

// What another X client reads from the clipboard as the given type. Qt answers the
// request from its event loop, which runs while xclip waits.
QByteArray readClipboard(const char *type, QString *error)
{
    QProcess xclip;
    xclip.start(QStringLiteral("xclip"), {QStringLiteral("-o"), QStringLiteral("-selection"),
                                          QStringLiteral("clipboard"), QStringLiteral("-t"),
                                          QString::fromLatin1(type)});
    if (!xclip.waitForStarted(5000)) {
        *error = QStringLiteral("xclip did not start (Debian package xclip): ") + xclip.errorString();
        return QByteArray();
    }
    const bool finished =
        eventually([&] { return xclip.state() == QProcess::NotRunning; }, 10000);
    if (!finished) {
        xclip.kill();
        xclip.waitForFinished(1000);
        *error = QStringLiteral("xclip did not finish within 10 s");
        return QByteArray();
    }
    if (xclip.exitStatus() != QProcess::NormalExit || xclip.exitCode() != 0) {
        *error = QStringLiteral("xclip failed: ") + QString::fromLocal8Bit(xclip.readAllStandardError());
        return QByteArray();
    }
    return xclip.readAllStandardOutput();
}

bool screenHolds(const QRect &area)
{
    return QGuiApplication::primaryScreen()->geometry().contains(area);
}

// A menu opens at the given place if it fits on the screen there, and wholly on the screen.
void expectPlaced(const QMenu *menu, const QPoint &at, const std::string &what)
{
    const QRect shown(menu->pos(), menu->size());
    if (screenHolds(QRect(at, menu->size()))) {
        EXPECT_LE((menu->pos() - at).manhattanLength(), 2) << what;
    }
    EXPECT_TRUE(screenHolds(shown)) << what << ": the menu leaves the screen";
}

class PlotMenuOnScreen : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window = std::make_unique<MainWindow>();
        ASSERT_TRUE(showAndWait(*window));
        ASSERT_TRUE(runDefaultSimulation(*window));
        results()->form()->actionCompare->setChecked(true);
        QTest::mousePress(window->form()->pushButton_middleMeasures, Qt::LeftButton);
        QTest::mouseRelease(window->form()->pushButton_middleMeasures, Qt::LeftButton);
        ASSERT_TRUE(runDefaultSimulation(*window));
        results()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(results()));
    }

    void TearDown() override
    {
        if (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
        window.reset();
    }

    GraphsDialog *results() const { return window->results(); }
    QList<QwtPlot *> plots() const
    {
        const GraphsDialogForm *f = results()->form();
        return {f->totalPlot, f->illPlot, f->diePlot, f->hospitalPlot, f->sitPlot};
    }
    void focus(QwtPlot *plot)
    {
        plot->canvas()->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(eventually([&] { return plot->canvas()->hasFocus(); }));
    }

    std::unique_ptr<MainWindow> window;
};

TEST_F(PlotMenuOnScreen, OpensOnARightClickFromTheServer)
{
    XClient x;
    ASSERT_TRUE(x.connected());
    const qreal ratio = results()->devicePixelRatioF();
    for (QwtPlot *plot : plots()) {
        QMenu *menu = PlotActions::of(plot)->menu();
        // High on the canvas, so that the menu fits below the click on every screen setting.
        const QRect canvasRect = plot->canvas()->rect();
        const QPoint onCanvas(canvasRect.center().x(), canvasRect.top() + canvasRect.height() / 4);
        const QPoint inWindow = plot->canvas()->mapTo(results(), onCanvas) * ratio;
        // Where the click goes: the plot's layout may still settle by a few pixels after it.
        const QPoint clicked = plot->canvas()->mapToGlobal(onCanvas);
        x.sendButton(results()->winId(), inWindow, 3, true);
        x.sendButton(results()->winId(), inWindow, 3, false);
        ASSERT_TRUE(eventually([&] { return menu->isVisible(); }))
            << str(plot->objectName()) << ": no menu after a right click";
        EXPECT_EQ(QApplication::activePopupWidget(), menu) << str(plot->objectName());
        // Where the click was, unless the screen ends there (a window larger than the screen
        // at a scale factor): then wholly on the screen.
        expectPlaced(menu, clicked, str(plot->objectName()));
        QTest::keyClick(menu, Qt::Key_Escape);
        ASSERT_TRUE(eventually([&] { return !menu->isVisible(); })) << str(plot->objectName());
        // The right button started no zoom (the magnifier's drag, whose release the menu
        // took): moving the pointer afterwards leaves the axes as the run set them.
        const QwtScaleDiv x = plot->axisScaleDiv(QwtPlot::xBottom);
        const QwtScaleDiv y = plot->axisScaleDiv(QwtPlot::yLeft);
        for (int step = 1; step <= 5; ++step)
            QTest::mouseMove(plot->canvas(), onCanvas + QPoint(0, 8 * step));
        QTest::qWait(50);
        EXPECT_EQ(plot->axisScaleDiv(QwtPlot::xBottom), x) << str(plot->objectName());
        EXPECT_EQ(plot->axisScaleDiv(QwtPlot::yLeft), y) << str(plot->objectName());
    }
}

TEST_F(PlotMenuOnScreen, OpensOnShiftF10OnTheFocusedPlot)
{
    for (QwtPlot *plot : plots()) {
        focus(plot);
        QMenu *menu = PlotActions::of(plot)->menu();
        QTest::keyClick(plot->canvas(), Qt::Key_F10, Qt::ShiftModifier);
        ASSERT_TRUE(eventually([&] { return menu->isVisible(); })) << str(plot->objectName());
        // Over the plot, near its canvas' top left corner.
        const QRect canvas(plot->canvas()->mapToGlobal(QPoint(0, 0)), plot->canvas()->size());
        EXPECT_TRUE(canvas.contains(menu->pos()) || !screenHolds(QRect(canvas.topLeft(), menu->size())))
            << str(plot->objectName()) << ": the menu opens over the plot";
        expectPlaced(menu, menu->pos(), str(plot->objectName()));
        EXPECT_TRUE(menu->actions().contains(results()->form()->actionCompare));
        EXPECT_TRUE(results()->form()->actionCompare->isChecked());
        QTest::keyClick(menu, Qt::Key_Escape);
        ASSERT_TRUE(eventually([&] { return !menu->isVisible(); }));
        EXPECT_TRUE(eventually([&] { return plot->canvas()->hasFocus(); }))
            << "the focus comes back to the plot";
    }
}

TEST_F(PlotMenuOnScreen, CtrlZeroShowsTheWholeRunOfTheFocusedPlot)
{
    for (QwtPlot *plot : plots()) {
        focus(plot);
        const QwtScaleDiv x = plot->axisScaleDiv(QwtPlot::xBottom);
        const QwtScaleDiv y = plot->axisScaleDiv(QwtPlot::yLeft);
        plot->setAxisScale(QwtPlot::xBottom, -50, -20);
        plot->setAxisScale(QwtPlot::yLeft, 900, 4000);
        plot->replot();
        QTest::keyClick(plot->canvas(), Qt::Key_0, Qt::ControlModifier);
        EXPECT_EQ(plot->axisScaleDiv(QwtPlot::xBottom).upperBound(), x.upperBound())
            << str(plot->objectName());
        EXPECT_EQ(plot->axisScaleDiv(QwtPlot::yLeft).upperBound(), y.upperBound())
            << str(plot->objectName());
    }
}

TEST_F(PlotMenuOnScreen, CopyImageGivesAnotherClientAPngOfThePlotInDevicePixels)
{
    if (QStandardPaths::findExecutable(QStringLiteral("xclip")).isEmpty())
        FAIL() << "xclip is missing: scripts/install-deps test installs it";
    for (QwtPlot *plot : plots()) {
        focus(plot);
        QTest::keyClick(plot->canvas(), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
        QString error;
        const QByteArray png = readClipboard("image/png", &error);
        ASSERT_TRUE(error.isEmpty()) << str(plot->objectName()) << ": " << str(error);
        ASSERT_TRUE(png.startsWith("\x89PNG")) << str(plot->objectName());
        const QImage image = QImage::fromData(png, "PNG");
        const QSize expected = plot->size() * plot->devicePixelRatioF();
        EXPECT_EQ(image.size(), expected)
            << str(plot->objectName()) << ": " << image.width() << "x" << image.height();
        std::printf("%d dpi, %s: clipboard PNG %dx%d for a plot of %dx%d at ratio %.2f\n",
                    currentDisplaySetup().dpi, qPrintable(plot->objectName()), image.width(),
                    image.height(), plot->width(), plot->height(), plot->devicePixelRatioF());
    }
    std::fflush(stdout);
}

// The samples of a curve by its title, as the plot holds them.
QVector<QPointF> samplesOf(const QwtPlot *plot, const QString &title)
{
    QVector<QPointF> points;
    if (const QwtPlotCurve *curve = curveTitled(plot, title))
        for (size_t i = 0; i < curve->dataSize(); ++i)
            points.append(curve->sample(int(i)));
    return points;
}

TEST_F(PlotMenuOnScreen, CopyDataGivesAnotherClientThePlottedNumbers)
{
    if (QStandardPaths::findExecutable(QStringLiteral("xclip")).isEmpty())
        FAIL() << "xclip is missing: scripts/install-deps test installs it";
    QwtPlot *plot = results()->form()->totalPlot;
    focus(plot);
    QTest::keyClick(plot->canvas(), Qt::Key_C, Qt::ControlModifier);
    QString error;
    const QString table = QString::fromUtf8(readClipboard("text/plain", &error));
    ASSERT_TRUE(error.isEmpty()) << str(error);
    QStringList lines = table.split(QLatin1Char('\n'));
    ASSERT_TRUE(lines.last().isEmpty()) << "every line ends with a newline";
    lines.removeLast();
    const QStringList header = lines.takeFirst().split(QLatin1Char('\t'));
    const QStringList names = {QStringLiteral("Заражённые"), QStringLiteral("Незаражённые"),
                               QStringLiteral("Погибшие"),
                               QStringLiteral("Заражённые (предыдущий запуск)"),
                               QStringLiteral("Незаражённые (предыдущий запуск)"),
                               QStringLiteral("Погибшие (предыдущий запуск)")};
    ASSERT_EQ(header, QStringList{QStringLiteral("День")} + names);

    // As LibreOffice Calc reads them in a Russian locale.
    const QLocale russian(QLocale::Russian, QLocale::Russia);
    QVector<QVector<QPointF>> plotted;
    for (const QString &name : names)
        plotted.append(samplesOf(plot, name));
    ASSERT_EQ(lines.size(), plotted[0].size()) << "two runs of the same length";
    for (int row = 0; row < lines.size(); ++row) {
        const QStringList cells = lines[row].split(QLatin1Char('\t'));
        ASSERT_EQ(cells.size(), 1 + names.size()) << "row " << row;
        bool ok = false;
        EXPECT_EQ(russian.toDouble(cells[0], &ok), plotted[0][row].x()) << "row " << row;
        EXPECT_TRUE(ok) << str(cells[0]);
        for (int c = 0; c < names.size(); ++c) {
            EXPECT_EQ(russian.toDouble(cells[c + 1], &ok), plotted[c][row].y())
                << str(names[c]) << " row " << row;
            EXPECT_TRUE(ok) << str(cells[c + 1]);
        }
    }
    EXPECT_NE(plotted[0], plotted[3]) << "the two runs differ";
}

} // namespace
