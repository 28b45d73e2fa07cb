// The main window's form as it opens: inputs, texts, tabs, images and layout settings.
#include "main_window.h"
#include "main_window_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QFont>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextDocument>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

namespace {

// Builds a new window for each test and does not show it, so the checks read the form's state as
// the constructor leaves it and no test sees another's changes. `window` has to stay above `form`,
// whose reference is obtained through it.
class MainFormTest : public ::testing::Test
{
protected:
    std::unique_ptr<MainWindow> window = std::make_unique<MainWindow>();
    const MainWindowForm &form = *window->form();
};

// ---------------------------------------------------------------------------
// The thirteen numeric inputs.

struct InputCase
{
    // One row of the parameters page: which fields make it up, where it sits and what it must
    // hold. The fields are pointers to members, so the table can exist before any window and each
    // test resolves them against its own form.
    const char *objectName;
    QSpinBox *MainWindowForm::*spinBox;
    QLabel *MainWindowForm::*name;
    QLabel *MainWindowForm::*unit;
    QGroupBox *MainWindowForm::*group;
    // Counted within the row's own group, so both groups start again at 0.
    int row;
    int minimum;
    int maximum;
    int step;
    int value;
    // The text on the label, which need not be the spoken name: the label reads "Вместим.
    // больниц", while the keyboard tests expect to hear "Вместимость больниц".
    const char *nameText;
    const char *unitText;
    const char *toolTip; // empty: the row has none
};

// Makes GoogleTest show the object name in its output where it would otherwise dump the bytes of
// the struct.
void PrintTo(const InputCase &c, std::ostream *os)
{
    *os << c.objectName;
}

using F = MainWindowForm;

// Six rows belong to the city group and seven to the virus group. Reading one of them:
// spinBox_hospitalCapacity sits in row 2, runs from 0 to 1000000 and opens at 2000, and with its
// step of 200 one press of the up arrow gives 2200. The other rows step by 1. One tooltip is plain
// text, the one for spinBox_illIncoming; the rest are HTML or empty.
const InputCase kInputs[] = {
    {"spinBox_peopleCount", &F::spinBox_peopleCount, &F::label, &F::label_3, &F::groupBox, 0,
     0, 25000000, 1, 100000, "Население:", "чел.", ""},
    {"spinBox_square", &F::spinBox_square, &F::label_5, &F::label_4, &F::groupBox, 1,
     1, 30000000, 1, 80000, "Площадь:", "у.е.", ""},
    {"spinBox_hospitalCapacity", &F::spinBox_hospitalCapacity, &F::label_6, &F::label_7,
     &F::groupBox, 2, 0, 1000000, 200, 2000, "Вместим. больниц", "чел.", ""},
    {"spinBox_panicLimit", &F::spinBox_panicLimit, &F::label_8, &F::label_9, &F::groupBox, 3,
     0, 100, 1, 30, "Предел паники", "%", ""},
    {"spinBox_panicGrow", &F::spinBox_panicGrow, &F::label_10, &F::label_11, &F::groupBox, 4,
     0, 100, 1, 3, "Скорость прироста паники", "% в день", ""},
    {"spinBox_illIncoming", &F::spinBox_illIncoming, &F::label_29, &F::label_30, &F::groupBox, 5,
     0, 100, 1, 5, "Приток больных", "чел./ день",
     "Сколько заражённых вирусом граждан ежедневно приезжают в город"},
    {"spinBox_contPass", &F::spinBox_contPass, &F::label_12, &F::label_22, &F::groupBox_4, 0,
     0, 100, 1, 5, "Заразность во время инкубационного периода:", "%",
     "<html><head/><body><p>Под заразностью здесь понимается вероятность того, <br/>что (за "
     "период в 6 часов) заражённый вследствие<br/>социальных контактов передаст "
     "инфекцию<br/>хотя бы одному здоровому человеку</p></body></html>"},
    {"spinBox_contAct", &F::spinBox_contAct, &F::label_16, &F::label_23, &F::groupBox_4, 1,
     0, 100, 1, 50, "Заразность во время активного периода:", "%",
     "<html><head/><body><p>Под заразностью здесь понимается вероятность того,<br/>что (за "
     "период в 6 часов) заражённый вследствие<br/>социальных контактов передаст "
     "инфекцию<br/>хотя бы одному здоровому человеку</p></body></html>"},
    {"spinBox_lethalityCured", &F::spinBox_lethalityCured, &F::label_14, &F::label_24,
     &F::groupBox_4, 2, 0, 100, 1, 1, "Вероятность смерти при больничном лечении", "%",
     "<html><head/><body><p>Вероятность того, что за период в 12 часов<br/>находящийся в "
     "больнице пациент погибнет</p></body></html>"},
    {"spinBox_lethalityUncured", &F::spinBox_lethalityUncured, &F::label_17, &F::label_19,
     &F::groupBox_4, 3, 0, 100, 1, 20, "Вероятность смерти БЕЗ больничного лечения", "%",
     "<html><head/><body><p>Вероятность того, что за период в 12 часов <br/>находящийся в "
     "терминальной стадии вне больницы <br/>пациент погибнет</p></body></html>"},
    {"spinBox_cureHospProbability", &F::spinBox_cureHospProbability, &F::label_25, &F::label_26,
     &F::groupBox_4, 4, 0, 100, 1, 10, "Процент выздоровления в больнице", "%",
     "<html><head/><body><p>Вероятность того, что за период в 12 часов больной, "
     "<br/>находящийся в больнице, будет излечен</p></body></html>"},
    {"spinBox_cureNonHospProbability", &F::spinBox_cureNonHospProbability, &F::label_27,
     &F::label_28, &F::groupBox_4, 5, 0, 100, 1, 3, "Процент выздоровления вне больницы", "%",
     "<html><head/><body><p>Вероятность того, что за период в 12 часов больной, "
     "<br/>находящийся вне больничного наблюдения, <br/>самостоятельно переборет "
     "вирус</p></body></html>"},
    {"spinBox_detection", &F::spinBox_detection, &F::label_20, &F::label_21, &F::groupBox_4, 6,
     0, 100, 1, 15, "Качество обнаружения заражённых", "%",
     "<html><head/><body><p>Процент обнаруживаемых за 12-часовой период "
     "заражённых.<br/>Пока не применяются тесты на вирус, <br/>обнаруживаются заражённые "
     "только в активном периоде</p></body></html>"},
};

// Resolves the case's member pointers against the fixture's form, so the tests below can speak of
// the spin box, its labels and its group directly.
class InputTest : public MainFormTest, public ::testing::WithParamInterface<InputCase>
{
protected:
    // The dot binds tighter than `.*`, so GetParam().spinBox is read first and the resulting
    // member pointer is then applied to the form.
    QSpinBox *spinBox() const { return form.*GetParam().spinBox; }
    QLabel *nameLabel() const { return form.*GetParam().name; }
    QLabel *unitLabel() const { return form.*GetParam().unit; }
    QGroupBox *group() const { return form.*GetParam().group; }
};

TEST_P(InputTest, OpensWithItsDefaultInsideItsRangeAndStep)
{
    const InputCase &c = GetParam();
    QSpinBox *box = spinBox();
    // Fatal, since the checks after it go through the pointer.
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->objectName(), QString::fromLatin1(c.objectName));
    EXPECT_EQ(box->minimum(), c.minimum);
    EXPECT_EQ(box->maximum(), c.maximum);
    EXPECT_EQ(box->singleStep(), c.step);
    // Also depends on the range being set before the value. QSpinBox clamps what it is given, so
    // 100000 put into a box that still had Qt's default maximum of 99 would open as 99.
    EXPECT_EQ(box->value(), c.value);
    // Units stand in a label of their own, so the box itself must show the bare number. A special
    // value text would replace the number at the minimum.
    EXPECT_TRUE(box->prefix().isEmpty() && box->suffix().isEmpty()
                && box->specialValueText().isEmpty());
}

