/*
 * Compares laid-out widgets with the room their content needs and words each shortfall as a line
 * of text. checkReadableWidgets() walks a window's descendants and asks about size first, then
 * about position if the size is enough; checkPlot() judges the parts of one plot and then whether
 * they overlap. Between the helpers an empty string means no problem. Everything is read from the
 * current geometry, so the window has to be shown and laid out before either check runs.
 */
#include "layout_checks.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QLabel>
#include <QRect>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QAbstractTextDocumentLayout>
#include <QtMath>
#include <QWidget>

#include <qwt_legend.h>
#include <qwt_plot.h>
#include <qwt_plot_canvas.h>
#include <qwt_scale_widget.h>
#include <qwt_text_label.h>

namespace {

QString sizeText(const QSize &size)
{
    return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
}

// simplified() folds line breaks and runs of spaces, which keeps a finding on one line. Longer
// text becomes 37 characters and three dots, 40 in all.
QString shortText(QString text)
{
    text = text.simplified();
    if (text.size() > 40)
        text = text.left(37) + QStringLiteral("...");
    return text;
}

QString widgetText(const QWidget *widget)
{
    if (const auto *label = qobject_cast<const QLabel *>(widget))
        return label->text();
    if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
        return button->text();
    if (const auto *spinBox = qobject_cast<const QAbstractSpinBox *>(widget))
        return spinBox->text();
    // A QwtTextLabel is not a QLabel, so the first cast misses it. Its text() is a QwtText, whose
    // own text() is the string.
    if (const auto *label = qobject_cast<const QwtTextLabel *>(widget))
        return label->text().text();
    return QString();
}

bool isScrollViewport(const QWidget *widget)
{
    const auto *area = qobject_cast<const QAbstractScrollArea *>(widget->parentWidget());
    // Being a child of a scroll area is not enough, since the area also holds the containers of
    // its scroll bars.
    return area && area->viewport() == widget;
}

// Where the widget reaches outside a parent (or the window), if it does.
QString clipping(const QWidget *widget, const QWidget *window)
{
    QRect rect = widget->rect();
    const QWidget *child = widget;
    while (child != window && child->parentWidget()) {
        const QWidget *parent = child->parentWidget();
        // Tested before the rectangle is compared with this parent, so reaching past a viewport is
        // no finding. The parents inside the viewport have been compared by then.
        if (isScrollViewport(parent))
            return QString();
        // The rectangle moves into each parent's coordinates at full size, not cut to what shows.
        // A 100x20 widget at x 10 covers 10 to 109, so it is reported in a parent 90 wide.
        rect = QRect(child->mapTo(parent, rect.topLeft()), rect.size());
        if (!parent->rect().contains(rect))
            return QStringLiteral("reaches out of %1 (%2 at %3,%4 in %5)")
                .arg(parent->objectName().isEmpty()
                         ? QString::fromLatin1(parent->metaObject()->className())
                         : parent->objectName(),
                     sizeText(rect.size()))
                .arg(rect.x())
                .arg(rect.y())
                .arg(sizeText(parent->size()));
        child = parent;
    }
    return QString();
}

bool isRichText(const QLabel *label)
{
    // With AutoText a QLabel itself decides by mightBeRichText(), so the same question is asked
    // here.
    return label->textFormat() == Qt::RichText
           || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
}

// The height a wrapped rich-text label needs to show every line that holds text: its
// heightForWidth less the blank space after the last such line (a trailing <br/>, the
// last paragraph's margin), which is empty whether shown or not. The label's document is
// laid out again here as QLabel does (root frame margin 0, the width it gets); if that
// does not reproduce the label's own heightForWidth the reason says so instead.
int textLinesHeight(const QLabel *label, QString *reason)
{
    const int width = label->width();
    const QMargins margins = label->contentsMargins();
    // Both kinds of margin count on both sides: a label 200 wide with contents margins of 5 and
    // margin() 2 leaves 200 - 10 - 4 = 186 for the text.
    const int textWidth = width - margins.left() - margins.right() - 2 * label->margin();
    QTextDocument document;
    document.setDefaultFont(label->font());
    QTextOption option = document.defaultTextOption();
    option.setAlignment(label->alignment());
    option.setWrapMode(QTextOption::WordWrap);
    document.setDefaultTextOption(option);
    document.setHtml(label->text());
    // Done after setHtml(), which replaces the document's contents. A margin left here would
    // narrow the lines and add height, and the comparison with the label below would fail.
    QTextFrameFormat root = document.rootFrame()->frameFormat();
    root.setMargin(0);
    document.rootFrame()->setFrameFormat(root);
    document.setTextWidth(textWidth);

    const int extra = margins.top() + margins.bottom() + 2 * label->margin();
    const int whole = qCeil(document.size().height()) + extra;
    if (whole != label->heightForWidth(width)) {
        *reason = QStringLiteral("its text laid out again needs %1, the label says %2")
                      .arg(whole)
                      .arg(label->heightForWidth(width));
        // Only fills the return value: readableProblem() reports the reason before it compares any
        // size.
        return label->heightForWidth(width);
    }
    qreal bottom = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        // The box is in document coordinates and a line's y() is relative to its block, so they
        // are added: a block at 40 with a line at 18 that is 18 high ends at 76.
        const QRectF box = document.documentLayout()->blockBoundingRect(block);
        const QTextLayout *layout = block.layout();
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            const QString words = block.text().mid(line.textStart(), line.textLength());
            // Blank lines between paragraphs still count, because a later line with words lies
            // below them; only those after the last words drop out. With no words at all bottom
            // stays 0 and just the margins are needed.
            if (!words.trimmed().isEmpty())
                bottom = qMax(bottom, box.top() + line.y() + line.height());
        }
    }
    return qCeil(bottom) + extra;
}

