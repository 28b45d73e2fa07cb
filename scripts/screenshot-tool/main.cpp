// Draws the README pictures of the main window's three tabs and of the results
// window after a default run and after a run with the optimal measures.
// Usage: mirelta_screenshots [output directory, default "docs"]

#include "application_style.h"
#include "graphs_dialog.h"
#include "main_window.h"
#include "main_window_form.h"

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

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

bool save(QWidget *widget, const QDir &dir, const char *name)
{
    settle();
    const QString path = dir.filePath(QString::fromLatin1(name));
    if (!widget->grab().save(path, "PNG")) {
        std::fprintf(stderr, "could not write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

// The main window's buttons act as soon as the mouse button goes down.
void click(QPushButton *button)
{
    QTest::mousePress(button, Qt::LeftButton);
    QTest::mouseRelease(button, Qt::LeftButton);
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    installApplicationStyle();
    // The headless platform defaults to a 12 pt font; draw with the usual desktop size.
    QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 9));

    const QDir dir(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("docs"));
    if (!QDir().mkpath(dir.path())) {
        std::fprintf(stderr, "could not create %s\n", qPrintable(dir.path()));
        return 1;
    }

    MainWindow window;
    window.show();
    const MainWindowForm *ui = window.form();

    const char *const tabs[] = {"main-parameters.png", "main-measures.png", "main-about.png"};
    for (int i = 0; i < 3; ++i) {
        ui->tabWidget->setCurrentIndex(i);
        if (!save(&window, dir, tabs[i]))
            return 1;
    }

    ui->tabWidget->setCurrentIndex(0);
    settle();
    click(ui->pushButton);
    window.results()->resize(kResultsPictureSize);
    if (!save(window.results(), dir, "results-default.png"))
        return 1;

    ui->tabWidget->setCurrentIndex(1);
    settle();
    click(ui->pushButton_middleMeasures);
    click(ui->pushButton);
    if (!save(window.results(), dir, "results-optimal.png"))
        return 1;

    return 0;
}
