// Draws the README and user guide pictures of the main window's three tabs and of the
// results window after a default run, with the values under the mouse, after a run with the
// optimal measures, of that run compared with the one before (no measures), after a run
// without measures with a small hospital, and of many runs: under way, and «Меры отсутствуют»
// against «Оптимальные меры» at 100 runs each.
// Usage: mirelta_screenshots [--suffix=S] [--expect-ratio=R] [output directory, default "docs"]
//   --suffix=S        appended to each file's name before ".png" (e.g. "@2x")
//   --expect-ratio=R  fail unless the windows get device pixel ratio R, so that pictures
//                     meant for a scaled screen are never drawn at 1x by mistake
// The pictures have the windows' device pixels: on a 2x screen, twice the size.

#include "application_style.h"
#include "ensemble.h"
#include "high_dpi.h"
#include "graphs_dialog.h"
#include "graphs_dialog_form.h"
#include "main_window.h"
#include "main_window_form.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QMouseEvent>
#include <QFont>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

#include <qwt_plot.h>
#include <qwt_scale_map.h>

#include <cmath>
#include <cstdio>

namespace {

// Lets layouts, pending repaints and deferred events run before a grab.
void settle()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

// The results window opens as small as its plots allow; the pictures show it
// enlarged, as a user would, so that every legend fits.
const QSize kResultsPictureSize(1100, 900);

struct Options
{
    QString directory = QStringLiteral("docs");
    QString suffix;
    double expectedRatio = 0; // 0: any
};

bool parseOptions(const QStringList &arguments, Options *options)
{
    for (int i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        if (argument.startsWith(QLatin1String("--suffix="))) {
            options->suffix = argument.mid(9);
        } else if (argument.startsWith(QLatin1String("--expect-ratio="))) {
            bool ok = false;
            options->expectedRatio = argument.mid(15).toDouble(&ok);
            if (!ok || options->expectedRatio <= 0)
                return false;
        } else if (argument.startsWith(QLatin1String("--"))) {
            return false;
        } else {
            options->directory = argument;
        }
    }
    return true;
}

bool save(QWidget *widget, const QDir &dir, const char *name, const Options &options)
{
    settle();
    const double ratio = widget->devicePixelRatioF();
    if (options.expectedRatio > 0 && std::fabs(ratio - options.expectedRatio) > 0.01) {
        std::fprintf(stderr, "%s: the window has device pixel ratio %.2f, not %.2f\n", name,
                     ratio, options.expectedRatio);
        return false;
    }
    const QString path =
        dir.filePath(QString::fromLatin1(name) + options.suffix + QStringLiteral(".png"));
    const QPixmap picture = widget->grab();
    if (!picture.save(path, "PNG")) {
        std::fprintf(stderr, "could not write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s (%dx%d, ratio %.2f)\n", qPrintable(path), picture.width(), picture.height(),
                ratio);
    return true;
}

// The main window's buttons act as soon as the mouse button goes down.
void click(QPushButton *button)
{
    QTest::mousePress(button, Qt::LeftButton);
    QTest::mouseRelease(button, Qt::LeftButton);
}

// The pointer resting over a plot's canvas at day `x` of its time axis, halfway up.
void hover(QwtPlot *plot, double x)
{
    QWidget *canvas = plot->canvas();
    const QPoint at(qRound(plot->canvasMap(QwtPlot::xBottom).transform(x)),
                    canvas->height() / 2);
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(canvas, &enter);
    QMouseEvent move(QEvent::MouseMove, at, canvas->mapToGlobal(at), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(canvas, &move);
}

// Until the runs of the last press have ended (or `finished` of `total` have, if given).
void waitForRuns(const MainWindow &window, int finished = -1)
{
    const EnsembleRun *runs = window.ensembleRun();
    if (!runs)
        return;
    int done = 0;
    QObject::connect(runs, &EnsembleRun::progress, [&done](int n, int) { done = n; });
    while (runs->isRunning() && (finished < 0 || done < finished))
        QTest::qWait(10);
    settle();
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The program's own start-up: on a scaled screen the pictures show what its users see.
    // Not headless, where the screen claims 100 dpi and would draw the 1x pictures at 1.04x.
    if (!qgetenv("QT_QPA_PLATFORM").startsWith("offscreen"))
        enableHighDpiScaling();
    QApplication app(argc, argv);
    installApplicationStyle();
    // The headless platform defaults to a 12 pt font; draw with the usual desktop size.
    QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 9));

    Options options;
    if (!parseOptions(QApplication::arguments(), &options)) {
        std::fprintf(stderr, "usage: %s [--suffix=S] [--expect-ratio=R] [output directory]\n",
                     argv[0]);
        return 2;
    }
    const QDir dir(options.directory);
    if (!QDir().mkpath(dir.path())) {
        std::fprintf(stderr, "could not create %s\n", qPrintable(dir.path()));
        return 1;
    }

    // On an X server the pointer rests mid-screen, where the results window would read it.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        QCursor::setPos(screen->geometry().bottomRight());

    MainWindow window;
    window.show();
    const MainWindowForm *ui = window.form();

    const char *const tabs[] = {"main-parameters", "main-measures", "main-about"};
    for (int i = 0; i < 3; ++i) {
        ui->tabWidget->setCurrentIndex(i);
        if (!save(&window, dir, tabs[i], options))
            return 1;
    }

    ui->tabWidget->setCurrentIndex(0);
    settle();
    click(ui->pushButton);
    window.results()->resize(kResultsPictureSize);
    if (!save(window.results(), dir, "results-default", options))
        return 1;

    QwtPlot *total = window.results()->form()->totalPlot;
    hover(total, 42);
    if (!save(window.results(), dir, "results-readout", options))
        return 1;
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(total->canvas(), &leave);

    ui->tabWidget->setCurrentIndex(1);
    settle();
    click(ui->pushButton_middleMeasures);
    click(ui->pushButton);
    if (!save(window.results(), dir, "results-optimal", options))
        return 1;

    // The window kept the run without measures: compared, both show on every plot.
    window.results()->setComparing(true);
    if (!save(window.results(), dir, "results-compare", options))
        return 1;
    window.results()->setComparing(false);

    // The user guide's small hospital: no measures and a tenth of the default beds.
    click(ui->pushButton_noMeasures);
    ui->spinBox_hospitalCapacity->setValue(200);
    click(ui->pushButton);
    if (!save(window.results(), dir, "results-small-hospital", options))
        return 1;
    ui->spinBox_hospitalCapacity->setValue(2000);

    // Many runs under way: the bar under the plots, then stopped.
    ui->spinBox_runs->setValue(1000);
    ui->daysSpinBox->setValue(500);
    click(ui->pushButton);
    waitForRuns(window, 370);
    if (!save(window.results(), dir, "results-ensemble-progress", options))
        return 1;
    QTest::keyClick(window.results()->form()->totalPlot->canvas(), Qt::Key_Escape);
    waitForRuns(window);
    ui->daysSpinBox->setValue(100);

    // The same two scenarios at 100 runs each, compared: the spread of chance beside the
    // effect of the measures.
    ui->spinBox_runs->setValue(100);
    click(ui->pushButton_noMeasures);
    click(ui->pushButton);
    waitForRuns(window);
    click(ui->pushButton_middleMeasures);
    click(ui->pushButton);
    waitForRuns(window);
    if (!save(window.results(), dir, "results-ensemble-optimal", options))
        return 1;
    window.results()->setComparing(true);
    if (!save(window.results(), dir, "results-ensemble-compare", options))
        return 1;
    window.results()->setComparing(false);
    ui->spinBox_runs->setValue(1);

    return 0;
}
