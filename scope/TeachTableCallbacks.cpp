#include "scope/TeachTableCallbacks.h"

#include "scope/ParaPanel.h"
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

const QString kMaxVecTooHigh =
    QStringLiteral(" ATTENTION! \n \n MAXVEC-No. IS TOO HIGH \n DECREASE MAXVEC-No. OR SWITCH "
                   "TO OUTMODE=BINARY");

// Rows the sensor checks are labelled dark green, the others red.
const QColor kCheckedRow(0x00, 0x80, 0x00);
const QColor kUncheckedRow(0xFF, 0x00, 0x00);

u16 CodeOf(const QComboBox* selector) {
    return static_cast<u16>(selector->currentData().toInt());
}

void ShowCaptions() {
    const auto captions = TeachCaptionsOf(CodeOf(parapanel->evalmode), CodeOf(parapanel->trigger));
    if (!captions)
        return;
    for (int column = 0; column < kTeachTableColumns; ++column)
        ttpanel->table->horizontalHeaderItem(column)->setText(
            QString::fromLatin1((*captions)[column]));
}

void ShowRowColours() {
    const int maxno = parapanel->maxno->value();
    for (int row = 0; row < TeachTablePanel::kRows; ++row)
        ttpanel->table->verticalHeaderItem(row)->setForeground(
            VectorChecked(row, maxno) ? kCheckedRow : kUncheckedRow);
}

} // namespace

void ShowTableModes() {
    ShowCaptions();
    ttpanel->setCellDecimals(TeachDecimalsOf(CodeOf(parapanel->evalmode)));
    ShowRowColours();
}

void InitTableLabel() {
    if (MaxVecTooHigh(parapanel->maxno->value(), CodeOf(parapanel->digitalout)))
        MessagePopup(QStringLiteral("INFO!"), kMaxVecTooHigh);
    ShowTableModes();
}

void TeachDataTo() {
    const TeachModes modes{CodeOf(parapanel->pmod), CodeOf(parapanel->trigger),
                           CodeOf(parapanel->evalmode)};
    const auto taught = TeachedRowOf(modes);
    if (!taught)
        return;
    const int no = ttpanel->rowNo->value();
    for (int column = 0; column < kTeachTableColumns; ++column)
        if (const auto value = (*taught)[column])
            ttpanel->setCellValue(no, column, *value);
    ttpanel->rowNo->setValue(NextTeachRow(no, ttpanel->autoIncrement->isChecked()));
}

void ResetTable() {
    for (int row = 0; row < TeachTablePanel::kRows; ++row)
        for (int column = 0; column < TeachTablePanel::kColumns; ++column)
            ttpanel->setCellValue(row, column, 0.0);
    ttpanel->rowNo->setValue(0);
}

void CBF_ButtonTeachDataTo() {
    TeachDataTo();
}

void CBF_ButtonResetTable() {
    ResetTable();
}

void ConnectTeachTableCallbacks() {
    QObject::connect(ttpanel->buttonTeachDataTo, &QPushButton::clicked, ttpanel,
                     CBF_ButtonTeachDataTo);
    QObject::connect(ttpanel->buttonResetTable, &QPushButton::clicked, ttpanel,
                     CBF_ButtonResetTable);
    // The parameter page's own refresh runs InitTableLabel with its warning; an edit of a
    // mode shows at once on this page too.
    for (QComboBox* mode : {parapanel->evalmode, parapanel->trigger})
        QObject::connect(mode, &QComboBox::currentIndexChanged, ttpanel, ShowTableModes);
    QObject::connect(parapanel->maxno, &QSpinBox::valueChanged, ttpanel, ShowTableModes);
}

} // namespace orvix
