#include "limit_notice.h"

#include "accessibility.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QSpinBox>

namespace {

// The number the box's text would hold with `typed` put in at the cursor (over the
// selection), or -1 where it would hold no whole number.
qlonglong wouldHold(const QSpinBox *box, const QLineEdit *edit, const QString &typed)
{
    QString text = edit->text();
    const int from = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
    const int length = edit->hasSelectedText() ? edit->selectedText().size() : 0;
    text.replace(from, length, typed);
    if (text.startsWith(box->prefix()))
        text.remove(0, box->prefix().size());
    if (!box->suffix().isEmpty() && text.endsWith(box->suffix()))
        text.chop(box->suffix().size());
    text.remove(box->locale().groupSeparator());
    bool ok = false;
    const qlonglong value = text.trimmed().toLongLong(&ok);
    return ok ? value : -1;
}

// Watches one box's keys: a digit the box refuses (its text stays as it was) past its maximum.
class LimitWatch : public QObject
{
public:
    explicit LimitWatch(QSpinBox *box) : QObject(box), box(box), edit(box->findChild<QLineEdit *>())
    {
        box->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != box || !edit || event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        const QString typed = key->text();
        if (typed.size() != 1 || !typed.at(0).isDigit()
            || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            return false;
        const qlonglong candidate = wouldHold(box, edit, typed);
        if (candidate <= box->maximum())
            return false;
        // After the box has had the key: only a refused digit is met with the notice.
        const QString before = edit->text();
        QPointer<QSpinBox> watchedBox = box;
        QMetaObject::invokeMethod(
            this,
            [this, before, watchedBox] {
                if (watchedBox && edit && edit->text() == before)
                    announce(box, limitText(box->maximum()));
            },
            Qt::QueuedConnection);
        return false;
    }

private:
    QSpinBox *box;
    QPointer<QLineEdit> edit;
};

} // namespace

QString limitText(int maximum)
{
    return QCoreApplication::translate("MainWindow", "Наибольшее значение: %1").arg(maximum);
}

void announceLimits(QWidget *window)
{
    for (QSpinBox *box : window->findChildren<QSpinBox *>())
        new LimitWatch(box);
}
