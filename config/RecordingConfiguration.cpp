#include "config/RecordingConfiguration.h"

#include "config/NameCheck.h"
#include "config/OutputPathConfPanel.h"
#include "config/ProdParaConfPanel.h"
#include "config/RecordConfPanel.h"
#include "toolkit/Panels.h"
#include "toolkit/Popups.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>

namespace orvix {

int saveData = 0;

namespace {

// Shows or hides the ten file-name boxes: only with automatic naming while data are saved.
void ShowNameParameterBoxes(bool automatic) {
    saveData = outputpathconfpanel->saveData->isChecked() ? 1 : 0;
    const bool visible = automatic && saveData == 1;
    for (int k = 1; k <= kProductParameters; ++k)
        outputpathconfpanel->nameParameter[k]->setVisible(visible);
}

} // namespace

void EnaProParas() {
    for (int k = 1; k <= kProductParameters; ++k) {
        const bool enabled = prodparaconfpanel->enable[k]->isChecked();
        prodparaconfpanel->parameter[k]->setEnabled(enabled);
        if (!enabled)
            outputpathconfpanel->nameParameter[k]->setChecked(false);
        outputpathconfpanel->nameParameter[k]->setEnabled(enabled);
    }
}

void EnaSaveData() {
    saveData = outputpathconfpanel->saveData->isChecked() ? 1 : 0;
    outputpathconfpanel->savingFields->setVisible(saveData == 1);
}

void EnaOutPathAuto() {
    const bool automatic = outputpathconfpanel->nameAutomatically->isChecked();
    outputpathconfpanel->nameManually->setChecked(!automatic);
    ShowNameParameterBoxes(automatic);
}

void EnaOutPathMan() {
    const bool automatic = !outputpathconfpanel->nameManually->isChecked();
    outputpathconfpanel->nameAutomatically->setChecked(automatic);
    ShowNameParameterBoxes(automatic);
}

void EditSelectDataRec() {
    const int mode = recordconfpanel->recordMode->currentIndex();
    if (mode < 0 || mode > 2)
        return;
    recordconfpanel->interval->setVisible(mode <= 1);
    recordconfpanel->recordCount->setVisible(mode == 0);
}

void CBF_CbEnaProParas() {
    EnaProParas();
}

void CBF_StringProdPara(int k) {
    if (ContainsForbiddenSign(prodparaconfpanel->parameter[k]->text()))
        MessagePopup(QStringLiteral("ATTENTION!"), kForbiddenSignsWarning);
}

void CBF_CbEnaSaveData() {
    EnaSaveData();
    EnaOutPathAuto();
    EnaOutPathMan();
}

void CBF_CbEnaOutPathAuto() {
    EnaOutPathAuto();
}
void CBF_CbEnaOutPathMan() {
    EnaOutPathMan();
}

void CBF_ButtonSelOutDir() {
    QString chosen;
    if (DirSelectPopup(QStringLiteral("D"), QStringLiteral("Select Directory"), chosen) > 0)
        outputpathconfpanel->directory->setText(chosen);
}

void CBF_EditSelectDataRec() {
    EditSelectDataRec();
}

} // namespace orvix