TEST_P(InputTest, SitsInItsRowBetweenNameAndUnit)
{
    const InputCase &c = GetParam();
    // The cast gives null if the group has a layout of another kind, and the next line then stops
    // the test before it is used.
    auto *grid = qobject_cast<QGridLayout *>(group()->layout());
    ASSERT_NE(grid, nullptr);
    // Name, box and unit take columns 0, 1 and 2, each in the same row of the grid.
    const struct { QWidget *widget; int column; } cells[] = {
        {nameLabel(), 0}, {spinBox(), 1}, {unitLabel(), 2}};
    for (const auto &cell : cells) {
        const int index = grid->indexOf(cell.widget);
        // indexOf gives -1 for a widget that the layout does not hold. Stopping here keeps that
        // index from being used to ask for a position.
        ASSERT_GE(index, 0) << cell.widget->objectName().toStdString() << " not in the grid";
        // The starting values match no valid case, since rows and columns begin at 0 and spans
        // must be 1. If the position were not filled in, the checks would fail.
        int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
        grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
        EXPECT_EQ(row, c.row) << cell.widget->objectName().toStdString();
        EXPECT_EQ(column, cell.column) << cell.widget->objectName().toStdString();
        EXPECT_EQ(rowSpan, 1);
        EXPECT_EQ(columnSpan, 1);
        // Being placed in the grid and being a child of the group are checked apart, because
        // visibility and creation order follow the parent.
        EXPECT_EQ(cell.widget->parentWidget(), group());
    }
    // The table's texts are UTF-8 and hold Cyrillic, so they need fromUtf8; the object names are
    // ASCII, for which fromLatin1 is enough.
    EXPECT_EQ(nameLabel()->text(), QString::fromUtf8(c.nameText));
    EXPECT_EQ(unitLabel()->text(), QString::fromUtf8(c.unitText));
}

