/*
 * Copies the configuration model into the configuration panels' controls and keeps them in step.
 * Each Show function writes every field of one model section into its panel.
 * BindConfigurationPanels connects each change signal of the model to the matching Show function,
 * then runs all of them once, so the panels start with the current values instead of waiting for
 * the first change. A sensor change carries its slot number, so only that slot's row is written
 * again.
 */
#include "config/ConfigurationBinding.h"

#include "config/ConfigurationModel.h"
#include "config/OutputPathConfPanel.h"
#include "config/ProdParaConfPanel.h"
#include "config/PublishConfPanel.h"
#include "config/RecordConfPanel.h"
#include "config/SensConfPanel.h"
#include "toolkit/Panels.h"
#include "toolkit/ShowValue.h"

namespace orvix {

namespace {

// The slot indexes the panel's row array directly; the callers pass 1 .. kSensorSlots.
void ShowSensor(const ConfigurationModel& model, int slot) {
    const SensorConf& s = model.sensor(slot);
    const SensConfPanel::SlotFields& f = panels().sensconfpanel->slot[slot];
    ShowChecked(f.enable, s.enable);
    ShowText(f.name, s.name);
    ShowChecked(f.fixSetvalue, s.fixSetvalue);
    ShowValue(f.setValue, s.setvalue);
    ShowChecked(f.fixTolerance, s.fixTolerance);
    ShowValue(f.tolerance, s.tolerance);
    ShowChecked(f.enableReset, s.enableReset);
    ShowValue(f.linkKind, s.comProtocol);
    ShowValue(f.comPort, s.comPort);
    ShowText(f.address, s.ipAddress);
    ShowText(f.portNumber, s.portNumber);
}

void ShowProdPara(const ConfigurationModel& model) {
    const ProdParaConf& p = model.prodPara();
    // Product parameters are numbered from 1, and both the panel's arrays and the model's arrays
    // are indexed by that number.
    for (int k = 1; k <= kProductParameters; ++k) {
        ShowChecked(panels().prodparaconfpanel->enable[k], p.enable[k]);
        ShowText(panels().prodparaconfpanel->parameter[k], p.parameter[k]);
    }
}

void ShowOutputFile(const ConfigurationModel& model) {
    const OutputFileConf& o = model.outputFile();
    OutputPathConfPanel* p = panels().outputpathconfpanel;
    ShowChecked(p->saveData, o.saveData);
    ShowText(p->directory, o.directory);
    ShowText(p->extension, o.extension);
    ShowChecked(p->nameManually, o.filenameManually);
    ShowChecked(p->nameAutomatically, o.filenameAutomatically);
    for (int k = 1; k <= kProductParameters; ++k)
        ShowChecked(p->nameParameter[k], o.nameParameter[k]);
    // Record columns are likewise numbered from 1 .. kRecordColumns in the panel and in the model.
    for (int column = 1; column <= kRecordColumns; ++column)
        ShowChecked(p->saveColumn[column], o.saveColumn[column]);
}

void ShowRecMode(const ConfigurationModel& model) {
    const RecModeConf& r = model.recMode();
    // The stored mode is shown as the combo box's selected index, so the order of the mode list
    // must match the stored numbers.
    ShowIndex(panels().recordconfpanel->recordMode, r.mode);
    ShowValue(panels().recordconfpanel->interval, r.interval);
    ShowValue(panels().recordconfpanel->recordCount, r.values);
}

void ShowPublish(const ConfigurationModel& model) {
    const PublishConf& p = model.publish();
    ShowText(panels().publishconfpanel->broker, p.url);
    ShowText(panels().publishconfpanel->topicPrefix, p.topicPrefix);
    ShowText(panels().publishconfpanel->caFile, p.caFile);
    ShowText(panels().publishconfpanel->user, p.user);
    ShowText(panels().publishconfpanel->passwordFile, p.passwordFile);
    ShowText(panels().publishconfpanel->passwordVariable, p.passwordVariable);
}

} // namespace

void BindConfigurationPanels(const ConfigurationModel& model) {
    // The lambdas keep only this pointer, so the model must outlive the panels. Each connection
    // has its panel as context and ends when that panel is destroyed.
    const ConfigurationModel* m = &model;
    QObject::connect(m, &ConfigurationModel::sensorChanged, panels().sensconfpanel,
                     [m](int slot) { ShowSensor(*m, slot); });
    QObject::connect(m, &ConfigurationModel::prodParaChanged, panels().prodparaconfpanel,
                     [m] { ShowProdPara(*m); });
    QObject::connect(m, &ConfigurationModel::outputFileChanged, panels().outputpathconfpanel,
                     [m] { ShowOutputFile(*m); });
    QObject::connect(m, &ConfigurationModel::recModeChanged, panels().recordconfpanel,
                     [m] { ShowRecMode(*m); });
    QObject::connect(m, &ConfigurationModel::publishChanged, panels().publishconfpanel,
                     [m] { ShowPublish(*m); });
    // The first fill: without it, the panels would show their constructed values until the model
    // changed.
    for (int slot = 1; slot <= kSensorSlots; ++slot)
        ShowSensor(model, slot);
    ShowProdPara(model);
    ShowOutputFile(model);
    ShowRecMode(model);
    ShowPublish(model);
}

} // namespace orvix
