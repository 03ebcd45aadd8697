// The teach table page of the tool window: the 31 taught vectors with four values each
// (row r shows vector r), the row selector No., the auto increment switch, and the TEACH
// DATA TO and RESET TABLE buttons. Cells hold doubles; they are shown with the decimal
// places of the evaluation mode.
#pragma once

#include "toolkit/Panel.h"

class QCheckBox;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace orvix {

class TeachCellDelegate;

class TeachTablePanel : public Panel {
    Q_OBJECT
public:
    static constexpr int kRows = 31;
    static constexpr int kColumns = 4;

    explicit TeachTablePanel(QWidget* parent = nullptr);

    QTableWidget* table;      // 31 x 4; vertical header items label the vector numbers
    QSpinBox* rowNo;          // No.: vector number of the selected row, 0 .. 30
    QCheckBox* autoIncrement; // 1 = advance No. after each teach
    QPushButton* buttonTeachDataTo;
    QPushButton* buttonResetTable;

    // Cell of table row `row` and column `column`, both counted from 0.
    double cellValue(int row, int column) const;
    void setCellValue(int row, int column, double value);

    // A cell being edited takes the typed value now and its editor closes, as when the
    // operator presses Enter; nothing happens while no cell is being edited.
    void commitOpenCell();

    // Decimal places the cells are shown and typed with: 0 in evaluation mode 0, 1 in mode 1.
    // The stored values keep their full precision.
    void setCellDecimals(int decimals);
    int cellDecimals() const;

private:
    TeachCellDelegate* cells;
    void buildTable();
};

} // namespace orvix