TEST_P(InputTest, NameLabelAndSpinBoxShareTheTooltipAndTheUnitHasNone)
{
    // For a row without a tooltip the expected string is empty, and the same comparisons then
    // demand that the label and the box have none.
    const QString expected = QString::fromUtf8(GetParam().toolTip);
    EXPECT_EQ(nameLabel()->toolTip(), expected);
    EXPECT_EQ(spinBox()->toolTip(), expected);
    EXPECT_TRUE(unitLabel()->toolTip().isEmpty());
    if (!expected.isEmpty()) {
        // Qt decides by this same function whether to render a tooltip as rich text. HTML tooltips
        // must be recognised, or their tags would be shown as text, and the plain one must not be
        // taken for markup.
        EXPECT_EQ(Qt::mightBeRichText(expected), expected.startsWith(QLatin1String("<html>")));
    }
}

TEST_P(InputTest, SpinBoxGrowsSidewaysButKeepsItsHeight)
{
    const QSizePolicy policy = spinBox()->sizePolicy();
    // Minimum makes the size hint a lower bound and lets the box widen, while Fixed holds its
    // height at the hint. The stretch factor of 2 sets its share of the spare width.
    EXPECT_EQ(policy.horizontalPolicy(), QSizePolicy::Minimum);
    EXPECT_EQ(policy.verticalPolicy(), QSizePolicy::Fixed);
    EXPECT_EQ(policy.horizontalStretch(), 2);
    // Only the virus group is narrow enough to need capped spin boxes.
    const int maxWidth = group() == form.groupBox_4 ? 60 : QWIDGETSIZE_MAX;
    // QWIDGETSIZE_MAX is Qt's value for no limit, so in the city group this checks that no cap was
    // set at all.
    EXPECT_EQ(spinBox()->maximumWidth(), maxWidth);
    EXPECT_EQ(unitLabel()->maximumWidth(), 45);
}

// The object names serve as test suffixes, which works because they are unique and contain only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(ThirteenInputs, InputTest, ::testing::ValuesIn(kInputs),
                         [](const ::testing::TestParamInfo<InputCase> &info) {
                             return std::string(info.param.objectName);
                         });

// The texts differ by a single space: the incubation one has "того, <br/>" and the active one
// "того,<br/>". Sharing one constant between the two boxes would make this test fail, and so would
// tidying that space away.
TEST_F(MainFormTest, TheTwoContagiousnessTooltipsAreDifferentTexts)
{
    EXPECT_NE(form.spinBox_contPass->toolTip(), form.spinBox_contAct->toolTip());
}

// Covers all thirteen unit labels, 3 on the right and 10 on the left. label_30, "чел./ день", is
// on the left although it counts people, so the sides do not follow strictly from the unit.
TEST_F(MainFormTest, UnitLabelsOfCountsAlignRightAndPercentagesLeft)
{
    // The alignment is compared whole, so the vertical centring has to be there as well as the
    // side.
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    for (QLabel *label : {form.label_3, form.label_4, form.label_7})
        EXPECT_EQ(label->alignment(), right) << label->objectName().toStdString();
    for (QLabel *label : {form.label_9, form.label_11, form.label_30, form.label_22, form.label_23,
                          form.label_24, form.label_19, form.label_26, form.label_28, form.label_21})
        EXPECT_EQ(label->alignment(), left) << label->objectName().toStdString();
}

