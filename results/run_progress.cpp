/*
 * Shows how far a batch of runs has come and passes on requests to stop it. start() resets both
 * timers, setFinished() then moves the bar and its estimate, and finish() or showNote() ends the
 * batch. While the running flag is set, hideEvent() may ask for a stop; stopping is left to the
 * receiver of stopRequested().
 */
#include "run_progress.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <algorithm>

namespace {

constexpr qint64 kRefreshMs = 100;

QString text(const char *source)
{
    return QCoreApplication::translate("GraphsDialog", source);
}

QString timeLeft(qint64 ms)
{
    const qint64 seconds = (ms + 999) / 1000;
    if (seconds < 1)
        return text("осталось меньше секунды");
    if (seconds < 60)
        return text("осталось %1 с").arg(seconds);
    return text("осталось %1 мин %2 с").arg(seconds / 60).arg(seconds % 60);
}

} // namespace

QString runProgressText(int finished, int total, qint64 remainingMs)
{
    // The run under way is one past those ended, capped at total: 37 ended gives 38, but 100 of
    // 100 stays 100.
    const int current = std::max(1, std::min(finished + 1, total));
    QString shown = text("Запуск %1 из %2").arg(current).arg(total);
    if (remainingMs >= 0 && finished < total)
        shown += QStringLiteral(", ") + timeLeft(remainingMs);
    return shown;
}

RunProgress::RunProgress(QWidget *parent)
    : QWidget(parent), progressBar(new QProgressBar(this)), pushButton_stop(new QPushButton(this)),
      label_note(new QLabel(this))
{
    setObjectName(QStringLiteral("runProgress"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    progressBar->setObjectName(QStringLiteral("progressBar_runs"));
    progressBar->setTextVisible(true);
    progressBar->setAccessibleName(text("Ход моделирования"));
    row->addWidget(progressBar, 1);
    pushButton_stop->setObjectName(QStringLiteral("pushButton_stop"));
    pushButton_stop->setText(text("Остановить"));
    pushButton_stop->setAccessibleDescription(
        text("Останавливает запуски. Клавиша: Escape."));
    // The window shows the busy cursor; the button still takes a click.
    pushButton_stop->setCursor(Qt::ArrowCursor);
    row->addWidget(pushButton_stop);
    connect(pushButton_stop, &QPushButton::clicked, this, &RunProgress::stopRequested);
    label_note->setObjectName(QStringLiteral("label_note"));
    row->addWidget(label_note, 1);
    label_note->hide();
    hide();
}

void RunProgress::start(int total)
{
    running = true;
    clock.start();
    // Lets the next setFinished() through at once, even within kRefreshMs of the previous batch's
    // last update.
    lastShown.invalidate();
    progressBar->setRange(0, total);
    progressBar->setValue(0);
    progressBar->setFormat(runProgressText(0, total, -1));
    label_note->hide();
    progressBar->show();
    pushButton_stop->show();
    show();
}

void RunProgress::setFinished(int finished, int total)
{
    // Skipped updates are dropped, not queued; finished == total passes regardless, so the bar
    // reaches its end.
    if (lastShown.isValid() && !lastShown.hasExpired(kRefreshMs) && finished < total)
        return;
    lastShown.start();
    const qint64 elapsed = clock.isValid() ? clock.elapsed() : 0;
    // Assumes the average pace so far: 37 of 100 in 7400 ms gives 7400 * 63 / 37 = 12600 ms, shown
    // as 13 s. With none finished, -1 avoids dividing by zero and keeps the time out of the text.
    const qint64 remaining =
        finished > 0 ? elapsed * (total - finished) / finished : qint64(-1);
    progressBar->setRange(0, total);
    progressBar->setValue(finished);
    progressBar->setFormat(runProgressText(finished, total, remaining));
}

void RunProgress::finish()
{
    // Cleared before hide(), which can call hideEvent(): with the flag set and the window already
    // hidden, that would emit stopRequested() for runs that are over.
    running = false;
    hide();
}

void RunProgress::showNote(const QString &note)
{
    running = false;
    progressBar->hide();
    pushButton_stop->hide();
    label_note->setText(note);
    label_note->show();
    show();
}

void RunProgress::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // The window closed under the runs: nobody waits for them any more. A minimised window
    // stays visible and goes on.
    if (running && !window()->isVisible())
        emit stopRequested();
}
