/*
 * Ties a caption label to its input for assistive technology by wrapping the label's existing
 * accessible interface. The input is stored as a property on the label, and the factory wraps only
 * labels that carry it. Relations are looked up through that property at each query, while
 * everything else is forwarded to the wrapped interface.
 */
#include "label_relations.h"

#include <QAccessible>
#include <QLabel>
#include <QPointer>
#include <QVariant>
#include <QWidget>

namespace {

// The input a label captions, on the label.
const char kCaptionFor[] = "mirelta_captionFor";
// Set while the interface underneath is made.
const char kInner[] = "mirelta_captionInner";

// The interface the other factories give the label, with its relation to the input added.
// It takes the place of that one in the cache and owns it.
class Caption : public QAccessibleInterface
{
public:
    Caption(QAccessibleInterface *inner, QLabel *label)
        : inner(inner), innerId(QAccessible::uniqueId(inner)), label(label)
    {
    }
    // Deleted by id, since the inner interface is registered in Qt's accessibility cache and a
    // plain delete would leave its entry behind.
    ~Caption() override { QAccessible::deleteAccessibleInterface(innerId); }

    bool isValid() const override { return label && inner->isValid(); }
    QObject *object() const override { return label; }
    QWindow *window() const override { return inner->window(); }
    QVector<QPair<QAccessibleInterface *, QAccessible::Relation>>
    relations(QAccessible::Relation match) const override
    {
        auto all = inner->relations(match);
        // Read afresh on each call, so a later captionFor() with another input takes effect
        // without a new wrapper.
        auto *input = label ? label->property(kCaptionFor).value<QWidget *>() : nullptr;
        // `match` is a mask of relations: the input is added only when Labelled is among those
        // asked for.
        if (input && (match & QAccessible::Labelled))
            if (QAccessibleInterface *target = QAccessible::queryAccessibleInterface(input))
                all.append({target, QAccessible::Labelled});
        return all;
    }
    QAccessibleInterface *focusChild() const override { return inner->focusChild(); }
    QAccessibleInterface *childAt(int x, int y) const override { return inner->childAt(x, y); }
    QAccessibleInterface *parent() const override { return inner->parent(); }
    QAccessibleInterface *child(int index) const override { return inner->child(index); }
    int childCount() const override { return inner->childCount(); }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return inner->indexOfChild(child);
    }
    QString text(QAccessible::Text t) const override { return inner->text(t); }
    void setText(QAccessible::Text t, const QString &text) override { inner->setText(t, text); }
    QRect rect() const override { return inner->rect(); }
    QAccessible::Role role() const override { return inner->role(); }
    QAccessible::State state() const override { return inner->state(); }
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        return inner->interface_cast(type);
    }

private:
    QAccessibleInterface *inner;
    QAccessible::Id innerId;
    // Becomes null when the label is destroyed, which makes isValid() false and object() null.
    QPointer<QLabel> label;
};

QAccessibleInterface *factory(const QString &, QObject *object)
{
    auto *label = qobject_cast<QLabel *>(object);
    // With kInner set, this declines the nested query below, so another factory answers it;
    // without that check the query would recurse endlessly.
    if (!label || !label->property(kCaptionFor).isValid() || label->property(kInner).toBool())
        return nullptr;
    label->setProperty(kInner, true);
    QAccessibleInterface *inner = QAccessible::queryAccessibleInterface(label);
    // An invalid QVariant removes the dynamic property, so later queries reach the wrapper again.
    label->setProperty(kInner, QVariant());
    return inner ? new Caption(inner, label) : nullptr;
}

} // namespace

void captionFor(QLabel *label, QWidget *input)
{
    // Set before the query below, because the factory passes over labels without it. A Caption
    // already made is kept.
    label->setProperty(kCaptionFor, QVariant::fromValue(input));
    // An interface made before (an event of the label's) goes: the next query comes here.
    if (QAccessibleInterface *made = QAccessible::queryAccessibleInterface(label);
        made && !dynamic_cast<Caption *>(made))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

void installLabelRelations()
{
    QAccessible::removeFactory(factory);
    QAccessible::installFactory(factory);
}