TEST_F(MainFormTest, LongNameLabelsWrapAndTakeTheirStretch)
{
    // The thirteen name labels, then label_11 and label_30, the two units long enough to wrap.
    // Stretch 0 goes with defaultPolicy: those three labels are expected to keep the policy that
    // QLabel gives itself.
    const struct { QLabel *label; bool wrap; int stretch; bool defaultPolicy; } cases[] = {
        {form.label, false, 1, false},      {form.label_5, false, 1, false},
        {form.label_6, true, 1, false},     {form.label_8, true, 1, false},
        {form.label_10, true, 1, false},    {form.label_29, true, 1, false},
        {form.label_17, true, 1, false},    {form.label_20, true, 1, false},
        {form.label_25, true, 1, false},    {form.label_27, true, 1, false},
        {form.label_12, true, 2, false},    {form.label_16, true, 2, false},
        {form.label_14, true, 0, true},     {form.label_11, true, 0, true},
        {form.label_30, true, 0, true},
    };
    // A throwaway label supplies the reference, so the test does not write down what Qt's default
    // is.
    const QSizePolicy labelDefault = QLabel().sizePolicy();
    for (const auto &c : cases) {
        const std::string name = c.label->objectName().toStdString();
        EXPECT_EQ(c.label->wordWrap(), c.wrap) << name;
        const QSizePolicy policy = c.label->sizePolicy();
        EXPECT_EQ(policy.horizontalPolicy(), QSizePolicy::Preferred) << name;
        EXPECT_EQ(policy.verticalPolicy(), QSizePolicy::Preferred) << name;
        EXPECT_EQ(policy.horizontalStretch(), c.stretch) << name;
        if (c.defaultPolicy) {
            // Tells an untouched policy from one rebuilt with equal values. A QSizePolicy made
            // from two directions alone has the default control type, while QLabel sets a type of
            // its own.
            EXPECT_EQ(policy.controlType(), labelDefault.controlType()) << name;
        }
    }
    const QSizePolicy city = form.groupBox->sizePolicy();
    const QSizePolicy virus = form.groupBox_4->sizePolicy();
    // With 1 against 2 the virus group is given twice the city group's share of the width, as far
    // as minimum and maximum sizes allow.
    EXPECT_EQ(city.horizontalStretch(), 1);
    EXPECT_EQ(virus.horizontalStretch(), 2);
}

// ---------------------------------------------------------------------------
// The window, its tabs and the images.

TEST_F(MainFormTest, WindowOpensAt684x504AndCannotGrow)
{
    // Code and style sheets can look objects up by this name, so it is checked along with the
    // visible title.
    EXPECT_EQ(window->objectName(), QStringLiteral("MainWindow"));
    EXPECT_EQ(window->size(), QSize(684, 504));
    EXPECT_EQ(window->maximumSize(), QSize(684, 504));
    // Asks for more than the maximum on both axes. Qt clamps the request, so 900 by 700 must leave
    // the window at 684 by 504.
    window->resize(900, 700);
    EXPECT_EQ(window->size(), QSize(684, 504));
    EXPECT_EQ(window->windowTitle(),
              QStringLiteral("Среда полуэмпирического моделирования распространения COVID-19"));
    EXPECT_FALSE(window->windowIcon().isNull());
    EXPECT_EQ(window->centralWidget(), form.centralwidget);
}

// Uses no fixture, because a fixture would build its window before the font is changed. The window
// here is never shown: its layouts can work out the minimum size without that.
TEST(MainFormLayout, ContentFitsTheMaximumWindowSizeWithAnEightPointFont)
{
    // The fixed window size leaves no slack: with the small dialog font the form was
    // laid out for, every page must fit, or the layouts push the window past its maximum.
    const QFont previous = QApplication::font();
    // The font applies to the whole application, and it is set before the window is built so that
    // the size hint is measured with it.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(8);
    QApplication::setFont(font);
    // Declared outside the block so that the result outlives the window, which is destroyed before
    // the old font is put back.
    QSize needed;
    {
        MainWindow window;
        needed = window.minimumSizeHint();
    }
    // Restored ahead of the checks, since later tests in the same process would otherwise lay out
    // their windows with this font.
    QApplication::setFont(previous);
    EXPECT_LE(needed.width(), 684) << "minimum size hint " << needed.width() << "x"
                                   << needed.height();
    EXPECT_LE(needed.height(), 504) << "minimum size hint " << needed.width() << "x"
                                    << needed.height();
}

TEST_F(MainFormTest, ThreeTabsInOrderWithTheParametersPageCurrent)
{
    QTabWidget *tabs = form.tabWidget;
    // Fatal, so the lookups by index below always refer to pages that exist.
    ASSERT_EQ(tabs->count(), 3);
    // The pages' order is checked here by pointer; the creation order test leaves the pages out
    // and relies on this.
    EXPECT_EQ(tabs->widget(0), form.tab);
    EXPECT_EQ(tabs->widget(1), form.tab_2);
    EXPECT_EQ(tabs->widget(2), form.tab_3);
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("Параметры эпидемии"));
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("Противодействие"));
    EXPECT_EQ(tabs->tabText(2), QStringLiteral("О программе"));
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_EQ(form.groupBox->title(), QStringLiteral("Город"));
    EXPECT_EQ(form.groupBox_4->title(), QStringLiteral("Вирус"));
}

TEST_F(MainFormTest, EmbeddedImagesHaveTheirSizes)
{
    // A path that cannot be loaded gives a null pixmap of size 0 by 0, so the size check proves as
    // well that the image is built into the program.
    EXPECT_EQ(QPixmap(QStringLiteral(":/res/icon.png")).size(), QSize(128, 128));
    EXPECT_EQ(QPixmap(QStringLiteral(":/res/title.png")).size(), QSize(640, 155));
}

