#pragma once

class QAction;
class QDialog;
class QFrame;
class QGridLayout;
class QVBoxLayout;
class QwtPlot;
class RunProgress;

// The results window's widgets, laid out the way the designer would: the large
// plot on top, the four small ones in a 2x2 grid inside a frame below it.
class GraphsDialogForm
{
public:
    QVBoxLayout *verticalLayout = nullptr;
    QwtPlot *totalPlot = nullptr;
    QFrame *frame = nullptr;
    QGridLayout *gridLayout = nullptr;
    QwtPlot *diePlot = nullptr;
    QwtPlot *illPlot = nullptr;
    QwtPlot *hospitalPlot = nullptr;
    QwtPlot *sitPlot = nullptr;
    // Under the plots while many runs go: the progress bar and "Остановить".
    RunProgress *runProgress = nullptr;
    // "Сравнивать с предыдущим запуском", in every plot's context menu.
    QAction *actionCompare = nullptr;

    void setupForm(QDialog *GraphsDialog);
    void retranslateForm(QDialog *GraphsDialog);
};
