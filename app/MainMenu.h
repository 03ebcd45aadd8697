// The main menu's callbacks. Each receives the item chosen and ignores items that are not
// its own.
#pragma once

class QAction;

namespace orvix {

void CBF_MenuBarFile(QAction* item);
void CBF_MenuBarConfigure(QAction* item);
void CBF_MenuBarOrvixScope(QAction* item);
void CBF_MenuBarViewData(QAction* item);
// The four run items: start, pause, continue and stop a recording run.
void CBF_MenuBarRunDataRec(QAction* item);

// Connects the menu items to their callbacks (once, after the panels are loaded).
void ConnectMenuCallbacks();

} // namespace orvix
