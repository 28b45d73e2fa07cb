/*
 * Builds the main window's widgets in code: three tabs above a bottom bar with the run's length,
 * the number of runs and the run button. The numeric inputs of the first tab come from two tables
 * that drive creation, captions and Tab order alike, so a row's range, texts and fields are stated
 * in one place. setupForm creates the widgets, then has retranslateForm write their texts and
 * setReadingOrder chain the focus, and connects the window's slots by object name at the end. The
 * later steps go through the stored member pointers, so each widget must exist by then. Qt's
 * parent chain owns the widgets; the form keeps plain pointers to them.
 */
#include "main_window_form.h"

#include "label_accessibility.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeySequence>
#include <QLabel>
#include <QMainWindow>
#include <QMetaObject>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QSizePolicy>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextDocumentFragment>
#include <QVBoxLayout>
#include <QWidget>

#include <cstddef>
#include <type_traits>

namespace {

// Qt's own "no maximum" size. It lets a QSize limit one dimension and leave the other free:
// QSize(45, kUnlimited) caps the width alone.
constexpr int kUnlimited = QWIDGETSIZE_MAX;

// The context has to stay "MainWindow", the one QT_TRANSLATE_NOOP marks the table strings with:
// under another context the lookup finds no translation and returns the source string.
QString text(const char *source)
{
    return QCoreApplication::translate("MainWindow", source);
}

// What a screen reader should say for a rich-text tooltip: its words, without the markup,
// on one line.
QString plainText(const QString &richText)
{
    // A <br/> in the markup comes out as a line break here. Each break is turned into a space
    // rather than dropped, so the words on both sides stay apart, and simplified() folds doubled
    // spaces: "того, <br/>что" ends as "того, что". A tooltip without markup, like the one of
    // spinBox_illIncoming, keeps its words.
    QString plain = QTextDocumentFragment::fromHtml(richText).toPlainText();
    plain.replace(QChar::LineSeparator, QLatin1Char(' '));
    plain.replace(QChar::ParagraphSeparator, QLatin1Char(' '));
    plain.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return plain.simplified();
}

// What a screen reader says for the form's short forms: the words, not letters read out.
struct SpokenForm
{
    // Compared with the label's text as a whole, after translation.
    const char *shown;
    const char *spoken;
};
// The match is exact, spaces and periods included, which is why "чел./ день" needs an entry beside
// "чел.". Changing a caption in the input tables means changing its entry here, or the short form
// is read out again.
const SpokenForm kSpokenForms[] = {
    {"чел.", "человек"},
    {"у.е.", "условные единицы"},
    {"чел./ день", "человек в день"},
    {"Вместим. больниц", "Вместимость больниц"},
};

// Text with no entry, such as "%", comes back unchanged; retranslateInputs relies on that to tell
// whether a name needs a separate spoken form.
QString spoken(const QString &shown)
{
    for (const SpokenForm &form : kSpokenForms)
        if (shown == QString::fromUtf8(form.shown))
            return QString::fromUtf8(form.spoken);
    // A linear search is enough for so few entries.
    return shown;
}

// A spin box's description: the unit it counts in, in words, then its tooltip's words.
QString inputDescription(const QString &unit, const QString &toolTip)
{
    // For "чел./ день" this gives "Единицы: человек в день", and the period added below separates
    // it from the tooltip's words. With "%" and no tooltip the whole description is "Единицы: %.".
    QString units = text(QT_TRANSLATE_NOOP("MainWindow", "Единицы: %1")).arg(spoken(unit));
    // A translation may already end in a period; it does not get a second one.
    if (!units.endsWith(QLatin1Char('.')))
        units += QLatin1Char('.');
    return toolTip.isEmpty() ? units : units + QLatin1Char(' ') + plainText(toolTip);
}

// Replaces the widget's whole size policy, not just the stretch, so both directions have to be
// given even when one of them keeps its default.
void setPolicy(QWidget *widget, QSizePolicy::Policy horizontal, QSizePolicy::Policy vertical,
               int horizontalStretch)
{
    QSizePolicy policy(horizontal, vertical);
    policy.setHorizontalStretch(horizontalStretch);
    policy.setVerticalStretch(0);
    // A newly made policy has this flag off. It is carried over from the widget's current policy,
    // since a layout asks for a height matching the width, as wrapped text needs, only where the
    // flag is set.
    policy.setHeightForWidth(widget->sizePolicy().hasHeightForWidth());
    widget->setSizePolicy(policy);
}

// One of the embedded images (":/res/<name>.png"). On a scaled screen its 2x file is
// taken instead, marked as such, so it keeps its size in device-independent pixels and
// is drawn sharp rather than enlarged. Asked before the window is shown, `window`
// answers with the application's highest screen ratio.
QPixmap formImage(const QWidget *window, const char *name)
{
    const QString base = QStringLiteral(":/res/") + QLatin1String(name);
    // Any ratio above 1 takes the 2x file, so at 1.25 it is scaled down rather than the 1x file
    // up.
    if (window->devicePixelRatioF() > 1) {
        QPixmap sharp(base + QStringLiteral("@2x.png"));
        // An image without a readable 2x file gives a null pixmap and falls through to the plain
        // one.
        if (!sharp.isNull()) {
            // With ratio 2 a file 128 pixels wide takes 64 device-independent pixels in the
            // layout.
            sharp.setDevicePixelRatio(2);
            return sharp;
        }
    }
    return QPixmap(base + QStringLiteral(".png"));
}

// A form field together with its object name, so the input tables below can
// create the widget, name it and store it in one place.
template <class T>
struct Field
{
    // A pointer to a data member, not to a widget: the tables can be constants built before any
    // form exists, and the same entry later finds the widget in whichever form it is applied to.
    T *MainWindowForm::*member;
    const char *objectName;
};

// The member's name is written once and gives the widget type, the member pointer and the object
// name. FORM_FIELD(spinBox_square) becomes Field<QSpinBox>{&MainWindowForm::spinBox_square,
// "spinBox_square"}, so renaming the member renames the object too.
#define FORM_FIELD(name) Field<std::remove_pointer_t<decltype(MainWindowForm::name)>>{&MainWindowForm::name, #name}

// The parent owns the new widget; the form's member only points to it. `form.*field.member` reads
// as `form.*(field.member)`, because the dot binds tighter than `.*`.
template <class T>
T *create(MainWindowForm &form, const Field<T> &field, QWidget *parent)
{
    T *widget = new T(parent);
    widget->setObjectName(QString::fromLatin1(field.objectName));
    form.*field.member = widget;
    return widget;
}

// One numeric input of the parameters tab: name label, spin box and unit label
// in the columns 0, 1 and 2 of its group's grid.
struct InputRow
{
    // The tables fill these members by position, so their order here is part of the tables'
    // format. In the hospital row, 0, 1000000, 200, 2000 are minimum, maximum, step and starting
    // value; inserting a member in between would shift the numbers after it.
    Field<QLabel> name;
    Field<QSpinBox> spinBox;
    Field<QLabel> unit;
    int minimum;
    int maximum;
    int step;
    int value;
    int nameStretch; // 0: the name label keeps its default size policy
    bool nameWrap;
    Qt::Alignment unitAlignment;
    bool unitWrap;
    // The texts are kept untranslated: QT_TRANSLATE_NOOP only marks them for the translation
    // tools, and retranslateInputs looks them up when it writes the labels.
    const char *nameText;
    const char *unitText;
    const char *toolTip; // nullptr: the row has none
};

// The numbers are the grid's column indexes, handed to addWidget as they are.
enum Column { NameColumn = 0, SpinBoxColumn = 1, UnitColumn = 2 };

// The grids are not filled row by row; this is the order in which their
// widgets are created, and so the order in which Tab walks through them.
struct Cell
{
    // Indexes the row table and is the grid row as well, so it must be below the number of rows.
    int row;
    Column column;
};

constexpr Qt::Alignment kUnitLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment kUnitRight = Qt::AlignRight | Qt::AlignVCenter;

// The position in this table is the row in the grid and, through setReadingOrder, the place in the
// Tab order. A new row also needs its three cells in kCityCreationOrder, or the build stops at the
// assertion in buildInputGrid.
const InputRow kCityRows[] = {
    {FORM_FIELD(label), FORM_FIELD(spinBox_peopleCount), FORM_FIELD(label_3),
     0, 25000000, 1, 100000, 1, false, kUnitRight, false,
     QT_TRANSLATE_NOOP("MainWindow", "Население:"), QT_TRANSLATE_NOOP("MainWindow", "чел."),
     nullptr},
    {FORM_FIELD(label_5), FORM_FIELD(spinBox_square), FORM_FIELD(label_4),
     1, 30000000, 1, 80000, 1, false, kUnitRight, false,
     QT_TRANSLATE_NOOP("MainWindow", "Площадь:"), QT_TRANSLATE_NOOP("MainWindow", "у.е."),
     nullptr},
    {FORM_FIELD(label_6), FORM_FIELD(spinBox_hospitalCapacity), FORM_FIELD(label_7),
     0, 1000000, 200, 2000, 1, true, kUnitRight, false,
     QT_TRANSLATE_NOOP("MainWindow", "Вместим. больниц"), QT_TRANSLATE_NOOP("MainWindow", "чел."),
     nullptr},
    {FORM_FIELD(label_8), FORM_FIELD(spinBox_panicLimit), FORM_FIELD(label_9),
     0, 100, 1, 30, 1, true, kUnitLeft, false,
     QT_TRANSLATE_NOOP("MainWindow", "Предел паники"), QT_TRANSLATE_NOOP("MainWindow", "%"),
     nullptr},
    {FORM_FIELD(label_10), FORM_FIELD(spinBox_panicGrow), FORM_FIELD(label_11),
     0, 100, 1, 3, 1, true, kUnitLeft, true,
     QT_TRANSLATE_NOOP("MainWindow", "Скорость прироста паники"),
     QT_TRANSLATE_NOOP("MainWindow", "% в день"),
     nullptr},
    {FORM_FIELD(label_29), FORM_FIELD(spinBox_illIncoming), FORM_FIELD(label_30),
     0, 100, 1, 5, 1, true, kUnitLeft, true,
     QT_TRANSLATE_NOOP("MainWindow", "Приток больных"),
     QT_TRANSLATE_NOOP("MainWindow", "чел./ день"),
     QT_TRANSLATE_NOOP("MainWindow",
                       "Сколько заражённых вирусом граждан ежедневно приезжают в город")},
};

// Six rows, 18 cells, each row and column pair once. The spin boxes are created in the row order
// 2, 0, 3, 1, 4, 5, but setReadingOrder later chains them from 0 to 5, so the final Tab order
// follows the table, not this list.
const Cell kCityCreationOrder[] = {
    {2, SpinBoxColumn}, {1, NameColumn},    {0, SpinBoxColumn}, {4, UnitColumn},
    {2, UnitColumn},    {3, SpinBoxColumn}, {4, NameColumn},    {0, NameColumn},
    {1, SpinBoxColumn}, {3, UnitColumn},    {2, NameColumn},    {1, UnitColumn},
    {0, UnitColumn},    {4, SpinBoxColumn}, {3, NameColumn},    {5, NameColumn},
    {5, SpinBoxColumn}, {5, UnitColumn},
};

// Whole percents from 0 to 100 in every row. The <br/> marks break the tooltip's lines by hand for
// the screen; plainText takes them out of what a screen reader gets. The third row has nameStretch
// 0, so its label keeps the default policy.
const InputRow kVirusRows[] = {
    {FORM_FIELD(label_12), FORM_FIELD(spinBox_contPass), FORM_FIELD(label_22),
     0, 100, 1, 5, 2, true, kUnitLeft, false,
     QT_TRANSLATE_NOOP("MainWindow", "Заразность во время инкубационного периода:"),
     QT_TRANSLATE_NOOP("MainWindow", "%"),
     QT_TRANSLATE_NOOP("MainWindow",
                       "<html><head/><body><p>Под заразностью здесь понимается вероятность того, "
                       "<br/>что (за период в 6 часов) заражённый вследствие<br/>социальных "
                       "контактов передаст инфекцию<br/>хотя бы одному здоровому "
                       "человеку</p></body></html>")},
    {FORM_FIELD(label_16), FORM_FIELD(spinBox_contAct), FORM_FIELD(label_23),
     0, 100, 1, 50, 2, true, kUnitLeft, false,
     QT_TRANSLATE_NOOP("MainWindow", "Заразность во время активного периода:"),
     QT_TRANSLATE_NOOP("MainWindow", "%"),
     QT_TRANSLATE_NOOP("MainWindow",
                       "<html><head/><body><p>Под заразностью здесь понимается вероятность "
                       "того,<br/>что (за период в 6 часов) заражённый вследствие<br/>социальных "
                       "контактов передаст инфекцию<br/>хотя бы одному здоровому "
                       "человеку</p></body></html>")},
    {FORM_FIELD(label_14), FORM_FIELD(spinBox_lethalityCured), FORM_FIELD(label_24),
     0, 100, 1, 1, 0, true, kUnitLeft, false,
     QT_TRANSLATE_NOOP("MainWindow", "Вероятность смерти при больничном лечении"),
     QT_TRANSLATE_NOOP("MainWindow", "%"),
     QT_TRANSLATE_NOOP("MainWindow",
                       "<html><head/><body><p>Вероятность того, что за период в 12 "
                       "часов<br/>находящийся в больнице пациент погибнет</p></body></html>")},
    {FORM_FIELD(label_17), FORM_FIELD(spinBox_lethalityUncured), FORM_FIELD(label_19),
     0, 100, 1, 20, 1, true, kUnitLeft, false,
     QT_TRANSLATE_NOOP("MainWindow", "Вероятность смерти БЕЗ больничного лечения"),
     QT_TRANSLATE_NOOP("MainWindow", "%"),
     QT_TRANSLATE_NOOP("MainWindow",
                       "<html><head/><body><p>Вероятность того, что за период в 12 часов "
                       "<br/>находящийся в терминальной стадии вне больницы <br/>пациент "
                       "погибнет</p></body></html>")},
    {FORM_FIELD(label_25), FORM_FIELD(spinBox_cureHospProbability), FORM_FIELD(label_26),
     0, 100, 1, 10, 1, true, kUnitLeft, false,
     QT_TRANSLATE_NOOP("MainWindow", "Процент выздоровления в больнице"),
     QT_TRANSLATE_NOOP("MainWindow", "%"),
     QT_TRANSLATE_NOOP("MainWindow",
                       "<html><head/><body><p>Вероятность того, что за период в 12 часов "
                       "больной, <br/>находящийся в больнице, будет излечен</p></body></html>")},
    {FORM_FIELD(label_27), FORM_FIELD(spinBox_cureNonHospProbability), FORM_FIELD(label_28),
     0, 100, 1, 3, 1, true, kUnitLeft, false,
     QT_TRANSLATE_NOOP("MainWindow", "Процент выздоровления вне больницы"),
     QT_TRANSLATE_NOOP("MainWindow", "%"),
     QT_TRANSLATE_NOOP("MainWindow",
                       "<html><head/><body><p>Вероятность того, что за период в 12 часов "
                       "больной, <br/>находящийся вне больничного наблюдения, "
                       "<br/>самостоятельно переборет вирус</p></body></html>")},
    {FORM_FIELD(label_20), FORM_FIELD(spinBox_detection), FORM_FIELD(label_21),
     0, 100, 1, 15, 1, true, kUnitLeft, false,
     QT_TRANSLATE_NOOP("MainWindow", "Качество обнаружения заражённых"),
     QT_TRANSLATE_NOOP("MainWindow", "%"),
     QT_TRANSLATE_NOOP("MainWindow",
                       "<html><head/><body><p>Процент обнаруживаемых за 12-часовой период "
                       "заражённых.<br/>Пока не применяются тесты на вирус, <br/>обнаруживаются "
                       "заражённые только в активном периоде</p></body></html>")},
};

// Seven rows, 21 cells. As in the city's list, creation order and final Tab order differ: the spin
// boxes are made in the row order 1, 2, 4, 0, 5, 6, 3.
const Cell kVirusCreationOrder[] = {
    {1, SpinBoxColumn}, {1, NameColumn},    {2, SpinBoxColumn}, {4, SpinBoxColumn},
    {0, SpinBoxColumn}, {6, NameColumn},    {6, UnitColumn},    {5, NameColumn},
    {2, UnitColumn},    {4, UnitColumn},    {5, SpinBoxColumn}, {4, NameColumn},
    {0, UnitColumn},    {3, NameColumn},    {3, UnitColumn},    {5, UnitColumn},
    {1, UnitColumn},    {2, NameColumn},    {0, NameColumn},    {6, SpinBoxColumn},
    {3, SpinBoxColumn},
};

// Creates the widgets of one group's grid in the given order and puts each in its cell.
// spinBoxMaximumWidth 0 leaves the spin boxes' width unlimited.
template <std::size_t RowCount, std::size_t CellCount>
void buildInputGrid(MainWindowForm &form, QGroupBox *groupBox, QGridLayout *grid,
                    const InputRow (&rows)[RowCount], const Cell (&order)[CellCount],
                    int spinBoxMaximumWidth)
{
    // Holds for 18 cells and 6 rows, and for 21 and 7. It compares counts alone: each pair of row
    // and column must still be listed exactly once, because the buddy loop at the end goes through
    // the name and spin box fields of all rows.
    static_assert(CellCount == 3 * RowCount, "every input has a name, a spin box and a unit");
    for (const Cell &cell : order) {
        const InputRow &row = rows[cell.row];
        QWidget *widget = nullptr;
        // The three cases cover the whole enum, so `widget` is set by the time it is added to the
        // grid.
        switch (cell.column) {
        case NameColumn: {
            QLabel *label = create(form, row.name, groupBox);
            if (row.nameStretch > 0)
                setPolicy(label, QSizePolicy::Preferred, QSizePolicy::Preferred, row.nameStretch);
            label->setWordWrap(row.nameWrap);
            widget = label;
            break;
        }
        case SpinBoxColumn: {
            QSpinBox *spinBox = create(form, row.spinBox, groupBox);
            // No column stretch is set on the grid, so it derives one from the widgets' policies:
            // against a name column of stretch 1, the spin boxes are offered twice the share of
            // the width. In the virus group their maximum width of 60 caps that.
            setPolicy(spinBox, QSizePolicy::Minimum, QSizePolicy::Fixed, 2);
            if (spinBoxMaximumWidth > 0)
                spinBox->setMaximumSize(QSize(spinBoxMaximumWidth, kUnlimited));
            // The range comes before the value, because setValue clamps to the range in force. A
            // new spin box goes from 0 to 99, so the population's 100000 set first would be cut to
            // 99.
            spinBox->setMinimum(row.minimum);
            spinBox->setMaximum(row.maximum);
            spinBox->setSingleStep(row.step);
            spinBox->setValue(row.value);
            widget = spinBox;
            break;
        }
        case UnitColumn: {
            QLabel *label = create(form, row.unit, groupBox);
            // Keeps the unit column narrow, which is why the two longer units, "% в день" and
            // "чел./ день", have wrapping switched on in the table.
            label->setMaximumSize(QSize(45, kUnlimited));
            label->setAlignment(row.unitAlignment);
            label->setWordWrap(row.unitWrap);
            widget = label;
            break;
        }
        }
        // The cell's own indexes decide the place, so the order of creation does not show in the
        // layout.
        grid->addWidget(widget, cell.row, cell.column, 1, 1);
    }
    // The name label is the spin box's buddy, so assistive technology names the input by
    // it. No label has a mnemonic: nothing changes on screen or for the keyboard.
    for (const InputRow &row : rows)
        (form.*row.name.member)->setBuddy(form.*row.spinBox.member);
}

// Needs the group's grid to be built already: the labels and spin boxes are reached through the
// form's members.
template <std::size_t RowCount>
void retranslateInputs(MainWindowForm &form, const InputRow (&rows)[RowCount])
{
    for (const InputRow &row : rows) {
        QLabel *name = form.*row.name.member;
        QSpinBox *spinBox = form.*row.spinBox.member;
        // The tooltip sits on both halves of the row, so hovering either shows it.
        const QString toolTip = row.toolTip ? text(row.toolTip) : QString();
        // A row without a tooltip passes a null string on, and its spin box is then described by
        // the unit alone.
        if (row.toolTip) {
            name->setToolTip(toolTip);
            spinBox->setToolTip(toolTip);
            // Assistive technology reads a tooltip as the description, markup and all.
            name->setAccessibleDescription(plainText(toolTip));
        }
        // Written first, since the spoken form below is looked up from the label's text.
        name->setText(text(row.nameText));
        // A short name is said in full, by the label and the box it names.
        if (const QString said = spoken(name->text()); said != name->text()) {
            // "Вместим. больниц" is the one name in the tables with a spoken form, "Вместимость
            // больниц". The box needs it set explicitly, as the name it would take from its buddy
            // label is the short one.
            name->setAccessibleName(said);
            spinBox->setAccessibleName(said);
        }
        (form.*row.unit.member)->setText(text(row.unitText));
        // Set for rows with and without a tooltip. For spinBox_illIncoming it reads "Единицы:
        // человек в день. Сколько заражённых вирусом граждан ежедневно приезжают в город".
        spinBox->setAccessibleDescription(inputDescription(text(row.unitText), toolTip));
    }
}

} // namespace

