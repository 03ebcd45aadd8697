/*
 * Builds the teach table page: a kRows by kColumns table whose values live as doubles in each
 * item's edit role, the No. spin box, the auto increment box and the two buttons. A
 * TeachCellDelegate owned by the table shows and edits every cell with one shared number of
 * decimals. setCellDecimals changes that number and repaints. commitOpenCell stores a value still
 * held in an open editor, using the delegate's record of that editor.
 */
#include "scope/TeachTablePanel.h"

#include "toolkit/Accessibility.h"
#include "toolkit/InfoText.h"
#include "toolkit/PanelWidgets.h"
#include "toolkit/ToolWindow.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

namespace orvix {

namespace {

const QString InfoEditNo =
    QStringLiteral(" Select the current number of a row in the TEACH TABLE for TEACH DATA TO.");
const QString InfoRadioInc = QStringLiteral(" Auto increment of Edit Field No.:");
const QString InfoButtonTeachDataTo =
    QStringLiteral(" Current measured values are assigned to the \n"
                   " TEACH TABLE row selected in the No.: function field.");
const QString InfoButtonResetTable = QStringLiteral(" Reset the TEACH TABLE. \n"
                                                    " All cells are set to 1.");

// The table shows a dozen rows at least and takes whatever room the page has; it scrolls
// to the others.
constexpr int kTableMinimumHeight = 260;
constexpr int kColumnWidth = 52;
constexpr int kRowHeight = 20;

// A cell must fit a 16-bit word once scaled for the sensor, so whole numbers run to 65535 and
// values with one decimal place (tenths) to 6553.5.
constexpr double kMaxWholeCell = 65535.0;
// 6553.5 in tenths is sent as 65535, the largest word.
constexpr double kMaxTenthsCell = 6553.5;

// Captions of evaluation mode 0, the mode the parameter page starts in.
const char* const kStartCaptions[] = {"NORM", "N TOL", "INT", "I TOL"};

// The table starts cleared, No. at row 0, auto increment on so that a series of pieces is taught
// row after row.
constexpr bool kStartAutoIncrement = true;

} // namespace

// Shows and edits the cells with the decimal places of the evaluation mode.
class TeachCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // A single setting shared by every cell. The range chosen in createEditor treats 0 as whole
    // numbers and anything else as tenths.
    int decimals = 0;
    // QPointer clears itself if the editor is deleted. It is mutable because the const
    // createEditor and destroyEditor must set it.
    mutable QPointer<QDoubleSpinBox> openEditor; // the editor of the cell being edited, if any

    QString displayText(const QVariant& value, const QLocale& locale) const override {
        // Only the display is rounded; 12.34 shows as "12.3" with one decimal, while the item
        // keeps 12.34.
        return locale.toString(value.toDouble(), 'f', decimals);
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex&) const override {
        auto* editor = new QDoubleSpinBox(parent);
        editor->setDecimals(decimals);
        // The upper bound keeps an edited value within one word after scaling.
        editor->setRange(0.0, decimals == 0 ? kMaxWholeCell : kMaxTenthsCell);
        editor->setButtonSymbols(QAbstractSpinBox::NoButtons);
        editor->setFrame(false);
        openEditor = editor;
        return editor;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        static_cast<QDoubleSpinBox*>(editor)->setValue(index.data(Qt::EditRole).toDouble());
    }

    void destroyEditor(QWidget* editor, const QModelIndex& index) const override {
        // The record is cleared only when this editor is the one last opened, so commitOpenCell
        // never reaches a destroyed editor.
        if (editor == openEditor)
            openEditor = nullptr;
        QStyledItemDelegate::destroyEditor(editor, index);
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override {
        auto* spin = static_cast<QDoubleSpinBox*>(editor);
        // interpretText parses text typed but not yet accepted, so a value left without Enter is
        // stored rather than the editor's previous value.
        spin->interpretText();
        model->setData(index, spin->value(), Qt::EditRole);
    }
};

TeachTablePanel::TeachTablePanel(QWidget* parent) : Panel(parent) {
    setFixedWidth(kPageColumnWidth);
    buildTable();

    rowNo = new QSpinBox;
    // No. can select every row, from 0 to kRows - 1.
    rowNo->setRange(0, kRows - 1);
    rowNo->setAccessibleName(QStringLiteral("No."));
    GuardWheel(rowNo);
    BindInfo(rowNo, InfoEditNo);

    autoIncrement = new QCheckBox(QStringLiteral("AUTO INC"));
    autoIncrement->setChecked(kStartAutoIncrement);
    autoIncrement->setAccessibleName(QStringLiteral("auto increment"));
    BindInfo(autoIncrement, InfoRadioInc);

    buttonTeachDataTo = RoleButton(QStringLiteral("TEACH DATA TO"));
    BindInfo(buttonTeachDataTo, InfoButtonTeachDataTo);
    buttonResetTable = RoleButton(QStringLiteral("RESET TABLE"));
    BindInfo(buttonResetTable, InfoButtonResetTable);

    auto* teachRow = new QHBoxLayout;
    teachRow->addWidget(buttonTeachDataTo, 1);
    teachRow->addWidget(Caption(QStringLiteral("No.:"), rowNo));
    teachRow->addWidget(rowNo);

    auto* page = new QVBoxLayout(this);
    page->addWidget(table, 1);
    page->addLayout(teachRow);
    page->addWidget(autoIncrement);
    page->addWidget(buttonResetTable);
}

void TeachTablePanel::buildTable() {
    table = new QTableWidget(kRows, kColumns);
    table->setAccessibleName(QStringLiteral("teach table"));
    table->setMinimumHeight(kTableMinimumHeight);
    cells = new TeachCellDelegate(table);
    table->setItemDelegate(cells);
    table->verticalHeader()->setDefaultSectionSize(kRowHeight);
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->horizontalHeader()->setDefaultSectionSize(kColumnWidth);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    // The table starts with the captions of evaluation mode 0.
    for (int column = 0; column < kColumns; ++column)
        table->setHorizontalHeaderItem(
            column, new QTableWidgetItem(QString::fromLatin1(kStartCaptions[column])));
    for (int row = 0; row < kRows; ++row) {
        table->setVerticalHeaderItem(row, new QTableWidgetItem(QString::number(row)));
        for (int column = 0; column < kColumns; ++column) {
            QTableWidgetItem* item = ShownTextCell();
            // The value is stored as a double in the edit role, which cellValue reads and
            // displayText formats.
            item->setData(Qt::EditRole, 0.0);
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            table->setItem(row, column, item);
        }
    }
}

double TeachTablePanel::cellValue(int row, int column) const {
    // row and column must be inside the table; buildTable gives every cell an item.
    return table->item(row, column)->data(Qt::EditRole).toDouble();
}

void TeachTablePanel::setCellValue(int row, int column, double value) {
    table->item(row, column)->setData(Qt::EditRole, value);
}

void TeachTablePanel::commitOpenCell() {
    QDoubleSpinBox* editor = cells->openEditor;
    if (!editor)
        return;
    // commitData first writes the editor's value through setModelData; only then is the editor
    // closed, so the value is not lost.
    emit cells->commitData(editor);
    emit cells->closeEditor(editor);
}

void TeachTablePanel::setCellDecimals(int decimals) {
    cells->decimals = decimals;
    // Repainting redraws every cell through displayText with the new decimals. An editor already
    // open keeps the decimals it was created with.
    table->viewport()->update();
}

int TeachTablePanel::cellDecimals() const {
    return cells->decimals;
}

} // namespace orvix