TEST_F(MainFormTest, BannerShowsTheTitleImageCentredAndUnscaled)
{
    QLabel *banner = form.label_13;
    // Reads the size of the stored pixmap and not of the label, so the image must have been kept
    // at its full size when it was set.
    EXPECT_EQ(banner->pixmap(Qt::ReturnByValue).size(), QSize(640, 155));
    EXPECT_FALSE(banner->hasScaledContents());
    EXPECT_EQ(banner->alignment(), Qt::AlignCenter);
    EXPECT_EQ(banner->frameShape(), QFrame::Box);
    // The label may be at most 150 high while the image has 155 rows. Unscaled and centred, it
    // loses at least 5 rows, split between top and bottom, and the box frame takes a little more.
    // Scaling the contents would squeeze the image instead.
    EXPECT_EQ(banner->maximumSize(), QSize(QWIDGETSIZE_MAX, 150));
    EXPECT_TRUE(banner->text().isEmpty());
    // Index 0 puts the banner above the two groups of inputs.
    EXPECT_EQ(form.verticalLayout_2->indexOf(banner), 0);
}

TEST_F(MainFormTest, AboutTabShowsTheIconTwiceAtMost64Pixels)
{
    // Both labels hold the 128-pixel image and are capped at 64. Scaled contents are what shrink
    // it to fit; without them the label would show only part of it.
    for (QLabel *icon : {form.label_34, form.label_35}) {
        const std::string name = icon->objectName().toStdString();
        EXPECT_EQ(icon->pixmap(Qt::ReturnByValue).size(), QSize(128, 128)) << name;
        EXPECT_TRUE(icon->hasScaledContents()) << name;
        EXPECT_EQ(icon->maximumSize(), QSize(64, 64)) << name;
        EXPECT_TRUE(icon->text().isEmpty()) << name;
    }
    QHBoxLayout *heading = form.horizontalLayout_4;
    // The icons stand on either side of the heading. The heading alone is checked for a stretch,
    // which hands it the spare width and keeps the icons at the edges.
    EXPECT_EQ(heading->indexOf(form.label_34), 0);
    EXPECT_EQ(heading->indexOf(form.label_2), 1);
    EXPECT_EQ(heading->indexOf(form.label_35), 2);
    EXPECT_EQ(form.label_2->sizePolicy().horizontalStretch(), 1);
}

// The About tab's rich texts in full: a slip anywhere in them would pass a search for a phrase.
const char kAboutHeading[] =
    R"html(<html><head/><body><p align="center"><span style=" font-size:12pt; font-weight:600;">Среда полуэмпирического моделирования<br/>распространения COVID-19</span></p>)html"
    R"html(</body></html>)html";

// Adjacent literals are joined with nothing between them, so the text contains no line breaks. The
// custom delimiter lets quotes and brackets stand unescaped: a piece ends only at a closing
// bracket followed by html and a quote.
const char kAboutDisclaimer[] =
    R"html(<html><head/><body><p align="center"><span style=" font-size:12pt; font-weight:600; text-decoration: underline; color:#ff0000;">Внимание, внимание!</span></p>)html"
    R"html(<hr/>)html"
    R"html(<p align="center"><span style=" font-weight:600;">Mirelta написан, чтобы показать:</span></p>)html"
    R"html(<p align="justify"><span style=" font-weight:600;">1)</span> Почему <span style=" text-decoration: underline;">надо</span> противодействовать эпидемии COVID-19?<br/><span style=" font-weight:600;">2) </span><span style=" text-decoration: underline;">Как именно</span> меры противодействия влияют на характер пандемии?<br/><span style=" font-weight:600;">3)</span> Что станет, если этих мер <span style=" text-decoration: underline;">не предпринимать</span>?</p>)html"
    R"html(<p align="justify">Эта программа <span style=" font-weight:600; text-decoration: underline;">НЕ ДАСТ</span> Вам точной цифры прогноза эпидемии по Вашему городу! <br/>Она наполнена взятыми &quot;с потолка&quot; допущениями и цифрами, и работает ОЧЕНЬ приблизительно!</p>)html"
    R"html(<p>Соблюдайте правила гигиены и не поддавайтесь паническим настроениям. <br/>Как вы увидите, принимаемые меры <span style=" text-decoration: underline;">неплохо</span> защищают нас от беды. </p>)html"
    R"html(<p align="center">Вирус будет побеждён.<br/></p>)html"
    R"html(</body></html>)html";

