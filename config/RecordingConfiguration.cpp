/*
 * Callbacks that keep the configuration popups consistent with configurationModel. Each one reads
 * the model, shows, hides or enables widgets, and where needed writes derived flags back into the
 * model. Manual and automatic naming are kept as opposite flags.
 */
#include "config/RecordingConfiguration.h"

#include "base/FileNameSigns.h"
#include "config/ConfigurationModel.h"
#include "config/OutputPathConfPanel.h"
#include "config/ProdParaConfPanel.h"
#include "config/RecordConfPanel.h"
#include "toolkit/Panels.h"
#include "toolkit/Popups.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QSpinBox>

namespace orvix {

namespace {

// Shows or hides the ten file-name boxes: only with automatic naming while data are saved.
void ShowNameParameterBoxes(bool automatic) {
    // saveData must equal 1 exactly, and automatic naming alone is not enough to show the boxes.
    const bool visible = automatic && configurationModel->outputFile().saveData == 1;
    for (int k = 1; k <= kProductParameters; ++k)
        panels().outputpathconfpanel->nameParameter[k]->setVisible(visible);
}

} // namespace

// Each disabled parameter has its file-name flag cleared in the model, one edit per parameter, so
// a disabled parameter cannot stay in automatic names. Its text field and name box are also
// disabled.
void EnaProParas() {
    for (int k = 1; k <= kProductParameters; ++k) {
        const bool enabled = configurationModel->prodPara().enable[k] != 0;
        panels().prodparaconfpanel->parameter[k]->setEnabled(enabled);
        if (!enabled)
            configurationModel->editOutputFile([k](OutputFileConf& o) { o.nameParameter[k] = 0; });
        panels().outputpathconfpanel->nameParameter[k]->setEnabled(enabled);
    }
}

void EnaSaveData() {
    panels().outputpathconfpanel->savingFields->setVisible(
        configurationModel->outputFile().saveData == 1);
}

// Makes manual naming the opposite of automatic naming. For example, ticking automatic (1) sets
// filenameManually to false and shows the boxes if data are saved.
void EnaOutPathAuto() {
    const bool automatic = configurationModel->outputFile().filenameAutomatically != 0;
    configurationModel->editOutputFile(
        [automatic](OutputFileConf& o) { o.filenameManually = !automatic; });
    ShowNameParameterBoxes(automatic);
}

void EnaOutPathMan() {
    // Automatic naming here is derived as "manual is 0", the mirror of EnaOutPathAuto.
    const bool automatic = configurationModel->outputFile().filenameManually == 0;
    configurationModel->editOutputFile(
        [automatic](OutputFileConf& o) { o.filenameAutomatically = automatic; });
    ShowNameParameterBoxes(automatic);
}

void EditSelectDataRec() {
    const int mode = configurationModel->recMode().mode;
    panels().recordconfpanel->interval->setVisible(mode <= 1);
    panels().recordconfpanel->recordCount->setVisible(mode == 0);
}

void CBF_CbEnaProParas() {
    EnaProParas();
}

void CBF_StringProdPara(int k) {
    // The warning is only shown; the parameter text stays in the model unchanged.
    if (const QString warning = FileNameWarning(configurationModel->prodPara().parameter[k]);
        !warning.isEmpty())
        MessagePopup(QStringLiteral("ATTENTION!"), warning);
}

// Running Auto and then Man is consistent: after Auto sets manual to !automatic, Man derives the
// same automatic value again. Both calls re-evaluate the name boxes against the new saveData.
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
    // The model is changed only when the popup returns a positive result; otherwise the previous
    // directory stays.
    if (DirSelectPopup(QStringLiteral("D"), QStringLiteral("Select Directory"), chosen) > 0)
        configurationModel->editOutputFile([&chosen](OutputFileConf& o) { o.directory = chosen; });
}

void CBF_EditSelectDataRec() {
    EditSelectDataRec();
}

} // namespace orvix
