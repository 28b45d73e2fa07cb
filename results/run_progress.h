#pragma once

#include <QElapsedTimer>
#include <QString>
#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

// "Запуск 37 из 100, осталось 12 с": the run under way among `total` once `finished` have
// ended, and the time the rest should take (negative: not known yet).
QString runProgressText(int finished, int total, qint64 remainingMs);

// The bar under the plots while many runs go: how far they are, the time left and
// "Остановить". Hidden while nothing runs.
class RunProgress : public QWidget
{
    Q_OBJECT

public:
    explicit RunProgress(QWidget *parent = nullptr);

    void start(int total);
    void setFinished(int finished, int total);
    void finish();
    // After runs stopped part-way: only these words stay ("Показано запусков: 37 из 100."),
    // until the next run.
    void showNote(const QString &note);

    QProgressBar *bar() const { return progressBar; }
    QPushButton *stopButton() const { return pushButton_stop; }
    QLabel *note() const { return label_note; }

signals:
    // "Остановить", or the window hidden while runs go.
    void stopRequested();

protected:
    void hideEvent(QHideEvent *event) override;

private:
    bool running = false;
    QProgressBar *progressBar;
    QPushButton *pushButton_stop;
    QLabel *label_note;
    QElapsedTimer clock;
    // The text is rewritten at most this often: a thousand small runs end within a blink.
    QElapsedTimer lastShown;
};
