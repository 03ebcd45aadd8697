#include "app/ScopeCallbacks.h"

#include "app/ToolMainPanel.h"
#include "base/AppState.h"
#include "calib/CalibCallbacks.h"
#include "scope/ConnectionCallbacks.h"
#include "scope/ParaCallbacks.h"
#include "scope/ParaPanel.h"
#include "scope/ParaRules.h"
#include "scope/TeachTablePanel.h"
#include "toolkit/Panels.h"
#include "toolkit/ToolWindow.h"
#include "toolkit/UnsentMarks.h"

#include <QComboBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QTableWidget>

namespace orvix {

namespace {

// The marks of the parameter and teach table pages' values edited since the last transfer,
// kept by the tool window.
UnsentMarks* ParameterMarks() {
    const ToolMainPanel* tool = panels().toolmainpanel;
    return tool ? tool->findChild<UnsentMarks*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

void WatchParameterPages() {
    ParaPanel* p = panels().parapanel;
    UnsentMarks* parameterMarks = new UnsentMarks(panels().toolmainpanel);
    parameterMarks->watch(p->power);
    for (QComboBox* selector :
         {p->pmod, p->evalmode, p->digitalout, p->trigger, p->extteach, p->bias})
        parameterMarks->watch(selector);
    for (QSpinBox* numeric : {p->average, p->hold, p->intlim, p->maxno, p->anaoutbeg, p->anaoutend,
                              p->sttrsh, p->profilbeg, p->profilend})
        parameterMarks->watch(numeric);
    parameterMarks->watch(panels().ttpanel->table);
}

// SEND leaves the pages showing what the sensor or the file holds, unless the exchange
// failed: then the edits are still not sent and stay marked. (A read marks the pages as
// transferred by itself, whoever starts it.)
void SendAndAccept() {
    const int timeoutsBefore = PopupTimeoutCount();
    CBF_ButtonSend();
    if (PopupTimeoutCount() == timeoutsBefore)
        AcceptParameterPages();
}

void ShowChecked(QPushButton* toggle, bool checked) {
    const QSignalBlocker quiet(toggle);
    toggle->setChecked(checked);
}

// The connection page opens whether or not the calibration's settings went back: a sensor
// that did not answer them leads there anyway.
void LeaveForConnectPage() {
    static_cast<void>(LeaveCalibration());
    CBF_ButtonConnect();
}

void LeaveForParaPage() {
    if (LeaveCalibration())
        CBF_ButtonPara();
}

void LeaveForTeachTablePage() {
    if (LeaveCalibration())
        CBF_ButtonTeachTable();
}

void ApplyTarget(int toggled, bool on) {
    const TargetSelection selection = SelectTarget(toggled, on);
    target = selection.target;
    ShowChecked(panels().toolmainpanel->selectRAM, selection.ram);
    ShowChecked(panels().toolmainpanel->selectEEPROM, selection.eeprom);
    ShowChecked(panels().toolmainpanel->selectFILE, selection.file);
}

} // namespace

void CBF_SelectRAM(bool on) {
    ApplyTarget(RAM, on);
}

void CBF_SelectEEPROM(bool on) {
    ApplyTarget(EEPROM, on);
}

void CBF_SelectFILE(bool on) {
    ApplyTarget(DATFILE, on);
}

void AcceptParameterPages() {
    if (UnsentMarks* parameterMarks = ParameterMarks())
        parameterMarks->accept();
}

void CBF_ButtonPara() {
    ShowChildPanel(kParameterPage);
}

void CBF_ButtonTeachTable() {
    ShowChildPanel(kTeachTablePage);
}

void ConnectScopeParaCallbacks() {
    ToolMainPanel* tool = panels().toolmainpanel;
    const struct {
        QPushButton* button;
        void (*callback)();
    } buttons[] = {
        {tool->buttonConnect, LeaveForConnectPage},
        {tool->buttonPara, LeaveForParaPage},
        {tool->buttonTeachTable, LeaveForTeachTablePage},
        {tool->buttonCalibration, CBF_ButtonCalibrate},
        {tool->buttonSend, SendAndAccept},
        {tool->buttonGet, CBF_ButtonGet},
    };
    for (const auto& b : buttons)
        QObject::connect(b.button, &QPushButton::clicked, tool, b.callback);
    // The state change, not only a click: the accessibility toggle action emits no click.
    // The callbacks set the toggles again with their signals blocked.
    QObject::connect(tool->selectRAM, &QPushButton::toggled, tool, CBF_SelectRAM);
    QObject::connect(tool->selectEEPROM, &QPushButton::toggled, tool, CBF_SelectEEPROM);
    QObject::connect(tool->selectFILE, &QPushButton::toggled, tool, CBF_SelectFILE);
    ConnectParaPageCallbacks();
    ConnectConnectionPageCallbacks();
    WatchParameterPages();
}

} // namespace orvix
