// The teach table page as the operator works it: captions and row colours that follow the
// parameter page, teaching the last frame into a row, clearing the table.
#include "app/ToolMainPanel.h"
#include "protocol/ParameterBlock.h"
#include "scope/LiveData.h"
#include "scope/ParaPanel.h"
#include "scope/TeachTableCallbacks.h"
#include "scope/TeachTablePanel.h"
#include "tests/scope/ScopeFixture.h"
#include "toolkit/Panels.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTableWidget>

using namespace orvix;

namespace {

// Selects by the text an item shows, so the cases name items as the operator reads them.
void Choose(const QString& selectorName, const QString& item) {
    auto* selector = Named<QComboBox>(panels().toolmainpanel, selectorName);
    selector->setCurrentIndex(selector->findText(item));
}

QTableWidget* Table() {
    return Named<QTableWidget>(panels().toolmainpanel, QStringLiteral("teach table"));
}

QSpinBox* RowNo() {
    return Named<QSpinBox>(panels().toolmainpanel, QStringLiteral("No."));
}

QStringList Captions() {
    QStringList captions;
    for (int column = 0; column < 4; ++column)
        captions << Table()->horizontalHeaderItem(column)->text();
    return captions;
}

// The text a cell shows.
QString CellText(int row, int column) {
    const QModelIndex index = Table()->model()->index(row, column);
    // Asks the table's delegate for the text it would paint from the cell's edit value. The test
    // thus sees the shown rounding, while cellValue keeps the stored number.
    return static_cast<QStyledItemDelegate*>(Table()->itemDelegate())
        ->displayText(index.data(Qt::EditRole), QLocale());
}

class TeachTablePage : public ScopeTest {
protected:
    void teach() {
        Named<QPushButton>(panels().toolmainpanel, QStringLiteral("TEACH DATA TO"))->click();
    }
    void setRow(int row, double value) {
        for (int column = 0; column < 4; ++column)
            panels().ttpanel->setCellValue(row, column, value);
    }
    QList<double> row(int r) {
        QList<double> cells;
        for (int column = 0; column < 4; ++column)
            cells << panels().ttpanel->cellValue(r, column);
        return cells;
    }
};

// All cases run on one page, changing mode and trigger in turn, so each case also checks the
// switch from the case before it.
TEST_F(TeachTablePage, CaptionsFollowTheEvaluationModeAndTheTrigger) {
    const struct {
        const char* mode;
        const char* trigger;
        QStringList captions;
    } cases[] = {
        {"1 (GF)", "SELF", {"GF", "GF TOL", "PP TOL", ""}},
        {"1 (GF)", "EXT1", {"GF", "GF TOL", "", ""}}, // SELF to EXT1 empties column 3
        {"1 (GF)", "EXT3", {"GF", "GF TOL", "PP TOL", ""}},
        {"1 (GF)", "CONT", {"GF", "GF TOL", "", ""}},
        {"0 (NORM, INT)", "SELF", {"NORM", "N TOL", "INT", "I TOL"}},
    };
    for (const auto& c : cases) {
        Choose(QStringLiteral("evaluation mode"), QString::fromLatin1(c.mode));
        Choose(QStringLiteral("trigger mode"), QString::fromLatin1(c.trigger));
        EXPECT_EQ(Captions(), c.captions) << c.mode << " " << c.trigger;
    }
}

TEST_F(TeachTablePage, CellsShowOneDecimalInModeOne) {
    panels().ttpanel->setCellValue(3, 0, 45.37);
    Choose(QStringLiteral("evaluation mode"), QStringLiteral("1 (GF)"));
    // The display rounds 45.37 to 45.4, whereas the block truncates it to 453 tenths.
    EXPECT_EQ(CellText(3, 0), "45.4");
    Choose(QStringLiteral("evaluation mode"), QStringLiteral("0 (NORM, INT)"));
    EXPECT_EQ(CellText(3, 0), "45");
    EXPECT_DOUBLE_EQ(panels().ttpanel->cellValue(3, 0), 45.37); // the value keeps its precision
}

TEST_F(TeachTablePage, RowLabelsAreGreenForTheCheckedVectorsAndRedForTheOthers) {
    const QColor green(0x00, 0x80, 0x00), red(0xFF, 0x00, 0x00);
    // Row r, counted from 0, is green when r is below MAXVEC-No. 0 turns every row red, and 31
    // turns every row green up to row 30.
    for (int maxno : {10, 0, 31}) {
        Named<QSpinBox>(panels().toolmainpanel, QStringLiteral("MAXVEC-No."))->setValue(maxno);
        for (int r = 0; r < TeachTablePanel::kRows; ++r)
            EXPECT_EQ(Table()->verticalHeaderItem(r)->foreground().color(), r < maxno ? green : red)
                << "MAXVEC-No. " << maxno << ", row " << r + 1;
    }
}

TEST_F(TeachTablePage, AModeChangeWarnsOfAMaxVecBeyondTheOutputsUnlessTheyCountInBinary) {
    const QString warning = QStringLiteral(" ATTENTION! \n \n MAXVEC-No. IS TOO HIGH \n DECREASE "
                                           "MAXVEC-No. OR SWITCH TO OUTMODE=BINARY");
    Choose(QStringLiteral("digital output mode"), QStringLiteral("DIRECT LO"));
    // Expects the INFO! popup that the MAXVEC-No. edit raises, then clears it, so the count below
    // covers only the trigger change.
    popups.expect(QStringLiteral("INFO!")); // the edit of MAXVEC-No. warns on its own
    Named<QSpinBox>(panels().toolmainpanel, QStringLiteral("MAXVEC-No."))->setValue(6);
    popups.clear();

    popups.expect(QStringLiteral("INFO!"));
    // With DIRECT LO output and MAXVEC-No. at 6, the trigger change warns once. MAXVEC-No. stays
    // 6, row 5 stays green and row 6 stays red.
    Choose(QStringLiteral("trigger mode"), QStringLiteral("SELF"));
    ASSERT_EQ(popups.shown().size(), 1);
    EXPECT_EQ(popups.shown().last().text, warning);
    EXPECT_EQ(panels().parapanel->maxno->value(), 6); // only a warning
    EXPECT_EQ(Table()->verticalHeaderItem(5)->foreground().color(), QColor(0x00, 0x80, 0x00));
    EXPECT_EQ(Table()->verticalHeaderItem(6)->foreground().color(), QColor(0xFF, 0x00, 0x00));

    Choose(QStringLiteral("digital output mode"), QStringLiteral("BINARY"));
    // With BINARY output the trigger change shows nothing, so the count stays at one.
    Choose(QStringLiteral("trigger mode"), QStringLiteral("CONT")); // no popup
    EXPECT_EQ(popups.shown().size(), 1);
}

TEST_F(TeachTablePage, TeachingWritesTheLastFrameIntoTheSelectedRow) {
    Reading last;
    last.norm = 512;
    last.intensity = 1800;
    last.gf = 87.6;
    // The cases expect the taught row to take norm, intensity and gf from this reading.
    SetPanelData(last);
    const struct {
        const char* mode;
        const char* power;
        const char* trigger;
        QList<double> cells;
    } cases[] = {
        {"0 (NORM, INT)", "STAT", "CONT", {512, 25, 1800, 100}},
        {"0 (NORM, INT)", "DYN", "CONT", {512, 25, 1800, 20}},
        {"1 (GF)", "STAT", "CONT", {87.6, 2.0, 9, 9}}, // columns 3 and 4 keep their values
        {"1 (GF)", "STAT", "SELF", {87.6, 2.0, 3.0, 9}},
        {"1 (GF)", "STAT", "EXT3", {87.6, 2.0, 3.0, 9}},
        {"1 (GF)", "STAT", "EXT4", {87.6, 2.0, 9, 9}},
    };
    for (const auto& c : cases) {
        Choose(QStringLiteral("evaluation mode"), QString::fromLatin1(c.mode));
        Choose(QStringLiteral("power mode"), QString::fromLatin1(c.power));
        Choose(QStringLiteral("trigger mode"), QString::fromLatin1(c.trigger));
        // Row 4 is filled with 9 before each case, so a column the mode does not teach still shows
        // 9 afterwards.
        setRow(4, 9);
        RowNo()->setValue(4);
        teach();
        EXPECT_EQ(row(4), c.cells) << c.mode << " " << c.power << " " << c.trigger;
        EXPECT_EQ(RowNo()->value(), 5);
        // Row 5 still holds the zeros the table starts with, so teaching must not write into the
        // row that auto increment moves to.
        EXPECT_EQ(row(5), QList<double>(4, 0.0)); // the next row is untouched
    }
}

TEST_F(TeachTablePage, AutoIncrementStopsAtTheLastRowAndCanBeSwitchedOff) {
    const struct {
        int no;
        bool autoIncrement;
        int next;
    } cases[] = {{4, true, 5}, {29, true, 30}, {30, true, 30}, {4, false, 4}, {0, true, 1}};
    for (const auto& c : cases) {
        RowNo()->setValue(c.no);
        Named<QCheckBox>(panels().toolmainpanel, QStringLiteral("auto increment"))
            ->setChecked(c.autoIncrement);
        teach();
        EXPECT_EQ(RowNo()->value(), c.next) << "No. " << c.no;
    }
}

TEST_F(TeachTablePage, ResetTableClearsEveryCellAndSelectsRowZero) {
    // Each row gets its own nonzero value, r + 1.5, so any cell the reset skips shows.
    for (int r = 0; r < TeachTablePanel::kRows; ++r)
        setRow(r, r + 1.5);
    RowNo()->setValue(17);
    Named<QPushButton>(panels().toolmainpanel, QStringLiteral("RESET TABLE"))->click();
    for (int r = 0; r < TeachTablePanel::kRows; ++r)
        EXPECT_EQ(row(r), QList<double>(4, 0.0)) << "row " << r + 1;
    EXPECT_EQ(RowNo()->value(), 0);
}

TEST_F(TeachTablePage, TheControlsExplainThemselves) {
    const struct {
        const char* name;
        QString text;
    } cases[] = {
        {"No.", " Select the current number of a row in the TEACH TABLE for TEACH DATA TO."},
        {"auto increment", " Auto increment of Edit Field No.:"},
        {"TEACH DATA TO", " Current measured values are assigned to the \n TEACH TABLE row "
                          "selected in the No.: function field."},
        {"RESET TABLE", " Reset the TEACH TABLE. \n All cells are set to 1."},
    };
    for (const auto& c : cases) {
        QWidget* control = Named<QWidget>(panels().toolmainpanel, QString::fromLatin1(c.name));
        // For a spin box, the click is sent to the line edit inside it, where the operator's
        // right-click lands.
        if (qobject_cast<QSpinBox*>(control))
            control = control->findChild<QLineEdit*>();
        popups.expect(QStringLiteral("INFO!"));
        RightClick(control);
        ASSERT_FALSE(popups.shown().isEmpty()) << c.name;
        EXPECT_EQ(popups.shown().last().text, c.text) << c.name;
    }
}

} // namespace
