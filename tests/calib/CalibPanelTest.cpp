/*
 * Checks the calibration pages and the axis-scaling panel as a user meets them: their size and
 * control names, the INFO! popup each control shows on a right click, the reset contents and cell
 * editor of the 24-row table, the read-only live displays and the starting axis ranges. The
 * fixture builds one of each panel fresh for every test. The inherited popups recorder collects
 * each popup a click raises, and the checks read popups.shown() after the click.
 */
#include "calib/CalibPanel1.h"
#include "calib/CalibPanel2.h"
#include "calib/CalibPanel3.h"
#include "calib/ScaleAxisPanel.h"
#include "tests/support/PanelControls.h"
#include "tests/support/TempHome.h"

#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>

using namespace orvix;

class CalibPanelTest : public OrvixTest {
protected:
    CalibPanel1 page1;
    CalibPanel2 page2;
    CalibPanel3 graphPage;
    ScaleAxisPanel scaleAxis;
};

// The pages are as wide as the page buttons; their height is the room the window leaves.
TEST_F(CalibPanelTest, PagesFitTheToolWindowAndNameEveryControl) {
    EXPECT_LE(page1.width(), 272);
    EXPECT_LE(page2.width(), 272);
    // Each panel must hold at least one control, and none of them unnamed; the class name in the
    // failure message tells which panel failed.
    for (QWidget* panel : std::initializer_list<QWidget*>{&page1, &page2, &graphPage, &scaleAxis}) {
        EXPECT_FALSE(PanelControls(panel).isEmpty());
        EXPECT_EQ(UnnamedControls(panel), QStringList()) << panel->metaObject()->className();
    }
}

TEST_F(CalibPanelTest, RightClickShowsTheControlsInformationText) {
    struct Case {
        QWidget* control;
        QString text;
    };
    // Texts are compared character for character, including leading and trailing spaces and the \n
    // breaks, so any edit to a control's information text has to be made here too.
    const Case cases[] = {
        {page1.buttonStart, " Starts calibration with Reference 100 units. "},
        {page1.power->findChild<QLineEdit*>(),
         " Select the intensity of the transmitter LED. \n 0 = no intensity,  1000 = full "
         "intensity."},
        {page1.buttonCalibToOtherSystem,
         " When calibration with REF=100 was OK, \n a calibration to an other system can be "
         "done. \n ATTENTION! BIAS only works within GF=0 and GF=100."},
        {page2.buttonAssign, " Assigne GF RAW value to selected cell in column ORVIX-VALUE. \n "
                             "Select cell to be assigned with left mouse click."},
        {page2.buttonLoad, " Get calibration table from disk."},
        {page2.buttonSave, " Save calibration table to disk."},
        {page2.buttonCalculate, " Calculate calibration Data an display in graph."},
        {page2.buttonReset, " Set all Cells to -1 (not selected) "},
        {page2.table->viewport(),
         " Insert measured values in thousandth. \n ATTENTION!!! Fill not used cells with -1."},
        {graphPage.buttonSend, " Calibration Datas are send to the EEPROM of the senor."},
        {graphPage.graph,
         " Displays line of best fit. \n Left double click enables to scale X and Y axis."},
    };
    for (const Case& c : cases) {
        // Clearing before each case makes shown() hold only this click's popups, so the size check
        // fails on a control that raises none or two.
        popups.clear();
        popups.expect("INFO!");
        RightClick(c.control);
        ASSERT_EQ(popups.shown().size(), 1) << c.text.toStdString();
        EXPECT_EQ(popups.shown()[0].title, "INFO!");
        EXPECT_EQ(popups.shown()[0].text, c.text);
    }
}

TEST_F(CalibPanelTest, ControlsWithoutInformationTextShowNothing) {
    // The popup script fails the test on any popup.
    for (QWidget* control : std::initializer_list<QWidget*>{
             page2.gfRaw, page1.buttonCloseCalibration, scaleAxis.yMax, scaleAxis.xMin,
             scaleAxis.buttonReset, scaleAxis.buttonClose})
        RightClick(control);
    EXPECT_TRUE(popups.shown().isEmpty());
}

TEST_F(CalibPanelTest, TableStartsInItsResetState) {
    QTableWidget* table = page2.table;
    ASSERT_EQ(table->rowCount(), 24);
    ASSERT_EQ(table->columnCount(), 2);
    EXPECT_EQ(table->horizontalHeaderItem(CalibPanel2::kColumnOrvixValue)->text(), "ORVIX-VALUE");
    for (int row = 0; row < 24; ++row) {
        // Rows 0 and 23 pin the ends of the scale at 0 and 2000, and rows 1 to 22 hold the
        // not-selected mark -1 in both columns; for example, row 12 expects -1 in column 0 and
        // column 1.
        const double expected = row == 0 ? 0.0 : row == 23 ? 2000.0 : -1.0;
        for (int column = 0; column < 2; ++column)
            EXPECT_EQ(table->item(row, column)->data(Qt::EditRole).toDouble(), expected)
                << row << "," << column;
    }
}

TEST_F(CalibPanelTest, ACellTakesTheNotSelectedMarkAndTwoDecimals) {
    QTableWidget* table = page2.table;
    const QModelIndex cell = table->model()->index(5, CalibPanel2::kColumnOrvixValue);
    QStyleOptionViewItem option;
    // The editor is asked of the table's own delegate for row 5 of the ORVIX-VALUE column, as the
    // view would ask for it; the unique_ptr deletes it when the test ends.
    std::unique_ptr<QWidget> editor(
        table->itemDelegate()->createEditor(table->viewport(), option, cell));
    auto* spin = qobject_cast<QDoubleSpinBox*>(editor.get());
    ASSERT_NE(spin, nullptr);
    // A minimum of -1 lets the user enter the not-selected mark, and two decimals let 12.34 reach
    // the model unrounded.
    EXPECT_EQ(spin->minimum(), -1.0);
    EXPECT_EQ(spin->decimals(), 2);
    spin->setValue(12.34);
    table->itemDelegate()->setModelData(spin, table->model(), cell);
    EXPECT_EQ(table->item(5, 0)->data(Qt::EditRole).toDouble(), 12.34);
}

TEST_F(CalibPanelTest, LiveDisplaysAreReadOnly) {
    EXPECT_TRUE(page1.power->isReadOnly());
    EXPECT_EQ(page1.power->maximum(), 1000);
    EXPECT_TRUE(page2.gfRaw->isReadOnly());
    EXPECT_EQ(page2.gfRaw->buttonSymbols(), QAbstractSpinBox::NoButtons);
    // Read-only blocks only the user; the program still sets the live GF RAW reading through
    // setValue.
    page2.gfRaw->setValue(123.4);
    EXPECT_DOUBLE_EQ(page2.gfRaw->value(), 123.4);
}

TEST_F(CalibPanelTest, AxisRangesStartAtTheResetRangesOfTheGraph) {
    EXPECT_EQ(scaleAxis.yMax->value(), 2200.0);
    EXPECT_EQ(scaleAxis.yMin->value(), 0.0);
    EXPECT_EQ(scaleAxis.xMax->value(), 2100.0);
    EXPECT_EQ(scaleAxis.xMin->value(), 0.0);
    // With keyboard tracking off, typing in yMax reports a new value only when editing finishes,
    // not on each keystroke.
    EXPECT_FALSE(scaleAxis.yMax->keyboardTracking());
    EXPECT_EQ(graphPage.graph->xAxis->range(), QCPRange(0.0, 2100.0));
    EXPECT_EQ(graphPage.graph->yAxis->range(), QCPRange(0.0, 2200.0));
}
