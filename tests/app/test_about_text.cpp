// The About tab's text, read as a screen reader reads it: each label a read-only text that
// Tab stops at, its lines those the screen shows, and not a word lost at a line's end.
#include "main_window.h"
#include "main_window_form.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QLabel>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

std::string str(const QString &s) { return s.toStdString(); }

struct Line
{
    int start;
    int end;
    QString text;
};

// The lines of a text interface, one after the other from the start: what a screen reader
// gets asking line after line.
std::vector<Line> linesOf(QAccessibleTextInterface *text)
{
    std::vector<Line> lines;
    for (int offset = 0; offset < text->characterCount();) {
        Line line{};
        line.text = text->textAtOffset(offset, QAccessible::LineBoundary, &line.start, &line.end);
        if (line.end < 0)
            break;
        if (!line.text.isEmpty() && (lines.empty() || lines.back().start != line.start))
            lines.push_back(line);
        offset = std::max(line.end, offset + 1);
    }
    return lines;
}

struct TextCase
{
    const char *name;
    QLabel *MainWindowForm::*label;
    int lines; // at least, at the window's size
    std::vector<const char *> words; // which a line must hold whole
};

void PrintTo(const TextCase &c, std::ostream *os) { *os << c.name; }

const TextCase kTexts[] = {
    {"Title", &MainWindowForm::label_2, 2, {"моделирования", "COVID-19"}},
    {"Warning", &MainWindowForm::label_disclaimer, 8,
     {"внимание!", "COVID-19?", "пандемии?", "предпринимать?", "приблизительно!", "побеждён."}},
    {"Version", &MainWindowForm::label_31, 1, {"1.0"}},
    {"Developer", &MainWindowForm::label_32, 1, {"(maintainers@mirelta.org)"}},
};

class AboutText : public ::testing::TestWithParam<TextCase>
{
protected:
    void SetUp() override
    {
        window->form()->tabWidget->setCurrentIndex(2);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        label = window->form()->*GetParam().label;
        iface = QAccessible::queryAccessibleInterface(label);
        ASSERT_NE(iface, nullptr);
        text = iface->textInterface();
        ASSERT_NE(text, nullptr) << "no text to read";
    }

    std::unique_ptr<MainWindow> window = std::make_unique<MainWindow>();
    QLabel *label = nullptr;
    QAccessibleInterface *iface = nullptr;
    QAccessibleTextInterface *text = nullptr;
};

TEST_P(AboutText, IsReadOnlyTextThatTabStopsAt)
{
    EXPECT_EQ(iface->role(), QAccessible::EditableText);
    EXPECT_TRUE(iface->state().readOnly);
    EXPECT_FALSE(iface->state().editable);
    EXPECT_TRUE(label->focusPolicy() & Qt::TabFocus);
    // Its attributes come as one run over the text: a screen reader splits a line by the runs.
    int start = -1, end = -1;
    text->attributes(1, &start, &end);
    EXPECT_LE(start, 0);
    EXPECT_EQ(end, text->characterCount());
}

TEST_P(AboutText, ItsLinesAreTheShownOnesAndKeepEveryWord)
{
    const std::vector<Line> lines = linesOf(text);
    ASSERT_GE(int(lines.size()), GetParam().lines);
    // One after the other, only spaces and breaks between them; the first not blank.
    const QString all = text->text(0, text->characterCount());
    int previousEnd = 0;
    for (const Line &line : lines) {
        EXPECT_EQ(line.text, text->text(line.start, line.end));
        EXPECT_TRUE(all.mid(previousEnd, line.start - previousEnd).trimmed().isEmpty())
            << "left out before " << str(line.text);
        previousEnd = line.end;
    }
    EXPECT_TRUE(all.mid(previousEnd).trimmed().isEmpty()) << "left out at the end";
    EXPECT_FALSE(lines.front().text.trimmed().isEmpty()) << "the first line is blank";
    // A line ends after a word, never inside one, and its extents stay on it: those of its
    // range and the character after it, as the toolkit's bridge measures a range.
    for (const Line &line : lines) {
        EXPECT_TRUE(line.end == all.size() || all.at(line.end).isSpace())
            << "ends inside a word: " << str(line.text);
        const QRect first = text->characterRect(line.start);
        const QRect after = text->characterRect(line.end);
        if (!after.isNull()) {
            EXPECT_EQ(after.top(), first.top()) << "the extents take in the next line after "
                                                << str(line.text);
        }
    }
    for (const char *word : GetParam().words) {
        bool whole = false;
        for (const Line &line : lines)
            whole = whole || line.text.contains(QString::fromUtf8(word));
        EXPECT_TRUE(whole) << word << " is on no line whole";
    }
    // Line after line down the label, each inside it.
    const QRect area = iface->rect();
    int lastTop = -1;
    for (const Line &line : lines) {
        const QRect first = text->characterRect(line.start);
        if (line.text.trimmed().isEmpty())
            continue;
        EXPECT_GT(first.top(), lastTop) << str(line.text);
        // Across the label; below its top (a small window cuts the last lines off).
        EXPECT_GE(first.left(), area.left() - 1) << str(line.text);
        EXPECT_LE(first.right(), area.right() + 1) << str(line.text);
        EXPECT_GE(first.top(), area.top() - 1) << str(line.text);
        lastTop = first.top();
    }
}

// A screen reader asks for the line at any offset, a rule's or a blank line's too, and takes
// a line whose range has no place on screen for one outside the window: walking up from a
// line, Orca's flat review stopped there and never read the lines above.
TEST_P(AboutText, EveryOffsetIsOnALineWithAPlaceOnScreen)
{
    const int count = text->characterCount();
    for (int offset = 0; offset < count; ++offset) {
        int start = -1, end = -1;
        const QString line = text->textAtOffset(offset, QAccessible::LineBoundary, &start, &end);
        ASSERT_FALSE(line.trimmed().isEmpty()) << "offset " << offset;
        // The range as the toolkit's bridge measures it: each of its characters and the one
        // after it.
        QRect extents = text->characterRect(start);
        for (int i = start + 1; i <= end; ++i)
            extents |= text->characterRect(i);
        EXPECT_FALSE(extents.isEmpty()) << "offset " << offset << ": " << str(line);
    }
    // Line by line down and up, with the lines before and after: the same lines, no blank.
    const std::vector<Line> lines = linesOf(text);
    std::vector<Line> down;
    int start = -1, end = -1;
    QString line = text->textAtOffset(0, QAccessible::LineBoundary, &start, &end);
    while (start >= 0 && down.size() <= lines.size()) {
        down.push_back({start, end, line});
        line = text->textAfterOffset(start, QAccessible::LineBoundary, &start, &end);
    }
    std::vector<Line> up;
    line = text->textAtOffset(count - 1, QAccessible::LineBoundary, &start, &end);
    while (start >= 0 && up.size() <= lines.size()) {
        up.insert(up.begin(), Line{start, end, line});
        line = text->textBeforeOffset(start, QAccessible::LineBoundary, &start, &end);
    }
    ASSERT_EQ(down.size(), lines.size());
    ASSERT_EQ(up.size(), lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(down[i].start, lines[i].start) << str(lines[i].text);
        EXPECT_EQ(up[i].start, lines[i].start) << str(lines[i].text);
    }
}

INSTANTIATE_TEST_SUITE_P(About, AboutText, ::testing::ValuesIn(kTexts),
                         [](const ::testing::TestParamInfo<TextCase> &info) {
                             return std::string(info.param.name);
                         });

} // namespace
