#include "app/PanelCallbacks.h"

#include "access/ChangePwPanel.h"
#include "access/PasswordPanel.h"
#include "app/Shell.h"
#include "app/ToolMainPanel.h"
#include "base/AppState.h"
#include "calib/CalibCallbacks.h"
#include "calib/ScaleAxisPanel.h"
#include "config/ComConfPanel.h"
#include "config/OutputPathConfPanel.h"
#include "config/ProdParaConfPanel.h"
#include "config/PublishConfPanel.h"
#include "config/RecordConfPanel.h"
#include "config/SensConfPanel.h"
#include "link/TcpLink.h"
#include "monitor/MainPanel.h"
#include "monitor/RecordingSession.h"
#include "scope/GfPanel.h"
#include "scope/VecPanel.h"
#include "toolkit/Panels.h"
#include "toolkit/Popups.h"

#include <QApplication>

namespace orvix {

namespace {

const QString kConfigurationReminder =
    QStringLiteral("Configuration datas have been recognised. \nDo not forget to save the "
                   "configurations to file.");

const QString kEndDuringRunQuestion =
    QStringLiteral("A data recording is running.\nStop the recording and end the program?");

void remindAndRemove(QWidget* panel) {
    MessagePopup(QStringLiteral("INFO!"), kConfigurationReminder);
    RemovePopup(panel);
}

} // namespace

void CBF_P() {
    // A close box clicked by mistake must not end a run: the default keeps it going.
    if (recordingSession->recording() &&
        ConfirmPopup(QStringLiteral("ATTENTION!"), kEndDuringRunQuestion, ConfirmDefault::No) != 1)
        return;
    poll = 0;
    recordingSession->StopDataRec();
    QApplication::quit();
}

void CBF_TOOLMAINP() {
    static_cast<void>(LeaveCalibration()); // before the conversation closes
    poll = 0;
    mainpanel->show();
    toolmainpanel->hide();
    DisconnectTcpIp();
}

void CBF_SENSCONFP() {
    remindAndRemove(sensconfpanel);
}
void CBF_OUTPUTP() {
    remindAndRemove(outputpathconfpanel);
}
void CBF_RECCONFP() {
    remindAndRemove(recordconfpanel);
}
void CBF_PUBLISHCONFP() {
    remindAndRemove(publishconfpanel);
}

void CBF_PRODPARAP() {
    DisconnectTcpIp();
    remindAndRemove(prodparaconfpanel);
}

void CBF_COMCONFP() {
    RemovePopup(comconfpanel);
}
void CBF_PASSWORDP() {
    RemovePopup(passwordpanel);
}
void CBF_CHANGEPWP() {
    RemovePopup(changepwpanel);
}
void CBF_SCALEAXISP() {
    scaleaxispanel->hide();
}
void CBF_GFPANEL() {
    gfpanel->hide();
}
void CBF_VECPANEL() {
    vecpanel->hide();
}

void ConnectPanelCallbacks() {
    const struct {
        Panel* panel;
        void (*callback)();
    } closes[] = {
        {mainpanel, CBF_P},
        {toolmainpanel, CBF_TOOLMAINP},
        {sensconfpanel, CBF_SENSCONFP},
        {outputpathconfpanel, CBF_OUTPUTP},
        {recordconfpanel, CBF_RECCONFP},
        {publishconfpanel, CBF_PUBLISHCONFP},
        {prodparaconfpanel, CBF_PRODPARAP},
        {comconfpanel, CBF_COMCONFP},
        {passwordpanel, CBF_PASSWORDP},
        {changepwpanel, CBF_CHANGEPWP},
        {scaleaxispanel, CBF_SCALEAXISP},
        {gfpanel, CBF_GFPANEL},
        {vecpanel, CBF_VECPANEL},
    };
    for (const auto& c : closes)
        QObject::connect(c.panel, &Panel::closeRequested, c.panel, c.callback);
    // The popups close on Escape as on their close box; the two windows and the side
    // windows do not, so that a stray Escape never ends the program or hides a display.
    for (Panel* popup : std::initializer_list<Panel*>{
             sensconfpanel, outputpathconfpanel, recordconfpanel, publishconfpanel,
             prodparaconfpanel, comconfpanel, passwordpanel, changepwpanel})
        popup->setClosesOnEscape(true);
    QObject::connect(gfpanel, &Panel::rightClicked, gfpanel, CBF_GFPANEL);
    QObject::connect(vecpanel, &Panel::rightClicked, vecpanel, CBF_VECPANEL);
}

} // namespace orvix
