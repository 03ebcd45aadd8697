#include "calib/CalibPanel2.h"

#include "toolkit/Accessibility.h"
#include "toolkit/InfoText.h"
#include "toolkit/PanelWidgets.h"
#include "toolkit/ToolWindow.h"

#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

namespace orvix {

namespace {

const QString InfoButtonAssignCal2 =
    QStringLiteral(" Assigne GF RAW value to selected cell in column ORVIX-VALUE. \n Select cell "
                   "to be assigned with left mouse click.");
const QString InfoButtonGetFileFromDisk = QStringLiteral(" Get calibration table from disk.");
const QString InfoButtonSaveFileToDisk = QStringLiteral(" Save calibration table to disk.");
const QString InfoButtonCalcCalibData =
    QStringLiteral(" Calculate calibration Data an display in graph.");
const QString InfoButtonResetCalibTable = QStringLiteral(" Set all Cells to -1 (not selected) ");
const QString InfoGridMeasuredValues =
    QStringLiteral(" Insert measured values in thousandth. \n ATTENTION!!! Fill not used cells "
                   "with -1.");

// The raw gloss factor travels as a word in tenths, so its display spans 0.0 .. 6553.5 with one
// decimal place.
constexpr double kMaxGlossValue = 6553.5;
constexpr int kGlossDecimals = 1;

// A cell takes -1 (not selected) up to the largest value a word in tenths can carry, with two
// decimal places; the calculation truncates to tenths and refuses values outside the curve's range.
constexpr double kNotSelected = -1.0;
constexpr int kCellDecimals = 2;

// The table starts in its reset state: the anchors GF 0.0 and GF 2000.0 on the first and
// last row, every row between not selected.
constexpr double kLowAnchor = 0.0;
constexpr double kHighAnchor = 2000.0;

double StartValue(int row) {
    if (row == 0)
        return kLowAnchor;
    if (row == CalibPanel2::kRows - 1)
        return kHighAnchor;
    return kNotSelected;
}

// Cells are edited in a spin box bounded to the values a cell may hold.
class CellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex&) const override {
        auto* editor = new QDoubleSpinBox(parent);
        editor->setFrame(false);
        editor->setRange(kNotSelected, kMaxGlossValue);
        editor->setDecimals(kCellDecimals);
        editor->setButtonSymbols(QAbstractSpinBox::NoButtons);
        editor->setAccessibleName(QStringLiteral("cell value"));
        // No edit menu: a right click reaches the table and shows its information text.
        editor->setContextMenuPolicy(Qt::NoContextMenu);
        return editor;
    }
};

QTableWidget* MeasuredValuesTable() {
    auto* table = new QTableWidget(CalibPanel2::kRows, CalibPanel2::kColumns);
    table->setAccessibleName(QStringLiteral("measured values"));
    table->setHorizontalHeaderLabels(
        {QStringLiteral("ORVIX-VALUE"), QStringLiteral("OTHER SYSTEM")});
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    table->setItemDelegate(new CellDelegate(table));
    for (int row = 0; row < CalibPanel2::kRows; ++row) {
        for (int column = 0; column < CalibPanel2::kColumns; ++column) {
            QTableWidgetItem* item = ShownTextCell();
            item->setData(Qt::EditRole, StartValue(row));
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            table->setItem(row, column, item);
        }
    }
    return table;
}

QPushButton* Button(const QString& caption, const QString& role, const QString& info) {
    QPushButton* button = RoleButton(caption, role);
    BindInfo(button, info);
    return button;
}

} // namespace

CalibPanel2::CalibPanel2(QWidget* parent) : Panel(parent) {
    setFixedWidth(kPageColumnWidth);
    setAccessibleName(QStringLiteral("calibration to other system"));

    gfRaw = DoubleDisplay(QStringLiteral("GF RAW"), kMaxGlossValue, kGlossDecimals);

    table = MeasuredValuesTable();
    BindInfo(table, InfoGridMeasuredValues);

    buttonAssign = Button(QStringLiteral("ASSIGN"), QStringLiteral("ASSIGN"), InfoButtonAssignCal2);
    buttonReset =
        Button(QStringLiteral("RESET"), QStringLiteral("RESET TABLE"), InfoButtonResetCalibTable);
    buttonLoad =
        Button(QStringLiteral("LOAD"), QStringLiteral("LOAD TABLE"), InfoButtonGetFileFromDisk);
    buttonSave =
        Button(QStringLiteral("SAVE"), QStringLiteral("SAVE TABLE"), InfoButtonSaveFileToDisk);
    buttonCalculate =
        Button(QStringLiteral("CALCULATE"), QStringLiteral("CALCULATE"), InfoButtonCalcCalibData);

    auto* live = new QGroupBox(QStringLiteral("SENSOR"));
    auto* liveLayout = new QGridLayout(live);
    liveLayout->addWidget(Caption(QStringLiteral("GF RAW"), gfRaw), 0, 0);
    liveLayout->addWidget(gfRaw, 0, 1);
    liveLayout->addWidget(buttonAssign, 1, 0, 1, 2);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(live);
    layout->addWidget(table, 1);
    layout->addLayout(ButtonRow({buttonReset, buttonCalculate}));
    layout->addLayout(ButtonRow({buttonLoad, buttonSave}));
}

} // namespace orvix
