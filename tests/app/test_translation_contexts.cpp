// Every text of the window's forms goes through the translation lookup under its own
// form's name, and the measure captions do not: a translator installed before the
// window is built shows which texts reach the widgets translated.
#include "counter_measure.h"
#include "graphs_dialog.h"
#include "main_window.h"
#include "main_window_form.h"
#include "measure_catalogue.h"
#include "recording_translator.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QSpinBox>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

const QString kMainWindow = QStringLiteral("MainWindow");
const QString kCounterMeasure = QStringLiteral("CounterMeasure");
const QString kGraphsDialog = QStringLiteral("GraphsDialog");

// The form a widget belongs to, by the nearest form class above it.
QString formContext(const QWidget *widget)
{
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (qobject_cast<const CounterMeasure *>(w))
            return kCounterMeasure;
        if (qobject_cast<const GraphsDialog *>(w))
            return kGraphsDialog;
    }
    return kMainWindow;
}

// A measure's name on its row: set in code, not looked up.
bool isRowCaption(const QWidget *widget)
{
    return qobject_cast<const CounterMeasure *>(widget->parentWidget())
        && widget->objectName() == QLatin1String("checkBox");
}

struct ShownText
{
    std::string what;
    QString text;
};

// The non-empty texts a widget shows: title, tooltip, caption, group and tab titles.
std::vector<ShownText> shownTexts(const QWidget *w)
{
    std::vector<ShownText> all;
    if (w->isWindow())
        all.push_back({"window title", w->windowTitle()});
    all.push_back({"tooltip", w->toolTip()});
    if (auto *label = qobject_cast<const QLabel *>(w))
        all.push_back({"text", label->text()});
    if (auto *button = qobject_cast<const QAbstractButton *>(w))
        all.push_back({"text", button->text()});
    if (auto *group = qobject_cast<const QGroupBox *>(w))
        all.push_back({"title", group->title()});
    if (auto *tabs = qobject_cast<const QTabWidget *>(w)) {
        for (int i = 0; i < tabs->count(); ++i)
            all.push_back({"tab " + std::to_string(i), tabs->tabText(i)});
    }
    std::vector<ShownText> shown;
    for (ShownText &t : all)
        if (!t.text.isEmpty())
            shown.push_back(std::move(t));
    return shown;
}

// The window and every widget of its forms; Qt's own helpers (scroll bars, line edits
// inside spin boxes and the like) are named "qt_..." or not at all.
std::vector<QWidget *> formWidgets(MainWindow &window)
{
    std::vector<QWidget *> widgets{&window};
    for (QWidget *w : window.findChildren<QWidget *>()) {
        if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_")))
            widgets.push_back(w);
    }
    return widgets;
}

class TranslatedWindow : public ::testing::Test
{
protected:
    // Built before the translator: the texts as the forms give them.
    MainWindow plain;
    RecordingTranslator translator{{kMainWindow, kCounterMeasure, kGraphsDialog}};
    // Destroyed before the translator is removed.
    std::unique_ptr<MainWindow> window = std::make_unique<MainWindow>();
    const MainWindowForm &form = *window->form();
};

TEST_F(TranslatedWindow, EveryFormTextShowsTheTranslationUnderItsFormsName)
{
    const std::vector<QWidget *> plainWidgets = formWidgets(plain);
    const std::vector<QWidget *> translatedWidgets = formWidgets(*window);
    ASSERT_EQ(plainWidgets.size(), translatedWidgets.size());

    int translatedTexts = 0;
    int captions = 0;
    for (std::size_t i = 0; i < plainWidgets.size(); ++i) {
        const QWidget *source = plainWidgets[i];
        const QWidget *shown = translatedWidgets[i];
        ASSERT_EQ(source->objectName(), shown->objectName());
        const std::string name = shown->objectName().toStdString();
        const std::vector<ShownText> sourceTexts = shownTexts(source);
        const std::vector<ShownText> shownText = shownTexts(shown);
        ASSERT_EQ(sourceTexts.size(), shownText.size()) << name;
        for (std::size_t k = 0; k < sourceTexts.size(); ++k) {
            const bool caption = isRowCaption(shown) && sourceTexts[k].what == "text";
            const QString expected =
                caption ? sourceTexts[k].text
                        : RecordingTranslator::marked(formContext(shown), sourceTexts[k].text);
            EXPECT_EQ(shownText[k].text.toStdString(), expected.toStdString())
                << name << ' ' << sourceTexts[k].what;
            ++(caption ? captions : translatedTexts);
        }
    }
    EXPECT_EQ(captions, kMeasureCount);
    // Every row has two day labels; the main form alone has far more than the rest.
    EXPECT_GT(translatedTexts, 2 * kMeasureCount + 60) << "too few texts found to compare";
}

TEST_F(TranslatedWindow, TabTitlesAndTooltipsAreLookedUpUnderMainWindow)
{
    EXPECT_EQ(form.tabWidget->tabText(1),
              RecordingTranslator::marked(kMainWindow, QStringLiteral("Противодействие")));
    EXPECT_EQ(window->windowTitle(),
              RecordingTranslator::marked(
                  kMainWindow,
                  QStringLiteral("Среда полуэмпирического моделирования распространения COVID-19")));
    EXPECT_EQ(form.spinBox_illIncoming->toolTip(),
              RecordingTranslator::marked(
                  kMainWindow,
                  QStringLiteral("Сколько заражённых вирусом граждан ежедневно приезжают в город")));
    EXPECT_EQ(form.checkBox_moreMath->toolTip(),
              RecordingTranslator::marked(kMainWindow, plain.form()->checkBox_moreMath->toolTip()));
    // The images carry no text to translate.
    EXPECT_TRUE(form.label_13->text().isEmpty());
    EXPECT_TRUE(form.label_34->text().isEmpty());
}

TEST_F(TranslatedWindow, LooksUpOnlyUnderTheThreeFormNames)
{
    std::set<std::string> contexts;
    for (const TranslationLookup &lookup : translator.ownLookups())
        contexts.insert(lookup.context);
    EXPECT_EQ(contexts, (std::set<std::string>{"CounterMeasure", "GraphsDialog", "MainWindow"}));
}

TEST_F(TranslatedWindow, TheMeasureCaptionsAreNeverLookedUp)
{
    std::set<std::string> captions;
    for (const MeasureEntry &entry : kMeasureCatalogue)
        captions.insert(entry.caption);
    for (const TranslationLookup &lookup : translator.allLookups())
        EXPECT_EQ(captions.count(lookup.source), 0u)
            << "caption \"" << lookup.source << "\" looked up under " << lookup.context;

    const QList<CounterMeasure *> rows = window->findChildren<CounterMeasure *>();
    ASSERT_EQ(rows.size(), kMeasureCount);
    for (CounterMeasure *row : rows) {
        const std::string shown = row->findChild<QAbstractButton *>("checkBox")->text().toStdString();
        EXPECT_EQ(captions.count(shown), 1u) << "row shows \"" << shown << '"';
    }
}

} // namespace