// The parameter MainWindow is the window object, a plain QMainWindow here, not the class of that
// name. The class's constructor calls this before createMeasureRows, which needs the measures
// layout, the scroll area and the preset buttons made here.
void MainWindowForm::setupForm(QMainWindow *MainWindow)
{
    // A name the caller has already given is kept.
    if (MainWindow->objectName().isEmpty())
        MainWindow->setObjectName(QStringLiteral("MainWindow"));
    // Equal to the maximum set next, so the window opens at its largest and can only be made
    // smaller.
    MainWindow->resize(684, 504);
    // The parameters page is laid out for this size; larger would only add empty space.
    MainWindow->setMaximumSize(QSize(684, 504));
    QIcon icon;
    icon.addFile(QStringLiteral(":/res/icon.png"), QSize(), QIcon::Normal, QIcon::Off);
    MainWindow->setWindowIcon(icon);

    centralwidget = new QWidget(MainWindow);
    centralwidget->setObjectName(QStringLiteral("centralwidget"));
    verticalLayout = new QVBoxLayout(centralwidget);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    tabWidget = new QTabWidget(centralwidget);
    tabWidget->setObjectName(QStringLiteral("tabWidget"));

    // Page 0: the city and the virus.
    tab = new QWidget();
    // The page is created without a parent; addTab at the end of its block gives it to the tab
    // widget. The other two pages are made the same way.
    tab->setObjectName(QStringLiteral("tab"));
    verticalLayout_2 = new QVBoxLayout(tab);
    verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
    label_13 = new QLabel(tab);
    label_13->setObjectName(QStringLiteral("label_13"));
    label_13->setMaximumSize(QSize(kUnlimited, 150));
    label_13->setFrameShape(QFrame::Box);
    label_13->setPixmap(formImage(MainWindow, "title"));
    label_13->setAlignment(Qt::AlignCenter);
    verticalLayout_2->addWidget(label_13);

    // Has no parent until addLayout puts it into the page's layout. The group boxes inside are
    // therefore given the page as their parent directly.
    horizontalLayout_2 = new QHBoxLayout();
    horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
    groupBox = new QGroupBox(tab);
    groupBox->setObjectName(QStringLiteral("groupBox"));
    // Stretch 1 here against 2 for groupBox_4: the virus group, with its longer names, gets about
    // two thirds of the width where the size hints allow.
    setPolicy(groupBox, QSizePolicy::Preferred, QSizePolicy::Preferred, 1);
    gridLayout = new QGridLayout(groupBox);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    buildInputGrid(*this, groupBox, gridLayout, kCityRows, kCityCreationOrder, 0);
    horizontalLayout_2->addWidget(groupBox);

    groupBox_4 = new QGroupBox(tab);
    groupBox_4->setObjectName(QStringLiteral("groupBox_4"));
    setPolicy(groupBox_4, QSizePolicy::Preferred, QSizePolicy::Preferred, 2);
    gridLayout_2 = new QGridLayout(groupBox_4);
    gridLayout_2->setObjectName(QStringLiteral("gridLayout_2"));
    buildInputGrid(*this, groupBox_4, gridLayout_2, kVirusRows, kVirusCreationOrder, 60);
    horizontalLayout_2->addWidget(groupBox_4);
    verticalLayout_2->addLayout(horizontalLayout_2);
    // Added with an empty title; retranslateForm writes it.
    tabWidget->addTab(tab, QString());

    // Page 1: the countermeasure rows (the window adds them) and the ready-made sets.
    tab_2 = new QWidget();
    tab_2->setObjectName(QStringLiteral("tab_2"));
    verticalLayout_3 = new QVBoxLayout(tab_2);
    verticalLayout_3->setObjectName(QStringLiteral("verticalLayout_3"));
    groupBox_3 = new QGroupBox(tab_2);
    groupBox_3->setObjectName(QStringLiteral("groupBox_3"));
    setPolicy(groupBox_3, QSizePolicy::Preferred, QSizePolicy::Preferred, 0);
    gridLayout_4 = new QGridLayout(groupBox_3);
    gridLayout_4->setObjectName(QStringLiteral("gridLayout_4"));
    scrollArea = new QScrollArea(groupBox_3);
    scrollArea->setObjectName(QStringLiteral("scrollArea"));
    // The rows stretch to the viewport's width; only the list itself scrolls.
    scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The contents widget follows the viewport's width instead of keeping its own size. With the
    // horizontal bar off, whatever stuck out on the right could not be scrolled to.
    scrollArea->setWidgetResizable(true);
    // Tab goes from row to row and the list scrolls after it; the frame around the rows is
    // no stop of its own.
    scrollArea->setFocusPolicy(Qt::NoFocus);
    scrollAreaWidgetContents = new QWidget();
    scrollAreaWidgetContents->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    verticalLayout_5 = new QVBoxLayout(scrollAreaWidgetContents);
    verticalLayout_5->setObjectName(QStringLiteral("verticalLayout_5"));
    // Left empty here: MainWindow::createMeasureRows adds one row per measure to it.
    verticalLayout_measures = new QVBoxLayout();
    verticalLayout_measures->setSpacing(3);
    verticalLayout_measures->setObjectName(QStringLiteral("verticalLayout_measures"));
    verticalLayout_5->addLayout(verticalLayout_measures);
    // After the contents have their layout, as QScrollArea requires: with a layout added later the
    // contents would not show. The scroll area takes ownership of the widget.
    scrollArea->setWidget(scrollAreaWidgetContents);
    gridLayout_4->addWidget(scrollArea, 0, 0, 1, 1);
    verticalLayout_3->addWidget(groupBox_3);

    groupBox_2 = new QGroupBox(tab_2);
    groupBox_2->setObjectName(QStringLiteral("groupBox_2"));
    horizontalLayout_3 = new QHBoxLayout(groupBox_2);
    horizontalLayout_3->setObjectName(QStringLiteral("horizontalLayout_3"));
    // -1 keeps the style's side margins; the group is kept low.
    horizontalLayout_3->setContentsMargins(-1, 2, -1, 2);
    pushButton_noMeasures = new QPushButton(groupBox_2);
    // The object name is part of the wiring: connectSlotsByName pairs it with the slot
    // on_pushButton_noMeasures_pressed. Renaming the button, or one of the three after it, without
    // its slot leaves the press unconnected.
    pushButton_noMeasures->setObjectName(QStringLiteral("pushButton_noMeasures"));
    horizontalLayout_3->addWidget(pushButton_noMeasures);
    pushButton_lateMeasures = new QPushButton(groupBox_2);
    pushButton_lateMeasures->setObjectName(QStringLiteral("pushButton_lateMeasures"));
    horizontalLayout_3->addWidget(pushButton_lateMeasures);
    pushButton_middleMeasures = new QPushButton(groupBox_2);
    pushButton_middleMeasures->setObjectName(QStringLiteral("pushButton_middleMeasures"));
    horizontalLayout_3->addWidget(pushButton_middleMeasures);
    pushButton_hardMeasures = new QPushButton(groupBox_2);
    pushButton_hardMeasures->setObjectName(QStringLiteral("pushButton_hardMeasures"));
    horizontalLayout_3->addWidget(pushButton_hardMeasures);
    verticalLayout_3->addWidget(groupBox_2);
    tabWidget->addTab(tab_2, QString());

    // Page 2: about the program.
    tab_3 = new QWidget();
    tab_3->setObjectName(QStringLiteral("tab_3"));
    verticalLayout_4 = new QVBoxLayout(tab_3);
    verticalLayout_4->setObjectName(QStringLiteral("verticalLayout_4"));
    horizontalLayout_4 = new QHBoxLayout();
    horizontalLayout_4->setObjectName(QStringLiteral("horizontalLayout_4"));
    label_34 = new QLabel(tab_3);
    label_34->setObjectName(QStringLiteral("label_34"));
    label_34->setMaximumSize(QSize(64, 64));
    label_34->setPixmap(formImage(MainWindow, "icon"));
    // Fits the picture to the label, which is at most 64 by 64, whatever size the image file has.
    label_34->setScaledContents(true);
    horizontalLayout_4->addWidget(label_34);
    label_2 = new QLabel(tab_3);
    label_2->setObjectName(QStringLiteral("label_2"));
    setPolicy(label_2, QSizePolicy::Preferred, QSizePolicy::Preferred, 1);
    horizontalLayout_4->addWidget(label_2);
    label_35 = new QLabel(tab_3);
    label_35->setObjectName(QStringLiteral("label_35"));
    label_35->setMaximumSize(QSize(64, 64));
    label_35->setPixmap(formImage(MainWindow, "icon"));
    label_35->setScaledContents(true);
    horizontalLayout_4->addWidget(label_35);
    verticalLayout_4->addLayout(horizontalLayout_4);

    frame_2 = new QFrame(tab_3);
    frame_2->setObjectName(QStringLiteral("frame_2"));
    setPolicy(frame_2, QSizePolicy::Preferred, QSizePolicy::Preferred, 0);
    frame_2->setFrameShape(QFrame::StyledPanel);
    frame_2->setFrameShadow(QFrame::Sunken);
    verticalLayout_6 = new QVBoxLayout(frame_2);
    verticalLayout_6->setObjectName(QStringLiteral("verticalLayout_6"));
    label_disclaimer = new QLabel(frame_2);
    label_disclaimer->setObjectName(QStringLiteral("label_disclaimer"));
    label_disclaimer->setWordWrap(true);
    verticalLayout_6->addWidget(label_disclaimer);
    verticalLayout_4->addWidget(frame_2);

    label_31 = new QLabel(tab_3);
    label_31->setObjectName(QStringLiteral("label_31"));
    verticalLayout_4->addWidget(label_31);
    label_32 = new QLabel(tab_3);
    label_32->setObjectName(QStringLiteral("label_32"));
    verticalLayout_4->addWidget(label_32);
    // The tab's text is read as text, and Tab stops at it (before the reading order is set).
    for (QLabel *text : {label_2, label_disclaimer, label_31, label_32})
        makeReadable(text);
    checkBox_moreMath = new QCheckBox(tab_3);
    checkBox_moreMath->setObjectName(QStringLiteral("checkBox_moreMath"));
    verticalLayout_4->addWidget(checkBox_moreMath);
    tabWidget->addTab(tab_3, QString());

    verticalLayout->addWidget(tabWidget);

    // The bottom bar stays visible on every page.
    frame = new QFrame(centralwidget);
    frame->setObjectName(QStringLiteral("frame"));
    frame->setMaximumSize(QSize(kUnlimited, 45));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    horizontalLayout = new QHBoxLayout(frame);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setContentsMargins(1, 1, 1, 1);
    label_15 = new QLabel(frame);
    label_15->setObjectName(QStringLiteral("label_15"));
    setPolicy(label_15, QSizePolicy::Preferred, QSizePolicy::Preferred, 2);
    label_15->setWordWrap(true);
    horizontalLayout->addWidget(label_15);
    daysSpinBox = new QSpinBox(frame);
    daysSpinBox->setObjectName(QStringLiteral("daysSpinBox"));
    // At least one day and at most 500. The arrows move by 20 and stop at the ends: 100 goes to
    // 120, 490 to 500, and 10 down to 1.
    daysSpinBox->setMinimum(1);
    daysSpinBox->setMaximum(500);
    daysSpinBox->setSingleStep(20);
    daysSpinBox->setValue(100);
    horizontalLayout->addWidget(daysSpinBox);
    label_15->setBuddy(daysSpinBox);
    label_18 = new QLabel(frame);
    label_18->setObjectName(QStringLiteral("label_18"));
    setPolicy(label_18, QSizePolicy::Preferred, QSizePolicy::Preferred, 0);
    label_18->setWordWrap(true);
    horizontalLayout->addWidget(label_18);
    label_36 = new QLabel(frame);
    label_36->setObjectName(QStringLiteral("label_36"));
    setPolicy(label_36, QSizePolicy::Preferred, QSizePolicy::Preferred, 0);
    horizontalLayout->addWidget(label_36);
    spinBox_runs = new QSpinBox(frame);
    spinBox_runs->setObjectName(QStringLiteral("spinBox_runs"));
    // 1 is the ordinary single run; for any larger value MainWindow::on_pushButton_pressed starts
    // an ensemble instead.
    spinBox_runs->setMinimum(1);
    spinBox_runs->setMaximum(1000);
    spinBox_runs->setValue(1);
    horizontalLayout->addWidget(spinBox_runs);
    label_36->setBuddy(spinBox_runs);
    line = new QFrame(frame);
    line->setObjectName(QStringLiteral("line"));
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    horizontalLayout->addWidget(line);
    pushButton = new QPushButton(frame);
    // Connected by this name to on_pushButton_pressed, which starts the run.
    pushButton->setObjectName(QStringLiteral("pushButton"));
    setPolicy(pushButton, QSizePolicy::Preferred, QSizePolicy::Fixed, 5);
    horizontalLayout->addWidget(pushButton);
    verticalLayout->addWidget(frame);

    MainWindow->setCentralWidget(centralwidget);

    // Waits until the three pages have been added, since it finds their tabs with indexOf, which
    // gives -1 for a page not yet in the tab widget.
    retranslateForm(MainWindow);

    tabWidget->setCurrentIndex(0);

    // setTabOrder works only between widgets of the same window, and the pages belong to this one
    // only after addTab.
    setReadingOrder();

    // The window's on_<child>_<signal> slots; no other connections are made.
    QMetaObject::connectSlotsByName(MainWindow);
}

