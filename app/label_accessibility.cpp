#include "label_accessibility.h"

#include <QAbstractTextDocumentLayout>
#include <QAccessible>
#include <QLabel>
#include <QPointer>
#include <QStyle>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// The input a label captions, on the label.
const char kCaptionFor[] = "mirelta_captionFor";
// A label to be read as text.
const char kReadable[] = "mirelta_readableText";
// Set while the interface underneath is made.
const char kInner[] = "mirelta_labelInner";

// The interface the other factories give the label, handed on; it takes the place of that
// one in the cache and owns it.
class LabelInterface : public QAccessibleInterface
{
public:
    LabelInterface(QAccessibleInterface *inner, QLabel *label)
        : inner(inner), innerId(QAccessible::uniqueId(inner)), label(label)
    {
    }
    ~LabelInterface() override { QAccessible::deleteAccessibleInterface(innerId); }

    bool isValid() const override { return label && inner->isValid(); }
    QObject *object() const override { return label; }
    QWindow *window() const override { return inner->window(); }
    QVector<QPair<QAccessibleInterface *, QAccessible::Relation>>
    relations(QAccessible::Relation match) const override
    {
        auto all = inner->relations(match);
        auto *input = label ? label->property(kCaptionFor).value<QWidget *>() : nullptr;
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

protected:
    QAccessibleInterface *inner;
    QAccessible::Id innerId;
    QPointer<QLabel> label;
};

// The label's text laid out as the label shows it: the label's own document where it keeps
// one (a label one can select in does), or its rich text at its width and font. Offsets are
// the document's, which its plain text keeps one for one.
struct ShownText
{
    QTextDocument own;
    const QTextDocument *document = &own;
    QPointF origin; // of the document in the label, in its own pixels

    // An empty text for a label that is gone.
    explicit ShownText(const QLabel *label)
    {
        if (!label)
            return;
        const int m = label->margin();
        const QRect area = label->contentsRect().adjusted(m, m, -m, -m);
        if (const auto *shown = label->findChild<QTextDocument *>()) {
            document = shown;
        } else {
            own.setDefaultFont(label->font());
            own.setDocumentMargin(0);
            if (Qt::mightBeRichText(label->text()))
                own.setHtml(label->text());
            else
                own.setPlainText(label->text());
            if (label->wordWrap())
                own.setTextWidth(area.width());
        }
        // Where the label puts it: at the left of its area, centred or at the bottom as it
        // aligns, never above its top.
        const qreal height = document->size().height();
        qreal y = 0;
        if (label->alignment() & Qt::AlignVCenter)
            y = std::max<qreal>((area.height() - height) / 2, 0);
        else if (label->alignment() & Qt::AlignBottom)
            y = std::max<qreal>(area.height() - height, 0);
        origin = QPointF(area.x(), area.y() + y);
    }

    QString plain() const { return document->toPlainText(); }

    // The shown line holding `offset` (or the spaces and break after it): its start, and its
    // end after its last word. The spaces and the break that end a line belong to none: Qt 5's
    // bridge takes the character after a range into the range's extents, and the next line's
    // first one made a screen reader's flat review take two lines for one.
    //
    // An empty line (a rule, a blank paragraph, the end after a last break) is no line of its
    // own but part of the one before (after, at the start): an empty range has no extents,
    // and a screen reader walking up from a line stops at one without a place on screen
    // (Orca 48's flat review never reached the first line above a rule).
    bool line(int offset, int *start, int *end) const
    {
        if (!shownLine(offset, start, end))
            return false;
        int s = 0, e = 0;
        for (int o = *start - 1; *end == *start && o >= 0 && shownLine(o, &s, &e); o = s - 1)
            if (e > s) {
                *start = s;
                *end = e;
            }
        const int count = int(plain().size());
        for (int o = *end + 1; *end == *start && o < count && shownLine(o, &s, &e);
             o = std::max(s, e) + 1)
            if (e > s) {
                *start = s;
                *end = e;
            }
        return true;
    }

    bool shownLine(int offset, int *start, int *end) const
    {
        const QTextBlock block = document->findBlock(offset);
        if (!block.isValid() || !block.layout())
            return false;
        const QTextLayout *layout = block.layout();
        const int inBlock = offset - block.position();
        const QString all = plain();
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine l = layout->lineAt(i);
            if (inBlock < l.textStart() + l.textLength() || i == layout->lineCount() - 1) {
                *start = block.position() + l.textStart();
                *end = std::min(block.position() + l.textStart() + l.textLength(), int(all.size()));
                while (*end > *start && all.at(*end - 1).isSpace())
                    --*end;
                return true;
            }
        }
        return false;
    }

    // A character's box, in the label's pixels. A break is an empty box at the end of the
    // line it ends: a word's extents, which take in the character after it, stay on its line.
    QRectF box(int offset) const
    {
        const QTextBlock block = document->findBlock(offset);
        if (!block.isValid() || !block.layout())
            return QRectF();
        const QTextLayout *layout = block.layout();
        const int inBlock = offset - block.position();
        const bool isBreak = plain().mid(offset, 1) == QLatin1String("\n");
        const QTextLine l = layout->lineForTextPosition(isBreak && inBlock > 0 ? inBlock - 1 : inBlock);
        if (!l.isValid())
            return QRectF();
        const QPointF at = layout->position() + origin;
        const qreal x = l.cursorToX(inBlock);
        const qreal next = isBreak ? x : l.cursorToX(inBlock + 1);
        return QRectF(at.x() + std::min(x, next), at.y() + l.y(), std::abs(next - x), l.height());
    }
};

// Running text, read-only, with its lines as shown.
class ReadableText : public LabelInterface, public QAccessibleTextInterface
{
public:
    using LabelInterface::LabelInterface;

