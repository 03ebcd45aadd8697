#include "app/MainMenu.h"

#include "access/PasswordCallbacks.h"
#include "app/DataPublishing.h"
#include "app/DataRecording.h"
#include "app/Shell.h"
#include "app/ToolMainPanel.h"
#include "config/ComConfPanel.h"
#include "config/ConfigurationMenu.h"
#include "config/ConfigurationModel.h"
#include "config/OutputPathConfPanel.h"
#include "config/ProdParaConfPanel.h"
#include "config/PublishConfPanel.h"
#include "config/RecordConfPanel.h"
#include "config/SensConfPanel.h"
#include "monitor/MainPanel.h"
#include "monitor/RecordingSession.h"
#include "monitor/SensorViewPanel.h"
#include "print/PrintCallbacks.h"
#include "review/ReviewCallbacks.h"
#include "scope/ConnectionCallbacks.h"
#include "toolkit/Panels.h"
#include "toolkit/Popups.h"
#include "toolkit/ToolWindow.h"

#include <QAction>
#include <QMenu>

namespace orvix {

void CBF_MenuBarFile(QAction* item) {
    if (item == mainpanel->itemLoadConfiguration)
        MenuLoadConfiguration();
    else if (item == mainpanel->itemSaveConfiguration)
        MenuSaveConfiguration();
    else if (item == mainpanel->itemSaveStartup)
        MenuSaveStartupConfiguration();
    else if (item == mainpanel->itemOpenRecording)
        MenuOpenRecording(configurationModel);
}

void CBF_MenuBarConfigure(QAction* item) {
    if (item == mainpanel->itemConfSensors)
        InstallPopup(sensconfpanel);
    else if (item == mainpanel->itemConfProductParameters)
        InstallPopup(prodparaconfpanel);
    else if (item == mainpanel->itemConfOutputFile)
        InstallPopup(outputpathconfpanel);
    else if (item == mainpanel->itemConfRecordMode)
        InstallPopup(recordconfpanel);
    else if (item == mainpanel->itemConfPublishing)
        InstallPopup(publishconfpanel);
}

void CBF_MenuBarOrvixScope(QAction* item) {
    if (item != mainpanel->itemScopeTool)
        return;
    toolmainpanel->show();
    mainpanel->hide();
    SetButtonsDimmed(1);
    TryToConnect();
    SetButtonsDimmed(0);
}

void CBF_MenuBarViewData(QAction* item) {
    if (item == mainpanel->itemViewSensors1234) {
        sens1234panel->show();
        sens5678panel->hide();
    } else if (item == mainpanel->itemViewSensors5678) {
        sens5678panel->show();
        sens1234panel->hide();
    } else if (item == mainpanel->itemViewNone) {
        sens1234panel->hide();
        sens5678panel->hide();
    }
}

namespace {

// The menus a run keeps out of reach, in this order: File, Configuration, Tools, Password,
// Print; and their dimmed states before the run.
constexpr int kRunDimmedMenus = 5;
constexpr int kPrintMenu = 4;
int menuBarCtrlAttrDimmedOld[kRunDimmedMenus] = {};

QAction* RunDimmedMenu(int i) {
    QMenu* const menus[kRunDimmedMenus] = {mainpanel->menuFile, mainpanel->menuConfiguration,
                                           mainpanel->menuTools, mainpanel->menuPassword,
                                           mainpanel->menuPrint};
    return menus[i]->menuAction();
}

void SetRunItems(bool start, bool pause, bool resume, bool stop) {
    mainpanel->itemRunStart->setEnabled(start);
    mainpanel->itemRunPause->setEnabled(pause);
    mainpanel->itemRunContinue->setEnabled(resume);
    mainpanel->itemRunStop->setEnabled(stop);
}

void DimMenusForRun() {
    for (int i = 0; i < kRunDimmedMenus; ++i) {
        menuBarCtrlAttrDimmedOld[i] = RunDimmedMenu(i)->isEnabled() ? 0 : 1;
        RunDimmedMenu(i)->setEnabled(false);
    }
}

void RestoreMenusAfterRun() {
    SetRunItems(true, false, false, false);
    for (int i = 0; i < kRunDimmedMenus; ++i)
        RunDimmedMenu(i)->setEnabled(menuBarCtrlAttrDimmedOld[i] == 0);
}

void RunItem() {
    SetRunItems(false, true, false, true);
    DimMenusForRun();
    RunDataRecPublished();
    RestoreMenusAfterRun();
}

} // namespace

void CBF_MenuBarRunDataRec(QAction* item) {
    if (item == mainpanel->itemRunStart) {
        RunItem();
    } else if (item == mainpanel->itemRunPause) {
        SetRunItems(false, false, true, true);
        RunDimmedMenu(kPrintMenu)->setEnabled(true); // printing is possible while paused
        recordingSession->PauseDataRec();
    } else if (item == mainpanel->itemRunContinue) {
        SetRunItems(false, true, false, true);
        RunDimmedMenu(kPrintMenu)->setEnabled(false);
        recordingSession->ContinueDataRec();
    } else if (item == mainpanel->itemRunStop) {
        recordingSession->StopDataRec();
    }
}

void ConnectMenuCallbacks() {
    const struct {
        QMenu* menu;
        void (*callback)(QAction*);
    } menus[] = {
        {mainpanel->menuFile, CBF_MenuBarFile},
        {mainpanel->menuConfiguration, CBF_MenuBarConfigure},
        {mainpanel->menuTools, CBF_MenuBarOrvixScope},
        {mainpanel->menuPassword, CBF_MenuBarPassword},
        {mainpanel->menuPrint, CBF_MenuBarPrintData},
        {mainpanel->menuView, CBF_MenuBarViewData},
        {mainpanel->menuRun, CBF_MenuBarRunDataRec},
    };
    for (const auto& m : menus)
        QObject::connect(m.menu, &QMenu::triggered, m.menu, m.callback);
    ConnectResetButtons();
}

} // namespace orvix