// Both sides must be large enough, and equal is enough: 120x10 fails against 100x12 although it is
// wider. A needed side of 0, or the -1 of an invalid size hint, passes at any size.
QString atLeast(const QWidget *widget, const QSize &needed, const char *what)
{
    const QSize has = widget->size();
    if (has.width() >= needed.width() && has.height() >= needed.height())
        return QString();
    return QStringLiteral("%1 but needs %2 (%3)")
        .arg(sizeText(has), sizeText(needed), QString::fromLatin1(what));
}

// Empty if the widget shows all it holds, else why not; null if it is not checked.
QString readableProblem(const QWidget *widget, bool *checked)
{
    *checked = true;
    if (qobject_cast<const QAbstractSpinBox *>(widget))
        return atLeast(widget, widget->minimumSizeHint(), "minimum size hint");
    if (const auto *label = qobject_cast<const QLabel *>(widget)) {
        if (label->text().isEmpty()) {
            *checked = false;
            return QString();
        }
        // Has to come before the plain wrapped case, whose heightForWidth() would also demand the
        // blank space at the end.
        if (label->wordWrap() && isRichText(label)) {
            QString reason;
            const QSize needed(label->minimumSizeHint().width(), textLinesHeight(label, &reason));
            // Filled by textLinesHeight() while needed was built. A mismatch becomes a finding,
            // because the computed height then says nothing about this label.
            if (!reason.isEmpty())
                return reason;
            return atLeast(widget, needed, "longest word, every line with text");
        }
        if (label->wordWrap()) {
            const QSize needed(label->minimumSizeHint().width(),
                               label->heightForWidth(label->width()));
            return atLeast(widget, needed, "longest word, height for its width");
        }
        return atLeast(widget, label->minimumSizeHint(), "whole text, unwrapped");
    }
    if (const auto *button = qobject_cast<const QAbstractButton *>(widget)) {
        // A button with only an icon is left out of the count too, like a label without text.
        if (button->text().isEmpty()) {
            *checked = false;
            return QString();
        }
        return atLeast(widget, widget->minimumSizeHint(), "minimum size hint");
    }
    *checked = false;
    // Other classes end here uncounted, among them the line edit inside a spin box, whose room is
    // part of the spin box's own hint.
    return QString();
}

} // namespace

// The parent's name stands in for a missing one: an unnamed QwtLegend in a parent called plot
// reads plot/QwtLegend, while a label called unit reads unit (QLabel), each followed by its text
// if it has some.
QString describeWidget(const QWidget *widget)
{
    const QString className = QString::fromLatin1(widget->metaObject()->className());
    QString name = widget->objectName();
    // Qwt's canvas and legend have no names of their own: say whose they are.
    if (name.isEmpty() && widget->parentWidget())
        name = widget->parentWidget()->objectName() + QLatin1Char('/') + className;
    else
        name += QStringLiteral(" (") + className + QLatin1Char(')');
    const QString text = shortText(widgetText(widget));
    return text.isEmpty() ? name : name + QStringLiteral(" \"") + text + QLatin1Char('"');
}

