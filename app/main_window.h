#pragma once

#include <QList>
#include <QMainWindow>

class CounterMeasure;
class GraphsDialog;
class MainWindowForm;

// The one main window: the form, the results window and the fifteen measure rows.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    // For tests and screenshots.
    const MainWindowForm *form() const { return ui; }
    GraphsDialog *results() const { return graphsDialog; }
    const QList<CounterMeasure *> &measureRows() const { return measures; }

public slots:
    void on_pushButton_pressed();
    void on_pushButton_noMeasures_pressed();
    void on_pushButton_lateMeasures_pressed();
    void on_pushButton_middleMeasures_pressed();
    void on_pushButton_hardMeasures_pressed();

private:
    void createMeasureRows();

    MainWindowForm *ui;
    GraphsDialog *graphsDialog = nullptr;
    QList<CounterMeasure *> measures;
};
