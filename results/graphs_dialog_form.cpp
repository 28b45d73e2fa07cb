/*
 * Builds the results window's widget tree: a vertical column of the large plot, a framed grid of
 * four plots and the run progress, plus the comparison action. setupForm creates and names
 * everything, then has retranslateForm fill in the texts, and connects slots by object name last.
 * The pointers it fills are what GraphsDialog styles and feeds afterwards, so it must run before
 * anything else touches the form.
 */
#include "graphs_dialog_form.h"

#include "run_progress.h"

#include <QAction>
#include <QCoreApplication>
#include <QDialog>
#include <QFrame>
#include <QGridLayout>
#include <QMetaObject>
#include <QSizePolicy>
#include <QVBoxLayout>

#include <qwt_plot.h>

void GraphsDialogForm::setupForm(QDialog *GraphsDialog)
{
    if (GraphsDialog->objectName().isEmpty())
        GraphsDialog->setObjectName(QStringLiteral("GraphsDialog"));
    // The width is also the window's lower limit: GraphsDialog::keepPlotsReadable takes width()
    // after this call as the minimum.
    GraphsDialog->resize(854, 464);
    GraphsDialog->setSizeGripEnabled(true);

    verticalLayout = new QVBoxLayout(GraphsDialog);
    verticalLayout->setSpacing(2);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));

    // The large plot and the grid frame share the height 2 : 3.
    totalPlot = new QwtPlot(GraphsDialog);
    totalPlot->setObjectName(QStringLiteral("totalPlot"));
    QSizePolicy totalPolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    totalPolicy.setHorizontalStretch(0);
    totalPolicy.setVerticalStretch(2);
    // A fresh policy replaces the widget's whole one, so its height-for-width flag is carried over
    // first.
    totalPolicy.setHeightForWidth(totalPlot->sizePolicy().hasHeightForWidth());
    totalPlot->setSizePolicy(totalPolicy);
    totalPlot->setFrameShape(QFrame::StyledPanel);
    totalPlot->setFrameShadow(QFrame::Raised);
    verticalLayout->addWidget(totalPlot);

    // Parent of the four small plots: GraphsDialog::enlarge hides them together through it when
    // the large plot is enlarged.
    frame = new QFrame(GraphsDialog);
    frame->setObjectName(QStringLiteral("frame"));
    QSizePolicy framePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    framePolicy.setHorizontalStretch(0);
    framePolicy.setVerticalStretch(3);
    framePolicy.setHeightForWidth(frame->sizePolicy().hasHeightForWidth());
    frame->setSizePolicy(framePolicy);
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);

    gridLayout = new QGridLayout(frame);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));

    diePlot = new QwtPlot(frame);
    diePlot->setObjectName(QStringLiteral("diePlot"));
    diePlot->setFrameShape(QFrame::Box);
    // Row 0, column 1. GraphsDialog::createPlotItems pairs the plots of a row and sets the tab
    // order to match these cells, so a plot moved here must be moved there too.
    gridLayout->addWidget(diePlot, 0, 1, 1, 1);

    illPlot = new QwtPlot(frame);
    illPlot->setObjectName(QStringLiteral("illPlot"));
    illPlot->setFrameShape(QFrame::Box);
    gridLayout->addWidget(illPlot, 0, 0, 1, 1);

    hospitalPlot = new QwtPlot(frame);
    hospitalPlot->setObjectName(QStringLiteral("hospitalPlot"));
    hospitalPlot->setFrameShape(QFrame::Box);
    gridLayout->addWidget(hospitalPlot, 1, 0, 1, 1);

    sitPlot = new QwtPlot(frame);
    sitPlot->setObjectName(QStringLiteral("sitPlot"));
    sitPlot->setFrameShape(QFrame::Box);
    gridLayout->addWidget(sitPlot, 1, 1, 1, 1);

    verticalLayout->addWidget(frame);

    runProgress = new RunProgress(GraphsDialog);
    verticalLayout->addWidget(runProgress);

    // One switch for the whole window: its key works wherever the focus is in it.
    actionCompare = new QAction(GraphsDialog);
    actionCompare->setObjectName(QStringLiteral("actionCompare"));
    actionCompare->setCheckable(true);
    actionCompare->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    // Being the action's parent does not activate its shortcut; adding the action to the widget
    // does.
    GraphsDialog->addAction(actionCompare);

    retranslateForm(GraphsDialog);

    // Matches on_actionCompare_toggled to the child named "actionCompare", so the names must be
    // set by now; renaming either side silently drops the connection.
    QMetaObject::connectSlotsByName(GraphsDialog);
}

// Sets texts only, so it can run again, but actionCompare must already exist.
void GraphsDialogForm::retranslateForm(QDialog *GraphsDialog)
{
    GraphsDialog->setWindowTitle(
        QCoreApplication::translate("GraphsDialog", "Результаты моделирования"));
    actionCompare->setText(
        QCoreApplication::translate("GraphsDialog", "Сравнивать с предыдущим запуском"));
}
