#include "config/ConfigurationCallbacks.h"

#include "config/AddressHistory.h"
#include "config/ComConfPanel.h"
#include "config/OutputPathConfPanel.h"
#include "config/ProdParaConfPanel.h"
#include "config/RecordConfPanel.h"
#include "config/RecordingConfiguration.h"
#include "config/SensConfPanel.h"
#include "config/SensorConfiguration.h"
#include "link/InterfacePanel.h"
#include "toolkit/Panels.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>

namespace orvix {

namespace {

// The commit of a history field: an address typed and confirmed, or one picked from its list.
void OnHistoryCommit(QComboBox* field, void (*callback)()) {
    QObject::connect(field->lineEdit(), &QLineEdit::editingFinished, field, callback);
    QObject::connect(field, &QComboBox::activated, field, callback);
}

void ConnectSensorSlot(int slot) {
    const SensConfPanel::SlotFields& f = sensconfpanel->slot[slot];
    QObject::connect(f.enable, &QCheckBox::clicked, f.enable, [slot] { CBF_CbEnableSensor(slot); });
    QObject::connect(f.name, &QLineEdit::editingFinished, f.name,
                     [slot] { CBF_StringInsNameSensors(slot); });
    QObject::connect(f.fixSetvalue, &QCheckBox::clicked, f.fixSetvalue, CBF_CbFixSetvalueSensors);
    QObject::connect(f.fixTolerance, &QCheckBox::clicked, f.fixTolerance, CBF_CbFixTolSensors);
    QObject::connect(f.enableReset, &QCheckBox::clicked, f.enableReset, CBF_CbEnaResetSensors);
    QObject::connect(f.setValue, &QDoubleSpinBox::valueChanged, f.setValue,
                     CBF_EditSetvalueSensors);
    QObject::connect(f.tolerance, &QDoubleSpinBox::valueChanged, f.tolerance, CBF_EditTolSensors);
    QObject::connect(f.selectCom, &QPushButton::clicked, f.selectCom,
                     [slot] { CBF_ButtonSelComSens(slot); });
}

void ConnectConnectionPopup() {
    ComConfPanel* p = comconfpanel;
    QObject::connect(p->linkKind, &QComboBox::currentIndexChanged, p, CBF_EditConfComProtocol);
    OnHistoryCommit(p->address, CBF_StringConfIpAdress);
    QObject::connect(p->tryToConnect, &QPushButton::clicked, p, CBF_ButtonConfTryToConnect);
    QObject::connect(p->assign, &QPushButton::clicked, p, CBF_ButtonAssignConSetToSensor);
}

void ConnectRecordingPanels() {
    for (int k = 1; k <= kProductParameters; ++k) {
        QObject::connect(prodparaconfpanel->enable[k], &QCheckBox::clicked, prodparaconfpanel,
                         CBF_CbEnaProParas);
        QObject::connect(prodparaconfpanel->parameter[k], &QLineEdit::editingFinished,
                         prodparaconfpanel, [k] { CBF_StringProdPara(k); });
    }
    OutputPathConfPanel* out = outputpathconfpanel;
    QObject::connect(out->saveData, &QCheckBox::clicked, out, CBF_CbEnaSaveData);
    QObject::connect(out->nameAutomatically, &QCheckBox::clicked, out, CBF_CbEnaOutPathAuto);
    QObject::connect(out->nameManually, &QCheckBox::clicked, out, CBF_CbEnaOutPathMan);
    QObject::connect(out->selectDirectory, &QPushButton::clicked, out, CBF_ButtonSelOutDir);
    QObject::connect(recordconfpanel->recordMode, &QComboBox::currentIndexChanged, recordconfpanel,
                     CBF_EditSelectDataRec);
}

} // namespace

void ConnectConfigurationCallbacks() {
    for (int slot = 1; slot <= kSensorSlots; ++slot)
        ConnectSensorSlot(slot);
    ConnectConnectionPopup();
    ConnectRecordingPanels();
    OnHistoryCommit(interfacepanel->hostField, CBF_StringIpAdress);
}

} // namespace orvix
