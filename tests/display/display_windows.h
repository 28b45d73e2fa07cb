#pragma once

#include "graphs_dialog.h"
#include "main_window.h"
#include "main_window_form.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

// Lets the X server and Qt finish mapping, laying out and painting.
inline void settle()
{
    for (int i = 0; i < 5; ++i) {
        QApplication::processEvents();
        QTest::qWait(20);
    }
}

// Shows the window as the program does and waits until the X server has mapped it.
inline ::testing::AssertionResult showAndWait(QWidget &window)
{
    window.show();
    if (!QTest::qWaitForWindowExposed(&window, 10000))
        return ::testing::AssertionFailure()
               << window.objectName().toStdString() << " was not mapped within 10 s";
    settle();
    return ::testing::AssertionSuccess();
}

// A default run through the real button: the results window opens and fills.
inline ::testing::AssertionResult runDefaultSimulation(MainWindow &window)
{
    QTest::mousePress(window.form()->pushButton, Qt::LeftButton);
    QTest::mouseRelease(window.form()->pushButton, Qt::LeftButton);
    GraphsDialog *results = window.results();
    if (!results->isVisible())
        return ::testing::AssertionFailure() << "the results window did not open";
    if (!QTest::qWaitForWindowExposed(results, 10000))
        return ::testing::AssertionFailure() << "the results window was not mapped within 10 s";
    settle();
    return ::testing::AssertionSuccess();
}
