// The tool window's own buttons: the page buttons, the transfer target toggles RAM, EEPROM
// and FILE, and SEND and GET; and the callbacks of the connection and parameter pages.
#pragma once

namespace orvix {

// The three target toggles; each reacts when the operator switches it.
void CBF_SelectRAM(bool on);
void CBF_SelectEEPROM(bool on);
void CBF_SelectFILE(bool on);

// The parameter and teach table pages now show what the sensor holds (after a transfer, or
// settings the calibration sent): no value is marked as changed and not sent any more.
void AcceptParameterPages();

void CBF_ButtonPara();
void CBF_ButtonTeachTable();

// Connects the tool window's buttons and the connection and parameter pages (once, after
// loading).
void ConnectScopeParaCallbacks();

} // namespace orvix
