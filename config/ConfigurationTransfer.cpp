/*
 * Copies the configuration between the four configuration panels' widgets, reached through global
 * panel pointers, and the Conf structs. Each Get function builds a section from the widgets'
 * current state, and each Set function writes one into them field by field.
 * ConfigurationFromPanels and ConfigurationToPanels run these for slots 1..8, then the product
 * parameters, output file and record mode. The panels must exist before any of these is called.
 */
#include "config/ConfigurationTransfer.h"

#include "config/OutputPathConfPanel.h"
#include "config/ProdParaConfPanel.h"
#include "config/RecordConfPanel.h"
#include "config/SensConfPanel.h"
#include "toolkit/Panels.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>

namespace orvix {

namespace {

// A checked box gives 1 and an unchecked one gives 0, matching the 0/1 flags of the Conf structs.
int Flag(const QCheckBox* box) {
    return box->isChecked() ? 1 : 0;
}

// Any nonzero flag checks the box.
void SetFlag(QCheckBox* box, int value) {
    box->setChecked(value != 0);
}

} // namespace

// slot indexes the panel's slot array without a check, so callers pass 1..8. The link kind and
// port values are cast to u16.
SensorConf GetSensorConf(int slot) {
    const SensConfPanel::SlotFields& f = sensconfpanel->slot[slot];
    SensorConf conf;
    conf.name = f.name->text();
    conf.enable = Flag(f.enable);
    conf.fixSetvalue = Flag(f.fixSetvalue);
    conf.fixTolerance = Flag(f.fixTolerance);
    conf.enableReset = Flag(f.enableReset);
    conf.setvalue = f.setValue->value();
    conf.tolerance = f.tolerance->value();
    conf.comProtocol = static_cast<u16>(f.linkKind->value());
    conf.comPort = static_cast<u16>(f.comPort->value());
    conf.ipAddress = f.address->text();
    conf.portNumber = f.portNumber->text();
    return conf;
}

// Every field of conf is written, so the slot's widgets afterwards show this section rather than
// what the operator had typed.
void SetSensorConf(int slot, const SensorConf& conf) {
    SensConfPanel::SlotFields& f = sensconfpanel->slot[slot];
    f.name->setText(conf.name);
    SetFlag(f.enable, conf.enable);
    SetFlag(f.fixSetvalue, conf.fixSetvalue);
    SetFlag(f.fixTolerance, conf.fixTolerance);
    SetFlag(f.enableReset, conf.enableReset);
    f.setValue->setValue(conf.setvalue);
    f.tolerance->setValue(conf.tolerance);
    f.linkKind->setValue(conf.comProtocol);
    f.comPort->setValue(conf.comPort);
    f.address->setText(conf.ipAddress);
    f.portNumber->setText(conf.portNumber);
}

// askedValue stays unset for every k, because this reads only the check boxes and texts.
ProdParaConf GetProdParaConf() {
    ProdParaConf conf;
    for (int k = 1; k <= kProductParameters; ++k) {
        conf.enable[k] = Flag(prodparaconfpanel->enable[k]);
        conf.parameter[k] = prodparaconfpanel->parameter[k]->text();
    }
    return conf;
}

void SetProdParaConf(const ProdParaConf& conf) {
    for (int k = 1; k <= kProductParameters; ++k) {
        SetFlag(prodparaconfpanel->enable[k], conf.enable[k]);
        prodparaconfpanel->parameter[k]->setText(conf.parameter[k]);
    }
}

OutputFileConf GetOutputFileConf() {
    const OutputPathConfPanel* p = outputpathconfpanel;
    OutputFileConf conf;
    conf.saveData = Flag(p->saveData);
    conf.directory = p->directory->text();
    conf.extension = p->extension->text();
    conf.filenameManually = Flag(p->nameManually);
    conf.filenameAutomatically = Flag(p->nameAutomatically);
    for (int k = 1; k <= kProductParameters; ++k)
        conf.nameParameter[k] = Flag(p->nameParameter[k]);
    for (int column = 1; column <= kRecordColumns; ++column)
        conf.saveColumn[column] = Flag(p->saveColumn[column]);
    return conf;
}

void SetOutputFileConf(const OutputFileConf& conf) {
    OutputPathConfPanel* p = outputpathconfpanel;
    SetFlag(p->saveData, conf.saveData);
    p->directory->setText(conf.directory);
    p->extension->setText(conf.extension);
    SetFlag(p->nameManually, conf.filenameManually);
    SetFlag(p->nameAutomatically, conf.filenameAutomatically);
    for (int k = 1; k <= kProductParameters; ++k)
        SetFlag(p->nameParameter[k], conf.nameParameter[k]);
    for (int column = 1; column <= kRecordColumns; ++column)
        SetFlag(p->saveColumn[column], conf.saveColumn[column]);
}

// The selector's index is taken as the mode itself.
RecModeConf GetRecModeConf() {
    RecModeConf conf;
    conf.mode = static_cast<u16>(recordconfpanel->recordMode->currentIndex());
    conf.interval = static_cast<u16>(recordconfpanel->interval->value());
    conf.values = static_cast<u16>(recordconfpanel->recordCount->value());
    return conf;
}

void SetRecModeConf(const RecModeConf& conf) {
    // The selector offers modes 0..2; another number is not a valid mode and takes the
    // default.
    const bool known = conf.mode < recordconfpanel->recordMode->count();
    // For example, with three entries, mode 5 fails the test 5 < 3 and index 0, the default mode,
    // is selected, while mode 2 is selected as it stands.
    recordconfpanel->recordMode->setCurrentIndex(known ? conf.mode : RecModeConf{}.mode);
    recordconfpanel->interval->setValue(conf.interval);
    recordconfpanel->recordCount->setValue(conf.values);
}

// publish stays default-constructed with every field empty, so a configuration built from the
// panels alone publishes nothing.
Configuration ConfigurationFromPanels() {
    Configuration conf;
    for (int slot = 1; slot <= kSensorSlots; ++slot)
        conf.sensor[slot] = GetSensorConf(slot);
    conf.prodPara = GetProdParaConf();
    conf.outputFile = GetOutputFileConf();
    conf.recMode = GetRecModeConf();
    return conf;
}

// conf.publish is not used here.
void ConfigurationToPanels(const Configuration& conf) {
    for (int slot = 1; slot <= kSensorSlots; ++slot)
        SetSensorConf(slot, conf.sensor[slot]);
    SetProdParaConf(conf.prodPara);
    SetOutputFileConf(conf.outputFile);
    SetRecModeConf(conf.recMode);
}

} // namespace orvix