// Compared in full with the box's tooltip, so any change of wording has to be made in the form and
// here together.
const char kExactModeToolTip[] =
    R"html(<html><head/><body><p>В этом режиме вероятность рассчитывается не с использованием генератора псевдослучайных числе, а с использованием более сложного и медленного (зато точного) вихря Мерсенна.</p>)html"
    R"html(</body></html>)html";

TEST_F(MainFormTest, AboutTabTextsAndTheExactModeBoxStartingOff)
{
    EXPECT_EQ(form.label_31->text(), QStringLiteral("Версия 1.0"));
    EXPECT_EQ(form.label_32->text(),
              QStringLiteral("Разработчик: команда Mirelta (maintainers@mirelta.org)"));
    // The phrase includes its <br/>, so this also fixes where the heading breaks. The comparison
    // with the full constant below covers the markup around it.
    EXPECT_TRUE(form.label_2->text().contains(
        QStringLiteral("Среда полуэмпирического моделирования<br/>распространения COVID-19")));
    // A label left to detect its format uses this test to decide whether to render markup or to
    // show the tags as they are.
    EXPECT_TRUE(Qt::mightBeRichText(form.label_2->text()));
    EXPECT_EQ(form.label_2->text().toStdString(), kAboutHeading);
    EXPECT_TRUE(form.label_disclaimer->text().startsWith(QStringLiteral("<html>")));
    EXPECT_TRUE(form.label_disclaimer->text().contains(QStringLiteral("Вирус будет побеждён.")));
    EXPECT_EQ(form.label_disclaimer->text().toStdString(), kAboutDisclaimer);
    // The disclaimer's paragraphs are far wider than the window, so without wrapping the label
    // would ask for more width than the fixed size can give.
    EXPECT_TRUE(form.label_disclaimer->wordWrap());
    EXPECT_EQ(form.frame_2->frameShape(), QFrame::StyledPanel);
    EXPECT_EQ(form.frame_2->frameShadow(), QFrame::Sunken);

    QCheckBox *exact = form.checkBox_moreMath;
    EXPECT_EQ(exact->text(), QStringLiteral("Точный режим (работает медленно!)"));
    // The exact mode is the slow one, so a user has to choose it.
    EXPECT_FALSE(exact->isChecked());
    EXPECT_TRUE(exact->toolTip().contains(QStringLiteral("вихря Мерсенна")));
    EXPECT_EQ(exact->toolTip().toStdString(), kExactModeToolTip);
    // The index counts the items of the page's layout, and nested layouts and spacers count too,
    // so adding anything above the box shifts it.
    EXPECT_EQ(form.verticalLayout_4->indexOf(exact), 4);
}

// The rows themselves and the scroll bars are checked with the measures tab.
TEST_F(MainFormTest, MeasuresTabFramesTheRowListAndTheFourPresetButtons)
{
    // The scroll area is the first item in its group, and the layout that receives the rows is the
    // first item inside the scrolled contents.
    EXPECT_EQ(form.gridLayout_4->indexOf(form.scrollArea), 0);
    EXPECT_EQ(form.verticalLayout_measures->spacing(), 3);
    EXPECT_EQ(form.verticalLayout_5->indexOf(form.verticalLayout_measures), 0);
    EXPECT_EQ(form.groupBox_3->title(), QStringLiteral("Меры противодействия"));
    EXPECT_EQ(form.groupBox_2->title(), QStringLiteral("Готовые варианты"));

    // Only the top and bottom margins are set to a fixed value, which keeps the strip of buttons
    // low.
    const QMargins margins = form.horizontalLayout_3->contentsMargins();
    EXPECT_EQ(margins.top(), 2);
    EXPECT_EQ(margins.bottom(), 2);
    // Left and right follow the style, which never uses 2 there.
    EXPECT_EQ(margins.left(), margins.right());
    // Catches a call that sets all four margins to 2, which the equality check above would let
    // through.
    EXPECT_GT(margins.left(), 2);

    // The two arrays run in parallel: button i must carry text i and stand at position i in the
    // row. The keyboard tests expect the same order when Tab walks through the presets.
    QPushButton *const buttons[] = {form.pushButton_noMeasures, form.pushButton_lateMeasures,
                                    form.pushButton_middleMeasures, form.pushButton_hardMeasures};
    const char *texts[] = {"Меры отсутствуют", "Поздние меры", "Оптимальные меры", "Жёсткие меры"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(form.horizontalLayout_3->indexOf(buttons[i]), i);
        EXPECT_EQ(buttons[i]->text(), QString::fromUtf8(texts[i]));
    }
}

