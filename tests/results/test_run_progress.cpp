// The bar under the plots while many runs go: which run, how long yet, and the ways to stop.
#include "run_progress.h"

#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// Makes texts printable by gtest and comparable with narrow literals.
std::string str(const QString &s) { return s.toStdString(); }

struct ProgressCase
{
    int finished;
    int total;
    // Milliseconds. A negative value means that no estimate exists yet, and the text then leaves
    // out the time.
    qint64 remainingMs;
    const char *text;
};

// The run under way is the one after those finished; the time left rounds up to seconds.
const ProgressCase kTexts[] = {
    {0, 100, -1, "Запуск 1 из 100"},
    {36, 100, 11200, "Запуск 37 из 100, осталось 12 с"},
    {99, 100, 400, "Запуск 100 из 100, осталось 1 с"},
    {99, 100, 0, "Запуск 100 из 100, осталось меньше секунды"},
    {5, 1000, 125000, "Запуск 6 из 1000, осталось 2 мин 5 с"},
    {100, 100, 0, "Запуск 100 из 100"},
};

TEST(RunProgressText, NamesTheRunUnderWayAndTheTimeLeft)
{
    // 36 finished runs make number 37 the current one, and 11200 ms round up to 12 s. With all 100
    // finished the number stays at 100 and the time is dropped.
    for (const ProgressCase &c : kTexts)
        EXPECT_EQ(str(runProgressText(c.finished, c.total, c.remainingMs)), c.text)
            << c.finished << " of " << c.total;
}

class RunProgressBar : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window.resize(400, 100);
        new QVBoxLayout(&window);
        window.layout()->addWidget(progress);
        window.show();
        // A child counts as visible only if its window is, so the window must be up before
        // isVisible() can tell anything about the bar itself.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    QWidget window;
    // Declared after the window because its initialiser takes the window as parent. The window
    // then deletes it.
    RunProgress *progress = new RunProgress(&window);
};

TEST_F(RunProgressBar, ShowsOnlyWhileRunsGo)
{
    EXPECT_FALSE(progress->isVisible());
    progress->start(100);
    EXPECT_TRUE(progress->isVisible());
    EXPECT_EQ(progress->bar()->maximum(), 100);
    EXPECT_EQ(progress->bar()->value(), 0);
    EXPECT_EQ(str(progress->bar()->text()), "Запуск 1 из 100");
    progress->setFinished(100, 100);
    EXPECT_EQ(progress->bar()->value(), 100);
    progress->finish();
    EXPECT_FALSE(progress->isVisible());
}

TEST_F(RunProgressBar, CountsFinishedRunsWithTheTimeLeft)
{
    progress->start(10);
    // Lets some time pass since start(), from which the rest can be estimated. The amount depends
    // on the machine, so only the beginning of the text is compared.
    QTest::qWait(20);
    progress->setFinished(4, 10);
    EXPECT_EQ(progress->bar()->value(), 4);
    EXPECT_TRUE(progress->bar()->text().startsWith(QStringLiteral("Запуск 5 из 10, осталось ")))
        << str(progress->bar()->text());
}

TEST_F(RunProgressBar, StopsByItsButtonAndWhenTheWindowCloses)
{
    QSignalSpy stops(progress, &RunProgress::stopRequested);
    progress->start(10);
    EXPECT_EQ(str(progress->stopButton()->text()), "Остановить");
    QTest::mouseClick(progress->stopButton(), Qt::LeftButton);
    EXPECT_EQ(stops.count(), 1);

    // Hiding the window hides the bar too, and during a run that must ask for a stop just as the
    // button does.
    window.hide();
    EXPECT_EQ(stops.count(), 2) << "the runs go on for a closed window";

    // Once they have ended, closing stops nothing.
    window.show();
    // Must come before hiding: finish() ends the run, so the count stays at 2.
    progress->finish();
    window.hide();
    EXPECT_EQ(stops.count(), 2);
}

} // namespace
