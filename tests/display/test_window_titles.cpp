// The title bar shows each window's own title: what another X client (the window manager,
// xprop) reads from _NET_WM_NAME is exactly the window's title, with no application name
// appended. Bytes, so no locale of the test changes what is compared.

#include "display_windows.h"
#include "x_client.h"

#include <QByteArray>

namespace {

TEST(WindowTitles, AreExactlyWhatTheWindowsSetOnX)
{
    MainWindow window;
    ASSERT_TRUE(showAndWait(window));
    ASSERT_TRUE(runDefaultSimulation(window));
    XClient x;
    ASSERT_TRUE(x.connected());
    const QWidget *const windows[] = {&window, window.results()};
    for (const QWidget *shown : windows) {
        const QString title = shown->windowTitle();
        ASSERT_FALSE(title.isEmpty()) << shown->objectName().toStdString();
        EXPECT_EQ(x.textProperty(shown->winId(), "_NET_WM_NAME").toStdString(), title.toUtf8().toStdString());
    }
    EXPECT_EQ(window.windowTitle(),
              QStringLiteral("Среда полуэмпирического моделирования распространения COVID-19"));
    EXPECT_EQ(window.results()->windowTitle(), QStringLiteral("Результаты моделирования"));
}

} // namespace
