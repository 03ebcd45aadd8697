#include "app/ScopeCallbacks.h"

#include "app/ToolMainPanel.h"
#include "base/AppState.h"
#include "scope/ConnectionCallbacks.h"
#include "scope/ParaCallbacks.h"
#include "scope/ParaRules.h"
#include "toolkit/Panels.h"
#include "toolkit/ToolWindow.h"

#include <QPushButton>

namespace orvix {

namespace {

void ApplyTarget(int toggled, bool on) {
    const TargetSelection selection = SelectTarget(toggled, on);
    target = selection.target;
    toolmainpanel->selectRAM->setChecked(selection.ram);
    toolmainpanel->selectEEPROM->setChecked(selection.eeprom);
    toolmainpanel->selectFILE->setChecked(selection.file);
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

void CBF_ButtonPara() {
    ShowChildPanel(kParameterPage);
}

void CBF_ButtonTeachTable() {
    ShowChildPanel(kTeachTablePage);
}

void CBF_ButtonCalibration() {
    ShowChildPanel(kCalibrationPage);
}

void ConnectScopeParaCallbacks() {
    ToolMainPanel* tool = toolmainpanel;
    const struct {
        QPushButton* button;
        void (*callback)();
    } buttons[] = {
        {tool->buttonConnect, CBF_ButtonConnect},
        {tool->buttonPara, CBF_ButtonPara},
        {tool->buttonTeachTable, CBF_ButtonTeachTable},
        {tool->buttonCalibration, CBF_ButtonCalibration},
        {tool->buttonSend, CBF_ButtonSend},
        {tool->buttonGet, CBF_ButtonGet},
    };
    for (const auto& b : buttons)
        QObject::connect(b.button, &QPushButton::clicked, tool, b.callback);
    // clicked, not toggled: the toggles are set again by the callbacks themselves.
    QObject::connect(tool->selectRAM, &QPushButton::clicked, tool, CBF_SelectRAM);
    QObject::connect(tool->selectEEPROM, &QPushButton::clicked, tool, CBF_SelectEEPROM);
    QObject::connect(tool->selectFILE, &QPushButton::clicked, tool, CBF_SelectFILE);
    ConnectParaPageCallbacks();
    ConnectConnectionPageCallbacks();
}

} // namespace orvix
