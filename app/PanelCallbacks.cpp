/*
 * Decides what a click on each panel's close box does, and ConnectPanelCallbacks ties every
 * panel's closeRequested signal to one callback. Closing the main window ends the program, but
 * during a recording only after the operator confirms. Closing the tool window leaves calibration,
 * goes back to the main window and drops the TCP link. The configuration popups remind the
 * operator to save and then remove themselves. The other popups and side windows only close, and
 * the two big displays also hide on a right click.
 */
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

// The reminder is shown first, and the popup is removed after it.
void remindAndRemove(QWidget* panel) {
    MessagePopup(QStringLiteral("INFO!"), kConfigurationReminder);
    RemovePopup(panel);
}

} // namespace

// Only a confirmation result of 1 lets the program end while a recording is running.
void CBF_P() {
    // A close box clicked by mistake must not end a run: the default keeps it going.
    if (recordingSession->recording() &&
        ConfirmPopup(QStringLiteral("ATTENTION!"), kEndDuringRunQuestion, ConfirmDefault::No) != 1)
        return;
    // poll is cleared and the session is stopped even when no run is going, and only then is the
    // event loop ended.
    poll = 0;
    recordingSession->StopDataRec();
    QApplication::quit();
}

// The order matters: calibration is left while the link is still open, then polling is cleared,
// the windows are swapped, and the TCP link is dropped last. Whether leaving calibration succeeded
// is ignored, so the tool window always closes.
void CBF_TOOLMAINP() {
    static_cast<void>(LeaveCalibration()); // before the conversation closes
    poll = 0;
    panels().mainpanel->show();
    panels().toolmainpanel->hide();
    DisconnectTcpIp();
}

void CBF_SENSCONFP() {
    remindAndRemove(panels().sensconfpanel);
}
void CBF_OUTPUTP() {
    remindAndRemove(panels().outputpathconfpanel);
}
void CBF_RECCONFP() {
    remindAndRemove(panels().recordconfpanel);
}
void CBF_PUBLISHCONFP() {
    remindAndRemove(panels().publishconfpanel);
}

// This popup alone also drops the TCP link before the reminder.
void CBF_PRODPARAP() {
    DisconnectTcpIp();
    remindAndRemove(panels().prodparaconfpanel);
}

// These popups close without the save reminder.
void CBF_COMCONFP() {
    RemovePopup(panels().comconfpanel);
}
void CBF_PASSWORDP() {
    RemovePopup(panels().passwordpanel);
}
void CBF_CHANGEPWP() {
    RemovePopup(panels().changepwpanel);
}
// The side windows are only hidden, not removed through RemovePopup.
void CBF_SCALEAXISP() {
    panels().scaleaxispanel->hide();
}
void CBF_GFPANEL() {
    panels().gfpanel->hide();
}
void CBF_VECPANEL() {
    panels().vecpanel->hide();
}

// The panel itself is the context object, so each connection ends with its panel. Called only
// once, since repeated calls would run each callback twice per close.
void ConnectPanelCallbacks() {
    const struct {
        Panel* panel;
        void (*callback)();
    } closes[] = {
        {panels().mainpanel, CBF_P},
        {panels().toolmainpanel, CBF_TOOLMAINP},
        {panels().sensconfpanel, CBF_SENSCONFP},
        {panels().outputpathconfpanel, CBF_OUTPUTP},
        {panels().recordconfpanel, CBF_RECCONFP},
        {panels().publishconfpanel, CBF_PUBLISHCONFP},
        {panels().prodparaconfpanel, CBF_PRODPARAP},
        {panels().comconfpanel, CBF_COMCONFP},
        {panels().passwordpanel, CBF_PASSWORDP},
        {panels().changepwpanel, CBF_CHANGEPWP},
        {panels().scaleaxispanel, CBF_SCALEAXISP},
        {panels().gfpanel, CBF_GFPANEL},
        {panels().vecpanel, CBF_VECPANEL},
    };
    for (const auto& c : closes)
        QObject::connect(c.panel, &Panel::closeRequested, c.panel, c.callback);
    // The popups close on Escape as on their close box; the two windows and the side
    // windows do not, so that a stray Escape never ends the program or hides a display.
    for (Panel* popup : std::initializer_list<Panel*>{
             panels().sensconfpanel, panels().outputpathconfpanel, panels().recordconfpanel,
             panels().publishconfpanel, panels().prodparaconfpanel, panels().comconfpanel,
             panels().passwordpanel, panels().changepwpanel})
        popup->setClosesOnEscape(true);
    // A right click on either big display hides it, the same as its close box does.
    QObject::connect(panels().gfpanel, &Panel::rightClicked, panels().gfpanel, CBF_GFPANEL);
    QObject::connect(panels().vecpanel, &Panel::rightClicked, panels().vecpanel, CBF_VECPANEL);
}

} // namespace orvix
