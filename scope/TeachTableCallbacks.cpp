/*
 * Keeps the teach table page in step with the parameter page. The page's current evaluation mode,
 * trigger and MAXVEC-No. are passed through the TeachRules functions to set the captions, cell
 * decimals and row label colours. TeachDataTo builds a row from the reading the live-data area
 * shows and writes it at No., and ResetTable zeroes the table. Both panels are reached through
 * panels(); the buttons are wired once through the CBF_ wrappers.
 */
#include "scope/TeachTableCallbacks.h"

#include "scope/LiveData.h"
#include "scope/ParaCallbacks.h"
#include "scope/ParaPanel.h"
#include "scope/ParaRules.h"
#include "scope/TeachRules.h"
#include "scope/TeachTablePanel.h"
#include "toolkit/Panels.h"
#include "toolkit/Popups.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>

namespace orvix {

namespace {

// Rows the sensor checks are labelled dark green, the others red.
const QColor kCheckedRow(0x00, 0x80, 0x00);
const QColor kUncheckedRow(0xFF, 0x00, 0x00);

void ShowCaptions() {
    const auto captions =
        TeachCaptionsOf(Code(panels().parapanel->evalmode), Code(panels().parapanel->trigger));
    // An evaluation mode without captions of its own leaves the headers as they were.
    if (!captions)
        return;
    // This relies on the header items that buildTable creates for every column.
    for (int column = 0; column < kTeachTableColumns; ++column)
        panels().ttpanel->table->horizontalHeaderItem(column)->setText(
            QString::fromLatin1((*captions)[column]));
}

void ShowRowColours() {
    const int maxno = panels().parapanel->maxno->value();
    for (int row = 0; row < TeachTablePanel::kRows; ++row)
        panels().ttpanel->table->verticalHeaderItem(row)->setForeground(
            VectorChecked(row, maxno) ? kCheckedRow : kUncheckedRow);
}

} // namespace

void ShowTableModes() {
    ShowCaptions();
    // Only modes 0 and 1 set decimals; any other mode keeps the cells' current ones.
    if (const auto decimals = TeachDecimalsOf(Code(panels().parapanel->evalmode)))
        panels().ttpanel->setCellDecimals(*decimals);
    ShowRowColours();
}

void InitTableLabel() {
    // The warning pops up before the table is updated.
    if (MaxNoTooHigh(panels().parapanel->maxno->value(), Code(panels().parapanel->digitalout)))
        MessagePopup(QStringLiteral("INFO!"), kMaxNoWarning);
    ShowTableModes();
}

void TeachDataTo() {
    const TeachModes modes{Code(panels().parapanel->pmod), Code(panels().parapanel->trigger),
                           Code(panels().parapanel->evalmode)};
    const auto taught = TeachedRowOf(modes, ShownReading());
    // No teach happens in a mode TeachedRowOf cannot teach, and No. stays where it is.
    if (!taught)
        return;
    const int no = panels().ttpanel->rowNo->value();
    // Columns with no value keep their cells. In mode 1 this is the fourth column, and also the
    // third when the trigger does not evaluate PP.
    for (int column = 0; column < kTeachTableColumns; ++column)
        if (const auto value = (*taught)[column])
            panels().ttpanel->setCellValue(no, column, *value);
    // No. advances only with auto increment on, and it stops at row 30: teaching into row 30
    // leaves No. at 30.
    panels().ttpanel->rowNo->setValue(
        NextTeachRow(no, panels().ttpanel->autoIncrement->isChecked()));
}

void ResetTable() {
    for (int row = 0; row < TeachTablePanel::kRows; ++row)
        for (int column = 0; column < TeachTablePanel::kColumns; ++column)
            panels().ttpanel->setCellValue(row, column, 0.0);
    panels().ttpanel->rowNo->setValue(0);
}

void CBF_ButtonTeachDataTo() {
    TeachDataTo();
}

void CBF_ButtonResetTable() {
    ResetTable();
}

void ConnectTeachTableCallbacks() {
    // With the panel as context, the connection ends when the panel is destroyed.
    QObject::connect(panels().ttpanel->buttonTeachDataTo, &QPushButton::clicked, panels().ttpanel,
                     CBF_ButtonTeachDataTo);
    QObject::connect(panels().ttpanel->buttonResetTable, &QPushButton::clicked, panels().ttpanel,
                     CBF_ButtonResetTable);
}

} // namespace orvix