TEST_F(MainFormTest, BottomBarHoldsDaysRunsAndTheSimulateButton)
{
    // The bar is a child of the central widget and not of a tab page, which is what keeps it on
    // screen when pages change.
    EXPECT_EQ(form.frame->parentWidget(), form.centralwidget);
    EXPECT_EQ(form.verticalLayout->indexOf(form.tabWidget), 0);
    EXPECT_EQ(form.verticalLayout->indexOf(form.frame), 1);
    EXPECT_EQ(form.frame->maximumHeight(), 45);
    EXPECT_EQ(form.horizontalLayout->contentsMargins(), QMargins(1, 1, 1, 1));

    QSpinBox *days = form.daysSpinBox;
    EXPECT_EQ(days->minimum(), 1);
    EXPECT_EQ(days->maximum(), 500);
    // A press of the up arrow takes the default of 100 to 120. Going down, the box stops at its
    // minimum, so from 20 a step of 20 gives 1 and not 0.
    EXPECT_EQ(days->singleStep(), 20);
    EXPECT_EQ(days->value(), 100);
    EXPECT_TRUE(days->toolTip().isEmpty());

    EXPECT_EQ(form.label_15->text(), QStringLiteral("Моделировать на:"));
    EXPECT_EQ(form.label_18->text(), QStringLiteral("дней"));
    EXPECT_EQ(form.pushButton->text(), QStringLiteral("Моделировать"));
    EXPECT_EQ(form.line->frameShape(), QFrame::VLine);
    EXPECT_EQ(form.pushButton->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
    EXPECT_EQ(form.pushButton->sizePolicy().horizontalStretch(), 5);
    EXPECT_EQ(form.label_15->sizePolicy().horizontalStretch(), 2);

    // The number of runs stands between the days and the button, its label its buddy.
    QSpinBox *runs = form.spinBox_runs;
    EXPECT_EQ(runs->minimum(), 1);
    // The minimum and the default are both 1, so a freshly opened form asks for a single run.
    EXPECT_EQ(runs->maximum(), 1000);
    EXPECT_EQ(runs->value(), 1);
    EXPECT_EQ(form.label_36->text(), QStringLiteral("Запусков:"));
    // Qt's accessibility can take a widget's name from its buddy label, and the keyboard tests
    // expect "Запусков:" to be spoken for this box. Dropping the buddy also removes the label's
    // link to its field.
    EXPECT_EQ(form.label_36->buddy(), runs);

    // The seven widgets must fill positions 0 to 6 without a gap, so a spacer or a new widget
    // between them fails the test even if their relative order holds.
    QWidget *const order[] = {form.label_15, form.daysSpinBox,  form.label_18, form.label_36,
                              form.spinBox_runs, form.line, form.pushButton};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(form.horizontalLayout->indexOf(order[i]), i);
}

TEST_F(MainFormTest, BottomBarStaysVisibleOnEveryTab)
{
    // isVisible is true only when the widget and all its ancestors are shown, so the window has to
    // be shown first.
    window->show();
    for (int page = 0; page < 3; ++page) {
        // A control that had been moved into one page would be hidden as soon as another became
        // current, and the page number in the message tells which one.
        form.tabWidget->setCurrentIndex(page);
        EXPECT_TRUE(form.daysSpinBox->isVisible()) << "page " << page;
        EXPECT_TRUE(form.spinBox_runs->isVisible()) << "page " << page;
        EXPECT_TRUE(form.pushButton->isVisible()) << "page " << page;
    }
}

// ---------------------------------------------------------------------------
// Field names and creation order.

struct NamedField
{
    // Pairs a field with its name in the source. The object is held as a QObject because the list
    // contains layouts as well as widgets.
    const char *name;
    QObject *object;
};

// Takes the name and the pointer from the same token, so they cannot drift apart: FIELD(line)
// becomes NamedField{"line", form.line}. It expects a variable called `form` in scope and is
// undefined again after its one use.
#define FIELD(f) NamedField{#f, form.f}

// The order of the entries matters to the creation order test, though not to the name test. A new
// field goes in at the place where the form creates it, and the count of 85 below has to be raised
// with it.
std::vector<NamedField> allFields(const MainWindowForm &form)
{
    // Declared order of the form, which is its creation order.
    return {
        FIELD(centralwidget), FIELD(verticalLayout), FIELD(tabWidget), FIELD(tab),
        FIELD(verticalLayout_2), FIELD(label_13), FIELD(horizontalLayout_2), FIELD(groupBox),
        FIELD(gridLayout), FIELD(spinBox_hospitalCapacity), FIELD(label_5),
        FIELD(spinBox_peopleCount), FIELD(label_11), FIELD(label_7), FIELD(spinBox_panicLimit),
        FIELD(label_10), FIELD(label), FIELD(spinBox_square), FIELD(label_9), FIELD(label_6),
        FIELD(label_4), FIELD(label_3), FIELD(spinBox_panicGrow), FIELD(label_8), FIELD(label_29),
        FIELD(spinBox_illIncoming), FIELD(label_30), FIELD(groupBox_4), FIELD(gridLayout_2),
        FIELD(spinBox_contAct), FIELD(label_16), FIELD(spinBox_lethalityCured),
        FIELD(spinBox_cureHospProbability), FIELD(spinBox_contPass), FIELD(label_20),
        FIELD(label_21), FIELD(label_27), FIELD(label_24), FIELD(label_26),
        FIELD(spinBox_cureNonHospProbability), FIELD(label_25), FIELD(label_22), FIELD(label_17),
        FIELD(label_19), FIELD(label_28), FIELD(label_23), FIELD(label_14), FIELD(label_12),
        FIELD(spinBox_detection), FIELD(spinBox_lethalityUncured), FIELD(tab_2),
        FIELD(verticalLayout_3), FIELD(groupBox_3), FIELD(gridLayout_4), FIELD(scrollArea),
        FIELD(scrollAreaWidgetContents), FIELD(verticalLayout_5), FIELD(verticalLayout_measures),
        FIELD(groupBox_2), FIELD(horizontalLayout_3), FIELD(pushButton_noMeasures),
        FIELD(pushButton_lateMeasures), FIELD(pushButton_middleMeasures),
        FIELD(pushButton_hardMeasures), FIELD(tab_3), FIELD(verticalLayout_4),
        FIELD(horizontalLayout_4), FIELD(label_34), FIELD(label_2), FIELD(label_35),
        FIELD(frame_2), FIELD(verticalLayout_6), FIELD(label_disclaimer), FIELD(label_31),
        FIELD(label_32), FIELD(checkBox_moreMath), FIELD(frame), FIELD(horizontalLayout),
        FIELD(label_15), FIELD(daysSpinBox), FIELD(label_18), FIELD(label_36),
        FIELD(spinBox_runs), FIELD(line), FIELD(pushButton),
    };
}

#undef FIELD

TEST_F(MainFormTest, EveryFieldCarriesItsOwnObjectName)
{
    const std::vector<NamedField> fields = allFields(form);
    // Guards the list against an entry being dropped or added unnoticed. It counts the entries
    // here, so it cannot tell that the form has a field which was never listed.
    ASSERT_EQ(fields.size(), 85u);
    for (const NamedField &f : fields) {
        // Fatal on null, since the next line calls through the pointer; the message names the
        // field that was not set.
        ASSERT_NE(f.object, nullptr) << f.name;
        EXPECT_EQ(f.object->objectName(), QString::fromLatin1(f.name));
    }
}

// Tab follows the reading order (set explicitly, tested with the keyboard); the widgets are
// still created in the field order, which each parent's list of children keeps. The tab
// widget's stack raises its current page, which reorders its children: the pages' order is
// the tabs' order, tested above.
TEST_F(MainFormTest, WidgetsAreCreatedInTheFieldOrder)
{
    // The expected order is kept per parent, because Qt keeps a separate list of children for each
    // object and there is no single order to compare with.
    std::map<QObject *, std::vector<const char *>> expected;
    // Leads from a child back to its field name and also marks which children belong to the form's
    // own fields.
    std::map<QObject *, const char *> nameOf;
    for (const NamedField &f : allFields(form)) {
        // Layouts are not widgets and drop out at the cast. The three tab pages drop out by their
        // parent, the tab widget's stack.
        if (qobject_cast<QWidget *>(f.object)
            && !qobject_cast<QStackedWidget *>(f.object->parent())) {
            expected[f.object->parent()].push_back(f.name);
            nameOf[f.object] = f.name;
        }
    }
    int compared = 0;
    for (const auto &entry : expected) {
        std::vector<const char *> seen;
        // Children without an entry are skipped: layouts, and the helpers that Qt creates itself,
        // such as scroll bars. The remaining ones are taken in the order in which the parent holds
        // them.
        for (QObject *child : entry.first->children())
            if (nameOf.count(child))
                seen.push_back(nameOf[child]);
        // Fatal, because the loop below uses one index for both lists.
        ASSERT_EQ(seen.size(), entry.second.size()) << entry.first->objectName().toStdString();
        // `compared` runs on across all parents, while `i` starts again for each one.
        for (std::size_t i = 0; i < seen.size(); ++i, ++compared)
            EXPECT_STREQ(seen[i], entry.second[i])
                << "child " << i << " of " << entry.first->objectName().toStdString();
    }
    // Keeps the test from passing on next to nothing if the filter above grew too strict. Of the
    // 85 fields, 14 are layouts and 3 are pages, which leaves 68 widgets to compare, a little
    // above the limit.
    EXPECT_GE(compared, 60) << "too few widgets compared";
}

} // namespace
