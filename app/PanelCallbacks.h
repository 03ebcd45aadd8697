// What closing each panel does, and the right click that hides the big displays.
#pragma once

namespace orvix {

void CBF_P();          // main window: ends the program
void CBF_TOOLMAINP();  // tool window: back to the main window
void CBF_SENSCONFP();  // sensor configuration popup
void CBF_OUTPUTP();    // output file popup
void CBF_RECCONFP();   // record mode popup
void CBF_PRODPARAP();  // product parameter popup
void CBF_COMCONFP();   // connection test popup of the configuration
void CBF_PASSWORDP();  // password entry popup
void CBF_CHANGEPWP();  // password change popup
void CBF_SCALEAXISP(); // axis scaling window
void CBF_GFPANEL();    // large gloss-factor window
void CBF_VECPANEL();   // large vector-number window

// Connects every panel's close request to its callback (once, after loading).
void ConnectPanelCallbacks();

} // namespace orvix
