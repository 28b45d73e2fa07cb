#pragma once

class QCheckBox;
class QFrame;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QMainWindow;
class QPushButton;
class QScrollArea;
class QSpinBox;
class QTabWidget;
class QVBoxLayout;
class QWidget;

// The main window's widgets, built in code. Every pointer is non-owning: the
// widgets and layouts belong to the window's child tree. The fields are declared
// in creation order; the keyboard focus order is the reading order (setReadingOrder).
class MainWindowForm
{
public:
    QWidget *centralwidget = nullptr;
    QVBoxLayout *verticalLayout = nullptr;
    QTabWidget *tabWidget = nullptr;

    // Page 0: the city and the virus.
    QWidget *tab = nullptr;
    QVBoxLayout *verticalLayout_2 = nullptr;
    QLabel *label_13 = nullptr;
    QHBoxLayout *horizontalLayout_2 = nullptr;
    QGroupBox *groupBox = nullptr;
    QGridLayout *gridLayout = nullptr;
    QSpinBox *spinBox_hospitalCapacity = nullptr;
    QLabel *label_5 = nullptr;
    QSpinBox *spinBox_peopleCount = nullptr;
    QLabel *label_11 = nullptr;
    QLabel *label_7 = nullptr;
    QSpinBox *spinBox_panicLimit = nullptr;
    QLabel *label_10 = nullptr;
    QLabel *label = nullptr;
    QSpinBox *spinBox_square = nullptr;
    QLabel *label_9 = nullptr;
    QLabel *label_6 = nullptr;
    QLabel *label_4 = nullptr;
    QLabel *label_3 = nullptr;
    QSpinBox *spinBox_panicGrow = nullptr;
    QLabel *label_8 = nullptr;
    QLabel *label_29 = nullptr;
    QSpinBox *spinBox_illIncoming = nullptr;
    QLabel *label_30 = nullptr;
    QGroupBox *groupBox_4 = nullptr;
    QGridLayout *gridLayout_2 = nullptr;
    QSpinBox *spinBox_contAct = nullptr;
    QLabel *label_16 = nullptr;
    QSpinBox *spinBox_lethalityCured = nullptr;
    QSpinBox *spinBox_cureHospProbability = nullptr;
    QSpinBox *spinBox_contPass = nullptr;
    QLabel *label_20 = nullptr;
    QLabel *label_21 = nullptr;
    QLabel *label_27 = nullptr;
    QLabel *label_24 = nullptr;
    QLabel *label_26 = nullptr;
    QSpinBox *spinBox_cureNonHospProbability = nullptr;
    QLabel *label_25 = nullptr;
    QLabel *label_22 = nullptr;
    QLabel *label_17 = nullptr;
    QLabel *label_19 = nullptr;
    QLabel *label_28 = nullptr;
    QLabel *label_23 = nullptr;
    QLabel *label_14 = nullptr;
    QLabel *label_12 = nullptr;
    QSpinBox *spinBox_detection = nullptr;
    QSpinBox *spinBox_lethalityUncured = nullptr;

    // Page 1: the countermeasure rows and the ready-made sets.
    QWidget *tab_2 = nullptr;
    QVBoxLayout *verticalLayout_3 = nullptr;
    QGroupBox *groupBox_3 = nullptr;
    QGridLayout *gridLayout_4 = nullptr;
    QScrollArea *scrollArea = nullptr;
    QWidget *scrollAreaWidgetContents = nullptr;
    QVBoxLayout *verticalLayout_5 = nullptr;
    QVBoxLayout *verticalLayout_measures = nullptr;
    QGroupBox *groupBox_2 = nullptr;
    QHBoxLayout *horizontalLayout_3 = nullptr;
    QPushButton *pushButton_noMeasures = nullptr;
    QPushButton *pushButton_lateMeasures = nullptr;
    QPushButton *pushButton_middleMeasures = nullptr;
    QPushButton *pushButton_hardMeasures = nullptr;

    // Page 2: about the program.
    QWidget *tab_3 = nullptr;
    QVBoxLayout *verticalLayout_4 = nullptr;
    QHBoxLayout *horizontalLayout_4 = nullptr;
    QLabel *label_34 = nullptr;
    QLabel *label_2 = nullptr;
    QLabel *label_35 = nullptr;
    QFrame *frame_2 = nullptr;
    QVBoxLayout *verticalLayout_6 = nullptr;
    QLabel *label_disclaimer = nullptr;
    QLabel *label_31 = nullptr;
    QLabel *label_32 = nullptr;
    QCheckBox *checkBox_moreMath = nullptr;

    // The bar under the tabs.
    QFrame *frame = nullptr;
    QHBoxLayout *horizontalLayout = nullptr;
    QLabel *label_15 = nullptr;
    QSpinBox *daysSpinBox = nullptr;
    QLabel *label_18 = nullptr;
    QLabel *label_36 = nullptr;
    QSpinBox *spinBox_runs = nullptr;
    QFrame *line = nullptr;
    QPushButton *pushButton = nullptr;

    // Builds every widget on the window and connects its on_<child>_<signal> slots.
    void setupForm(QMainWindow *MainWindow);
    // Tab in reading order: the city group top to bottom, the virus group, the preset
    // buttons, the About tab's check box, then the days, the runs and "Моделировать". The window puts
    // the measure rows after the preset buttons.
    void setReadingOrder();
    // Sets every text of the form.
    void retranslateForm(QMainWindow *MainWindow);
};
