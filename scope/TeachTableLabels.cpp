/*
 * Sets the teach table's column captions and row label colours from the parameter page's
 * evaluation mode, trigger, MAXVEC-No. and output mode. It warns first when MAXVEC-No. is too high
 * for a DIRECT output, and writes straight into the table's header items.
 */
#include "scope/TeachTableLabels.h"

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

const QColor kCheckedRow(0x00, 0x80, 0x00);
const QColor kUncheckedRow(0xFF, 0x00, 0x00);

void SetCaptions(const QStringList& captions) {
    // Only as many headers as there are captions are written.
    for (int column = 0; column < captions.size(); ++column)
        ttpanel->table->horizontalHeaderItem(column)->setText(captions[column]);
}

} // namespace

void InitTableLabel() {
    const int trigger = Code(parapanel->trigger);
    const int mode = Code(parapanel->evalmode);
    if (mode == 0) {
        SetCaptions({QStringLiteral("NORM"), QStringLiteral("N TOL"), QStringLiteral("INT"),
                     QStringLiteral("I TOL")});
    } else if (mode == 1) {
        // In mode 1, column 3 is captioned PP TOL only for SELF and EXT3, and column 4 is always
        // blank. Modes other than 0 and 1 keep their old captions.
        const bool profile = trigger == kTriggerSelf || trigger == kTriggerExt3;
        SetCaptions({QStringLiteral("GF"), QStringLiteral("GF TOL"),
                     profile ? QStringLiteral("PP TOL") : QString(), QString()});
    }
    const int maxnoShown = parapanel->maxno->value();
    if (MaxNoTooHigh(maxnoShown, Code(parapanel->digitalout)))
        MessagePopup(QStringLiteral("INFO!"), kMaxNoWarning);
    ColourRowLabels(maxnoShown);
}

void ColourRowLabels(int maxnoShown) {
    for (int row = 0; row < TeachTablePanel::kRows; ++row)
        ttpanel->table->verticalHeaderItem(row)->setForeground(row < maxnoShown ? kCheckedRow
                                                                                : kUncheckedRow);
}

} // namespace orvix
