// The logic of the configuration password: the protection state applied to the main menu,
// the Password menu, the password popup that unlocks and the popup that changes the password
// and switches the protection.
#pragma once

class QAction;

namespace orvix {

// Start-up: reads the password file (a damaged one is reported once) and applies the
// protection state to the menus; protection saved on starts locked.
void InitPasswordPanel();

// Connects the popups' controls to their callbacks (once, after the panels are loaded).
void ConnectPasswordCallbacks();

// The Password menu: lock, enter password, change password.
void CBF_MenuBarPassword(QAction* item);

void CBF_StringEnterPW();          // the password popup's field committed
void CBF_StringEnterChgPW();       // the old-password field committed
void CBF_CheckBoxEnaPwProtecion(); // the protection box committed
void CBF_ButtonSavePwChange();     // the save button pressed

// The old password of the change popup against the password in force: unlocks the rest of
// the popup or empties it.
void CheckPassword();

// Stores the change popup's choice in the password file.
void SavePwChange();

} // namespace orvix