// Builds one chain from the tab bar to the run button: each call places its widget right after the
// previous one, so the order of the calls is the Tab order. A new input needs a call at its place
// here, or a row in the tables.
void MainWindowForm::setReadingOrder()
{
    QWidget *previous = tabWidget;
    // Captures `previous` by reference, so each call moves the chain's end on to the widget just
    // placed.
    const auto next = [&previous](QWidget *widget) {
        QWidget::setTabOrder(previous, widget);
        previous = widget;
    };
    // Only the spin boxes: the name and unit labels take no keyboard focus.
    for (const InputRow &row : kCityRows)
        next(this->*row.spinBox.member);
    for (const InputRow &row : kVirusRows)
        next(this->*row.spinBox.member);
    next(pushButton_noMeasures);
    next(pushButton_lateMeasures);
    next(pushButton_middleMeasures);
    // MainWindow::createMeasureRows later inserts the measure rows after this button. setTabOrder
    // puts a widget directly behind another, so label_2 then follows the last row's day box
    // instead of this button.
    next(pushButton_hardMeasures);
    // The About tab's text, read as text, before its check box.
    next(label_2);
    next(label_disclaimer);
    next(label_31);
    next(label_32);
    next(checkBox_moreMath);
    // The bar closes the chain. Tab passes over widgets on hidden pages, so from any page it goes
    // on to these three.
    next(daysSpinBox);
    next(spinBox_runs);
    next(pushButton);
}