    QAccessible::Role role() const override { return QAccessible::EditableText; }
    QAccessible::State state() const override
    {
        QAccessible::State s = inner->state();
        s.readOnly = true;
        s.editable = false;
        s.multiLine = true;
        s.selectableText = true;
        s.focusable = true;
        return s;
    }
    // The text itself is the object's content, not its name (as for any text field).
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name || t == QAccessible::Value ? QString() : inner->text(t);
    }
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        return inner->interface_cast(type);
    }

    void selection(int selectionIndex, int *startOffset, int *endOffset) const override
    {
        *startOffset = *endOffset = 0;
        if (selectionIndex == 0 && label && label->hasSelectedText()) {
            *startOffset = label->selectionStart();
            *endOffset = *startOffset + label->selectedText().size();
        }
    }
    int selectionCount() const override { return label && label->hasSelectedText() ? 1 : 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int startOffset, int endOffset) override
    {
        if (label)
            label->setSelection(startOffset, endOffset - startOffset);
    }
    int cursorPosition() const override { return cursor; }
    void setCursorPosition(int position) override { cursor = position; }
    QString text(int startOffset, int endOffset) const override
    {
        return shown()->plain().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return int(shown()->plain().size()); }
    QRect characterRect(int offset) const override { return onScreen(*shown(), offset); }
    int offsetAtPoint(const QPoint &point) const override
    {
        const auto text = shown();
        const int count = int(text->plain().size());
        for (int i = 0; i < count; ++i)
            if (onScreen(*text, i).contains(point))
                return i;
        return -1;
    }
    void scrollToSubstring(int, int) override {}
    // One run without attributes over the whole text: a screen reader splits a line by its
    // runs, and empty runs cost it the line's last character.
    QString attributes(int offset, int *startOffset, int *endOffset) const override
    {
        Q_UNUSED(offset);
        *startOffset = 0;
        *endOffset = characterCount();
        return QString();
    }

    // Lines as the label shows them; words and the rest as the toolkit finds them in the text.
    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int *startOffset,
                         int *endOffset) const override
    {
        if (type != QAccessible::LineBoundary)
            return QAccessibleTextInterface::textAtOffset(offset, type, startOffset, endOffset);
        const auto now = shown();
        const int count = int(now->plain().size());
        *startOffset = *endOffset = -1;
        if (offset < 0 || offset > count)
            return QString();
        if (!now->line(std::min(offset, std::max(count - 1, 0)), startOffset, endOffset))
            return QString();
        return now->plain().mid(*startOffset, *endOffset - *startOffset);
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int *startOffset,
                             int *endOffset) const override
    {
        if (type != QAccessible::LineBoundary)
            return QAccessibleTextInterface::textBeforeOffset(offset, type, startOffset, endOffset);
        int start = 0, end = 0;
        textAtOffset(offset, type, &start, &end);
        if (start > 0) {
            const QString before = textAtOffset(start - 1, type, startOffset, endOffset);
            if (*startOffset >= 0 && *startOffset < start)
                return before;
        }
        *startOffset = *endOffset = -1;
        return QString();
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int *startOffset,
                            int *endOffset) const override
    {
        if (type != QAccessible::LineBoundary)
            return QAccessibleTextInterface::textAfterOffset(offset, type, startOffset, endOffset);
        int start = 0, end = 0;
        textAtOffset(offset, type, &start, &end);
        // The breaks after a line, and empty lines, are part of it: the next line starts
        // further on.
        for (int o = end; end >= 0 && o < characterCount();) {
            const QString after = textAtOffset(o, type, startOffset, endOffset);
            if (*startOffset >= end)
                return after;
            o = std::max(o + 1, *endOffset);
        }
        *startOffset = *endOffset = -1;
        return QString();
    }

private:
    std::unique_ptr<ShownText> shown() const
    {
        return std::make_unique<ShownText>(label.data());
    }
    // A character's box on the screen, in its pixels as the label's own rectangle is.
    QRect onScreen(const ShownText &text, int offset) const
    {
        const QRectF box = text.box(offset);
        if (!label || box.isNull())
            return QRect();
        const QRect whole = inner->rect();
        const qreal scale = whole.width() > 0 && label->width() > 0
                                ? qreal(whole.width()) / label->width()
                                : 1.0;
        return QRectF(whole.topLeft() + box.topLeft() * scale, box.size() * scale).toAlignedRect();
    }
    int cursor = 0;
};

QAccessibleInterface *factory(const QString &, QObject *object)
{
    auto *label = qobject_cast<QLabel *>(object);
    if (!label || label->property(kInner).toBool())
        return nullptr;
    const bool readable = label->property(kReadable).toBool();
    if (!readable && !label->property(kCaptionFor).isValid())
        return nullptr;
    label->setProperty(kInner, true);
    QAccessibleInterface *inner = QAccessible::queryAccessibleInterface(label);
    label->setProperty(kInner, QVariant());
    if (!inner)
        return nullptr;
    if (readable)
        return new ReadableText(inner, label);
    return new LabelInterface(inner, label);
}

// An interface made before (an event of the label's) goes: the next query comes here.
void forgetMade(QLabel *label)
{
    if (QAccessibleInterface *made = QAccessible::queryAccessibleInterface(label);
        made && !dynamic_cast<LabelInterface *>(made))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

} // namespace

void captionFor(QLabel *label, QWidget *input)
{
    label->setProperty(kCaptionFor, QVariant::fromValue(input));
    forgetMade(label);
}

void makeReadable(QLabel *label)
{
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    label->setFocusPolicy(Qt::StrongFocus);
    label->setProperty(kReadable, true);
    forgetMade(label);
}

void installLabelAccessibility()
{
    QAccessible::removeFactory(factory);
    QAccessible::installFactory(factory);
}
