/*
 * Routes each main-menu choice to its action: loading and saving configurations, opening the
 * configuration popups, switching to the scope tool window, choosing the sensor view and running a
 * recording. ConnectMenuCallbacks ties each menu's triggered signal to one callback, which
 * compares the chosen action with the main panel's items and ignores any other. Starting a run
 * disables the five menus File through Print and saves their earlier enabled states. When
 * RunDataRecPublished returns, those states come back and only the Start item stays enabled.
 * Pause, continue and stop change which run items are enabled, and pause opens the Print menu.
 */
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
#include <array>

namespace orvix {

void CBF_MenuBarFile(QAction* item) {
    if (item == panels().mainpanel->itemLoadConfiguration)
        MenuLoadConfiguration();
    else if (item == panels().mainpanel->itemSaveConfiguration)
        MenuSaveConfiguration();
    else if (item == panels().mainpanel->itemSaveStartup)
        MenuSaveStartupConfiguration();
    else if (item == panels().mainpanel->itemOpenRecording)
        MenuOpenRecording(configurationModel);
}

void CBF_MenuBarConfigure(QAction* item) {
    if (item == panels().mainpanel->itemConfSensors)
        InstallPopup(panels().sensconfpanel);
    else if (item == panels().mainpanel->itemConfProductParameters)
        InstallPopup(panels().prodparaconfpanel);
    else if (item == panels().mainpanel->itemConfOutputFile)
        InstallPopup(panels().outputpathconfpanel);
    else if (item == panels().mainpanel->itemConfRecordMode)
        InstallPopup(panels().recordconfpanel);
    else if (item == panels().mainpanel->itemConfPublishing)
        InstallPopup(panels().publishconfpanel);
}

// SetButtonsDimmed brackets TryToConnect, so whatever it dims stays dimmed only while the
// connection attempt runs. The tool window is shown before the attempt starts.
void CBF_MenuBarOrvixScope(QAction* item) {
    if (item != panels().mainpanel->itemScopeTool)
        return;
    panels().toolmainpanel->show();
    panels().mainpanel->hide();
    SetButtonsDimmed(1);
    TryToConnect();
    SetButtonsDimmed(0);
}

// The two sensor views sit at the same place in the main window, so showing one hides the other.
// None hides both. Any other item changes nothing.
void CBF_MenuBarViewData(QAction* item) {
    if (item == panels().mainpanel->itemViewSensors1234) {
        panels().sens1234panel->show();
        panels().sens5678panel->hide();
    } else if (item == panels().mainpanel->itemViewSensors5678) {
        panels().sens5678panel->show();
        panels().sens1234panel->hide();
    } else if (item == panels().mainpanel->itemViewNone) {
        panels().sens1234panel->hide();
        panels().sens5678panel->hide();
    }
}

namespace {

// The menus a run keeps out of reach, in this order: File, Configuration, Tools, Password,
// Print.
constexpr int kRunDimmedMenus = 5;
// Index of Print in RunDimmedMenu's order, counting from 0.
constexpr int kPrintMenu = 4;

// The dimmed states of those menus before a run: 1 dimmed, 0 not.
using MenuDimming = std::array<int, kRunDimmedMenus>;

// The table is built afresh on each call and i must lie in 0..kRunDimmedMenus-1. Disabling a
// menu's action greys its title in the menu bar and closes the whole menu.
QAction* RunDimmedMenu(int i) {
    QMenu* const menus[kRunDimmedMenus] = {
        panels().mainpanel->menuFile, panels().mainpanel->menuConfiguration,
        panels().mainpanel->menuTools, panels().mainpanel->menuPassword,
        panels().mainpanel->menuPrint};
    return menus[i]->menuAction();
}

void SetRunItems(bool start, bool pause, bool resume, bool stop) {
    panels().mainpanel->itemRunStart->setEnabled(start);
    panels().mainpanel->itemRunPause->setEnabled(pause);
    panels().mainpanel->itemRunContinue->setEnabled(resume);
    panels().mainpanel->itemRunStop->setEnabled(stop);
}

// A menu that was already disabled is recorded as 1, so the restore leaves it disabled. For
// example, if Password was disabled before the run, entry 3 is 1 and the menu stays disabled
// afterwards.
MenuDimming DimMenusForRun() {
    MenuDimming menuBarCtrlAttrDimmedOld{};
    for (int i = 0; i < kRunDimmedMenus; ++i) {
        menuBarCtrlAttrDimmedOld[i] = RunDimmedMenu(i)->isEnabled() ? 0 : 1;
        RunDimmedMenu(i)->setEnabled(false);
    }
    return menuBarCtrlAttrDimmedOld;
}

// However the run ended, Start comes back enabled and pause, continue and stop are disabled. Each
// menu gets back its recorded state, whatever pause or continue did to Print in between.
void RestoreMenusAfterRun(const MenuDimming& menuBarCtrlAttrDimmedOld) {
    SetRunItems(true, false, false, false);
    for (int i = 0; i < kRunDimmedMenus; ++i)
        RunDimmedMenu(i)->setEnabled(menuBarCtrlAttrDimmedOld[i] == 0);
}

// The run items are set before the run begins, so pause and stop can be chosen while it goes on.
// The saved states live on this stack frame until RunDataRecPublished returns.
void RunItem() {
    SetRunItems(false, true, false, true);
    const MenuDimming menuBarCtrlAttrDimmedOld = DimMenusForRun();
    RunDataRecPublished();
    RestoreMenusAfterRun(menuBarCtrlAttrDimmedOld);
}

} // namespace

void CBF_MenuBarRunDataRec(QAction* item) {
    if (item == panels().mainpanel->itemRunStart) {
        RunItem();
    } else if (item == panels().mainpanel->itemRunPause) {
        SetRunItems(false, false, true, true);
        RunDimmedMenu(kPrintMenu)->setEnabled(true); // printing is possible while paused
        recordingSession->PauseDataRec();
    } else if (item == panels().mainpanel->itemRunContinue) {
        SetRunItems(false, true, false, true);
        RunDimmedMenu(kPrintMenu)->setEnabled(false);
        recordingSession->ContinueDataRec();
    } else if (item == panels().mainpanel->itemRunStop) {
        // Stop changes no items or menus here; RestoreMenusAfterRun does that once
        // RunDataRecPublished returns in RunItem.
        recordingSession->StopDataRec();
    }
}

// Each connection uses its menu as context object, so it ends when the menu is deleted. Called
// only once, because a second call would connect every callback twice. The sensor views' reset
// buttons are connected here as well.
void ConnectMenuCallbacks() {
    const struct {
        QMenu* menu;
        void (*callback)(QAction*);
    } menus[] = {
        {panels().mainpanel->menuFile, CBF_MenuBarFile},
        {panels().mainpanel->menuConfiguration, CBF_MenuBarConfigure},
        {panels().mainpanel->menuTools, CBF_MenuBarOrvixScope},
        {panels().mainpanel->menuPassword, CBF_MenuBarPassword},
        {panels().mainpanel->menuPrint, CBF_MenuBarPrintData},
        {panels().mainpanel->menuView, CBF_MenuBarViewData},
        {panels().mainpanel->menuRun, CBF_MenuBarRunDataRec},
    };
    for (const auto& m : menus)
        QObject::connect(m.menu, &QMenu::triggered, m.menu, m.callback);
    ConnectResetButtons();
}

} // namespace orvix