// Writes into existing widgets and creates none. Several steps read back what an earlier one has
// set (a tooltip, a label's text, the shortcut), so the order within each group of lines matters.
void MainWindowForm::retranslateForm(QMainWindow *MainWindow)
{
    MainWindow->setWindowTitle(
        text("Среда полуэмпирического моделирования распространения COVID-19"));

    label_13->setText(QString());
    // A picture has no text to read out, so the title is given as the accessible name.
    label_13->setAccessibleName(
        text("Mirelta. Среда полуэмпирического моделирования распространения COVID-19"));
    groupBox->setTitle(text("Город"));
    retranslateInputs(*this, kCityRows);
    groupBox_4->setTitle(text("Вирус"));
    retranslateInputs(*this, kVirusRows);
    // Found by the page and not by a fixed number, so the title stays with its page if the tabs
    // are reordered.
    tabWidget->setTabText(tabWidget->indexOf(tab), text("Параметры эпидемии"));

    groupBox_3->setTitle(text("Меры противодействия"));
    groupBox_2->setTitle(text("Готовые варианты"));
    pushButton_noMeasures->setText(text("Меры отсутствуют"));
    pushButton_lateMeasures->setText(text("Поздние меры"));
    pushButton_middleMeasures->setText(text("Оптимальные меры"));
    pushButton_hardMeasures->setText(text("Жёсткие меры"));
    tabWidget->setTabText(tabWidget->indexOf(tab_2), text("Противодействие"));

    // The icon beside the heading, on both sides: the same name for both.
    label_34->setText(QString());
    label_34->setAccessibleName(text("Значок программы Mirelta"));
    label_2->setText(text(
        R"html(<html><head/><body><p align="center"><span style=" font-size:12pt; font-weight:600;">Среда полуэмпирического моделирования<br/>распространения COVID-19</span></p></body></html>)html"));
    label_35->setText(QString());
    label_35->setAccessibleName(label_34->accessibleName());
    label_disclaimer->setText(text(
        R"html(<html><head/><body><p align="center"><span style=" font-size:12pt; font-weight:600; text-decoration: underline; color:#ff0000;">Внимание, внимание!</span></p><hr/><p align="center"><span style=" font-weight:600;">Mirelta написан, чтобы показать:</span></p><p align="justify"><span style=" font-weight:600;">1)</span> Почему <span style=" text-decoration: underline;">надо</span> противодействовать эпидемии COVID-19?<br/><span style=" font-weight:600;">2) </span><span style=" text-decoration: underline;">Как именно</span> меры противодействия влияют на характер пандемии?<br/><span style=" font-weight:600;">3)</span> Что станет, если этих мер <span style=" text-decoration: underline;">не предпринимать</span>?</p><p align="justify">Эта программа <span style=" font-weight:600; text-decoration: underline;">НЕ ДАСТ</span> Вам точной цифры прогноза эпидемии по Вашему городу! <br/>Она наполнена взятыми &quot;с потолка&quot; допущениями и цифрами, и работает ОЧЕНЬ приблизительно!</p><p>Соблюдайте правила гигиены и не поддавайтесь паническим настроениям. <br/>Как вы увидите, принимаемые меры <span style=" text-decoration: underline;">неплохо</span> защищают нас от беды. </p><p align="center">Вирус будет побеждён.<br/></p></body></html>)html"));
    label_31->setText(text("Версия 1.0"));
    label_32->setText(text("Разработчик: команда Mirelta (maintainers@mirelta.org)"));
    checkBox_moreMath->setToolTip(text(
        R"html(<html><head/><body><p>В этом режиме вероятность рассчитывается не с использованием генератора псевдослучайных числе, а с использованием более сложного и медленного (зато точного) вихря Мерсенна.</p></body></html>)html"));
    // Built from the tooltip just set, so the two say the same in any language.
    checkBox_moreMath->setAccessibleDescription(plainText(checkBox_moreMath->toolTip()));
    checkBox_moreMath->setText(text("Точный режим (работает медленно!)"));
    tabWidget->setTabText(tabWidget->indexOf(tab_3), text("О программе"));

    // Set before the minimum width, which is measured from it. The label may wrap, so without that
    // minimum the layout could squeeze it onto two lines. A text 110 pixels wide with no margin
    // gives a minimum of 112.
    label_15->setText(text("Моделировать на:"));
    // On one line beside the runs too: a second line would take the tabs' height.
    label_15->setMinimumWidth(label_15->fontMetrics().horizontalAdvance(label_15->text())
                              + 2 * label_15->margin() + 2);
    label_18->setText(text("дней"));
    // Takes the unit from the label's text, so it comes after it. "дней" has no spoken form and
    // there is no tooltip, which leaves "Единицы: дней.".
    daysSpinBox->setAccessibleDescription(inputDescription(label_18->text(), QString()));
    label_36->setText(text("Запусков:"));
    spinBox_runs->setToolTip(text(
        R"html(<html><head/><body><p>Сколько раз смоделировать один и тот же сценарий. При 1 — один запуск, как обычно; при большем числе графики показывают медиану запусков и полосу, в которую попали 90 % запусков.</p></body></html>)html"));
    // The number of runs has no unit label, so the tooltip's words are the whole description.
    spinBox_runs->setAccessibleDescription(plainText(spinBox_runs->toolTip()));
    pushButton->setText(text("Моделировать"));
    // After the text, which would replace it with its mnemonic. From anywhere in the window:
    // the button goes down and emits pressed as for a click.
    pushButton->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return));
    // Reads the keys back from the button, so it follows setShortcut and names them as the
    // platform writes them; a changed shortcut is announced correctly without touching this text.
    pushButton->setAccessibleDescription(
        text("Запускает моделирование. Клавиши: %1.")
            .arg(pushButton->shortcut().toString(QKeySequence::NativeText)));
}
