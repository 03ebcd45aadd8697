/*
 * Connects the configuration controls to the configuration model and to their callbacks. Most
 * connections follow one pattern: the control's signal first writes the new value into the model
 * through an edit function, then runs the control's CBF_ callback, which therefore already finds
 * the new value in the model. Text fields write on every change, but their callbacks wait for
 * editingFinished. The address history fields have no model write; a commit runs their callback.
 * Everything depends on panels() and the global configurationModel existing before
 * ConnectConfigurationCallbacks runs.
 */
#include "config/ConfigurationCallbacks.h"

#include "config/AddressHistory.h"
#include "config/ComConfPanel.h"
#include "config/ConfigurationModel.h"
#include "config/OutputPathConfPanel.h"
#include "config/ProdParaConfPanel.h"
#include "config/PublishConfPanel.h"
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
#include <QSpinBox>

namespace orvix {

namespace {

// Dereferences the global model, which must be set before the first signal arrives.
ConfigurationModel& Model() {
    return *configurationModel;
}

// A check box reacts to its state, however it changed: a click, the keyboard, or the
// toggle action through which screen readers and UI automation work. The model takes the
// new state first, so the callback finds it there.
template <typename Write, typename Callback>
void OnToggled(QCheckBox* box, Write write, Callback callback) {
    // The box is the connection's context, so the connection ends with the box. Write gets 1 or 0
    // as an int, the form the model stores for a check state.
    QObject::connect(box, &QCheckBox::toggled, box, [write, callback](bool checked) {
        write(checked ? 1 : 0);
        callback();
    });
}

// For boxes that only change the model and have no callback of their own.
template <typename Write> void OnToggled(QCheckBox* box, Write write) {
    OnToggled(box, write, [] {});
}

// The number field's valueChanged carries the new double; the model takes it before the callback
// runs.
template <typename Write, typename Callback>
void OnValue(QDoubleSpinBox* numeric, Write write, Callback callback) {
    QObject::connect(numeric, &QDoubleSpinBox::valueChanged, numeric,
                     [write, callback](double value) {
                         write(value);
                         callback();
                     });
}

// textChanged fires at every change of the text, so the model follows each keystroke; a field that
// needs a callback connects editingFinished separately.
template <typename Write> void OnText(QLineEdit* field, Write write) {
    QObject::connect(field, &QLineEdit::textChanged, field, write);
}

// The commit of a history field: an address typed and confirmed, or one picked from its list.
void OnHistoryCommit(QComboBox* field, void (*callback)()) {
    // lineEdit() exists only when the combo box is editable, so the field must be editable before
    // this runs. Either signal runs the same callback: confirming a typed address, or picking one
    // from the list.
    QObject::connect(field->lineEdit(), &QLineEdit::editingFinished, field, callback);
    QObject::connect(field, &QComboBox::activated, field, callback);
}

// Writes one field of slot `slot`'s settings.
template <typename Field> auto SensorField(int slot, Field SensorConf::*field) {
    // Builds a writer for one member of one slot: for example SensorField(3, &SensorConf::name)
    // stores the given text as slot 3's name through editSensor.
    return [slot, field](const Field& value) {
        Model().editSensor(slot, [&](SensorConf& s) { s.*field = value; });
    };
}

template <typename Field> auto OutputField(Field OutputFileConf::*field) {
    return [field](const Field& value) {
        Model().editOutputFile([&](OutputFileConf& o) { o.*field = value; });
    };
}

auto PublishField(QString PublishConf::*field) {
    return [field](const QString& value) {
        Model().editPublish([&](PublishConf& p) { p.*field = value; });
    };
}

// Wires one row of the sensor panel; every lambda captures its slot, so the callbacks know which
// row changed.
void ConnectSensorSlot(int slot) {
    const SensConfPanel::SlotFields& f = panels().sensconfpanel->slot[slot];
    OnToggled(f.enable, SensorField(slot, &SensorConf::enable),
              [slot] { CBF_CbEnableSensor(slot); });
    OnText(f.name, SensorField(slot, &SensorConf::name));
    // The name goes into the model with each keystroke, but CBF_StringInsNameSensors runs only
    // when the edit is finished.
    QObject::connect(f.name, &QLineEdit::editingFinished, f.name,
                     [slot] { CBF_StringInsNameSensors(slot); });
    OnToggled(f.fixSetvalue, SensorField(slot, &SensorConf::fixSetvalue), CBF_CbFixSetvalueSensors);
    OnToggled(f.fixTolerance, SensorField(slot, &SensorConf::fixTolerance), CBF_CbFixTolSensors);
    // Enable reset has no callback; only the model changes.
    OnToggled(f.enableReset, SensorField(slot, &SensorConf::enableReset));
    OnValue(f.setValue, SensorField(slot, &SensorConf::setvalue), CBF_EditSetvalueSensors);
    OnValue(f.tolerance, SensorField(slot, &SensorConf::tolerance), CBF_EditTolSensors);
    // The select button opens no dialog here; CBF_ButtonSelComSens takes the slot.
    QObject::connect(f.selectCom, &QPushButton::clicked, f.selectCom,
                     [slot] { CBF_ButtonSelComSens(slot); });
}

void ConnectConnectionPopup() {
    ComConfPanel* p = panels().comconfpanel;
    // The popup's controls write nothing into the model here; their callbacks read the controls
    // themselves.
    QObject::connect(p->linkKind, &QComboBox::currentIndexChanged, p, CBF_EditConfComProtocol);
    OnHistoryCommit(p->address, CBF_StringConfIpAdress);
    QObject::connect(p->tryToConnect, &QPushButton::clicked, p, CBF_ButtonConfTryToConnect);
    QObject::connect(p->assign, &QPushButton::clicked, p, CBF_ButtonAssignConSetToSensor);
}

void ConnectProductParameters() {
    for (int k = 1; k <= kProductParameters; ++k) {
        // The model stores the check state for parameter k before CBF_CbEnaProParas runs.
        OnToggled(
            panels().prodparaconfpanel->enable[k],
            [k](int on) { Model().editProdPara([&](ProdParaConf& p) { p.enable[k] = on; }); },
            CBF_CbEnaProParas);
        OnText(panels().prodparaconfpanel->parameter[k], [k](const QString& text) {
            Model().editProdPara([&](ProdParaConf& p) { p.parameter[k] = text; });
        });
        QObject::connect(panels().prodparaconfpanel->parameter[k], &QLineEdit::editingFinished,
                         panels().prodparaconfpanel, [k] { CBF_StringProdPara(k); });
    }
}

void ConnectOutputFile() {
    OutputPathConfPanel* out = panels().outputpathconfpanel;
    OnToggled(out->saveData, OutputField(&OutputFileConf::saveData), CBF_CbEnaSaveData);
    OnText(out->directory, OutputField(&OutputFileConf::directory));
    OnText(out->extension, OutputField(&OutputFileConf::extension));
    OnToggled(out->nameAutomatically, OutputField(&OutputFileConf::filenameAutomatically),
              CBF_CbEnaOutPathAuto);
    OnToggled(out->nameManually, OutputField(&OutputFileConf::filenameManually),
              CBF_CbEnaOutPathMan);
    for (int k = 1; k <= kProductParameters; ++k)
        OnToggled(out->nameParameter[k], [k](int on) {
            Model().editOutputFile([&](OutputFileConf& o) { o.nameParameter[k] = on; });
        });
    for (int column = 1; column <= kRecordColumns; ++column)
        OnToggled(out->saveColumn[column], [column](int on) {
            Model().editOutputFile([&](OutputFileConf& o) { o.saveColumn[column] = on; });
        });
    QObject::connect(out->selectDirectory, &QPushButton::clicked, out, CBF_ButtonSelOutDir);
}

void ConnectRecordMode() {
    RecordConfPanel* rec = panels().recordconfpanel;
    // The model takes the new index as the recording mode before CBF_EditSelectDataRec runs, so
    // the callback sees the new mode.
    QObject::connect(rec->recordMode, &QComboBox::currentIndexChanged, rec, [](int mode) {
        Model().editRecMode([mode](RecModeConf& r) { r.mode = static_cast<u16>(mode); });
        CBF_EditSelectDataRec();
    });
    // Interval and count are stored as 16-bit words, with no callback.
    QObject::connect(rec->interval, &QSpinBox::valueChanged, rec, [](int seconds) {
        Model().editRecMode([seconds](RecModeConf& r) { r.interval = static_cast<u16>(seconds); });
    });
    QObject::connect(rec->recordCount, &QSpinBox::valueChanged, rec, [](int count) {
        Model().editRecMode([count](RecModeConf& r) { r.values = static_cast<u16>(count); });
    });
}

// The publishing fields only change the model; they have no callbacks.
void ConnectPublishing() {
    PublishConfPanel* p = panels().publishconfpanel;
    OnText(p->broker, PublishField(&PublishConf::url));
    OnText(p->topicPrefix, PublishField(&PublishConf::topicPrefix));
    OnText(p->caFile, PublishField(&PublishConf::caFile));
    OnText(p->user, PublishField(&PublishConf::user));
    OnText(p->passwordFile, PublishField(&PublishConf::passwordFile));
    OnText(p->passwordVariable, PublishField(&PublishConf::passwordVariable));
}

} // namespace

// Run only once, after every panel exists and BindConfigurationPanels has shown the model, because
// a second call would connect every signal twice.
void ConnectConfigurationCallbacks() {
    for (int slot = 1; slot <= kSensorSlots; ++slot)
        ConnectSensorSlot(slot);
    ConnectConnectionPopup();
    ConnectProductParameters();
    ConnectOutputFile();
    ConnectRecordMode();
    ConnectPublishing();
    // The connection page's host field shares the history commit pattern, with CBF_StringIpAdress
    // as its callback.
    OnHistoryCommit(panels().interfacepanel->hostField, CBF_StringIpAdress);
}

} // namespace orvix