LayoutFindings checkReadableWidgets(QWidget *window)
{
    LayoutFindings findings;
    const QList<QWidget *> widgets = window->findChildren<QWidget *>();
    for (const QWidget *widget : widgets) {
        // Also false when a parent is hidden, so widgets on a tab page that is not showing are
        // skipped; each page has to be brought up and checked in turn.
        if (!widget->isVisible())
            continue;
        bool checked = false;
        QString problem = readableProblem(widget, &checked);
        if (!checked)
            continue;
        // Counted whether it passes or not, so a caller can tell a window without findings from
        // one where nothing was looked at.
        ++findings.checked;
        if (problem.isEmpty())
            problem = clipping(widget, window);
        if (!problem.isEmpty())
            findings.cut << describeWidget(widget) + QStringLiteral(": ") + problem;
    }
    return findings;
}

LayoutFindings checkPlot(QwtPlot *plot, const QSize &minimumCanvas)
{
    LayoutFindings findings;
    const QString plotName = plot->objectName();
    // Here checked counts comparisons, not widgets: one for each call of this, and one for each
    // pair in the overlap loop.
    auto report = [&](const QWidget *widget, const QString &problem) {
        ++findings.checked;
        if (!problem.isEmpty())
            findings.cut << plotName + QStringLiteral(": ") + describeWidget(widget)
                                + QStringLiteral(": ") + problem;
    };

    QWidget *canvas = plot->canvas();
    report(canvas, atLeast(canvas, minimumCanvas, "usable canvas"));

    QwtTextLabel *title = plot->titleLabel();
    report(title, atLeast(title, QSize(title->minimumSizeHint().width(),
                                       title->heightForWidth(title->width())),
                          "title, height for its width"));

    // Across its axis a scale needs room for its tick labels and title.
    const QwtPlot::Axis axes[] = {QwtPlot::yLeft, QwtPlot::xBottom};
    QList<QWidget *> parts = {title, canvas};
    for (QwtPlot::Axis axis : axes) {
        QwtScaleWidget *scale = plot->axisWidget(axis);
        const QSize hint = scale->minimumSizeHint();
        // The 0 leaves the length along the axis unjudged: a left scale with a hint of 48x90 needs
        // 48x0.
        const QSize needed = axis == QwtPlot::yLeft ? QSize(hint.width(), 0)
                                                    : QSize(0, hint.height());
        report(scale, atLeast(scale, needed, "tick labels and axis title"));
        parts << scale;
    }

    // Null when the plot has no legend or one of another class; the legend checks are then skipped
    // without a finding.
    auto *legend = qobject_cast<QwtLegend *>(plot->legend());
    if (legend) {
        // The range ends above 0 only when the contents are larger than the view, so this does not
        // depend on the bar being visible.
        const bool scrolls = legend->verticalScrollBar()->maximum() > 0
                             || legend->horizontalScrollBar()->maximum() > 0;
        report(legend, scrolls ? QStringLiteral("its entries scroll (%1 shown, %2 needed)")
                                     .arg(sizeText(legend->size()),
                                          sizeText(legend->contentsWidget()->sizeHint()))
                               : QString());
        parts << legend;
    }

    // The parts share the plot: none may cover another. The two scales meet at the canvas
    // corner, where Qwt lets their rectangles touch, so that pair is left out.
    for (int i = 0; i < parts.size(); ++i) {
        for (int j = i + 1; j < parts.size(); ++j) {
            const bool bothScales = qobject_cast<QwtScaleWidget *>(parts[i])
                                    && qobject_cast<QwtScaleWidget *>(parts[j]);
            if (bothScales)
                continue;
            // geometry() is relative to the parent, so the rectangles compare only because these
            // parts are children of the same plot. Touching is no overlap: columns 0 to 49 and 50
            // to 99 share no pixel.
            const QRect overlap = parts[i]->geometry() & parts[j]->geometry();
            // With a legend there are five parts, so 10 pairs less the two scales make 9, and with
            // the 5 reports above checked ends at 14; without a legend it is 5 + 4 = 9.
            ++findings.checked;
            if (!overlap.isEmpty())
                findings.cut << QStringLiteral("%1: %2 overlaps %3 by %4")
                                    .arg(plotName, describeWidget(parts[i]),
                                         describeWidget(parts[j]), sizeText(overlap.size()));
        }
    }
    return findings;
}
