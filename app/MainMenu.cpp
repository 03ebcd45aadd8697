#include "app/MainMenu.h"

#include "access/PasswordCallbacks.h"
#include "app/Shell.h"
#include "app/ToolMainPanel.h"
#include "config/ComConfPanel.h"
#include "config/ConfigurationMenu.h"
#include "config/OutputPathConfPanel.h"
#include "config/ProdParaConfPanel.h"
#include "config/RecordConfPanel.h"
#include "config/SensConfPanel.h"
#include "monitor/MainPanel.h"
#include "monitor/SensorViewPanel.h"
#include "print/PrintCallbacks.h"
#include "toolkit/Panels.h"
#include "toolkit/Popups.h"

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
}

void CBF_MenuBarOrvixScope(QAction* item) {
    if (item != mainpanel->itemScopeTool)
        return;
    toolmainpanel->show();
    mainpanel->hide();
    // The connection attempt of the tool window joins here with the connection page.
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
    };
    for (const auto& m : menus)
        QObject::connect(m.menu, &QMenu::triggered, m.menu, m.callback);
}

} // namespace orvix
