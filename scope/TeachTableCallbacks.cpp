#include "scope/TeachTableCallbacks.h"

#include "protocol/ParameterBlock.h"
#include "scope/ParaCallbacks.h"
#include "scope/ParaPanel.h"
#include "scope/ParaRules.h"
#include "scope/TeachTablePanel.h"
#include "toolkit/Panels.h"
#include "toolkit/Popups.h"

#include <QComboBox>
#include <QSpinBox>
#include <QTableWidget>

namespace orvix {

namespace {

// Rows the sensor checks are labelled dark green, the others red.
const QColor kCheckedRow(0x00, 0x80, 0x00);
const QColor kUncheckedRow(0xFF, 0x00, 0x00);

void SetCaptions(const QStringList& captions) {
    for (int column = 0; column < captions.size(); ++column)
        ttpanel->table->horizontalHeaderItem(column)->setText(captions[column]);
}

void ShowCaptions(u16 mode, u16 triggerShown) {
    if (mode == 0) {
        SetCaptions({QStringLiteral("NORM"), QStringLiteral("N TOL"), QStringLiteral("INT"),
                     QStringLiteral("I TOL")});
    } else if (mode == 1) {
        const bool profile = triggerShown == kTriggerSelf || triggerShown == kTriggerExt3;
        SetCaptions({QStringLiteral("GF"), QStringLiteral("GF TOL"),
                     profile ? QStringLiteral("PP TOL") : QString(), QString()});
    }
}

void ShowRowColours(int checked) {
    for (int row = 0; row < TeachTablePanel::kRows; ++row)
        ttpanel->table->verticalHeaderItem(row)->setForeground(row < checked ? kCheckedRow
                                                                             : kUncheckedRow);
}

} // namespace

void ShowTableModes() {
    const u16 mode = Code(parapanel->evalmode);
    ShowCaptions(mode, Code(parapanel->trigger));
    if (mode <= 1)
        ttpanel->setCellDecimals(mode);
    ShowRowColours(parapanel->maxno->value());
}

void InitTableLabel() {
    if (MaxNoTooHigh(parapanel->maxno->value(), Code(parapanel->digitalout)))
        MessagePopup(QStringLiteral("INFO!"), kMaxNoWarning);
    ShowTableModes();
}

} // namespace orvix
