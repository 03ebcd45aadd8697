// Handles of the 21 panels, created once at start-up by LoadPanels() in this order. With
// them, the toolkit keeps two things program-wide, private to their files: the popup script
// a test installed (Popups.cpp) and the parts of the one tool window (ToolWindow.cpp).
#pragma once

namespace orvix {

class MainPanel;
class SensorViewPanel;
class SensConfPanel;
class ProdParaConfPanel;
class OutputPathConfPanel;
class RecordConfPanel;
class PublishConfPanel;
class ComConfPanel;
class ToolMainPanel;
class ParaPanel;
class TeachTablePanel;
class DataPanel;
class InterfacePanel;
class CalibPanel1;
class CalibPanel2;
class CalibPanel3;
class GfPanel;
class VecPanel;
class ScaleAxisPanel;
class PasswordPanel;
class ChangePwPanel;

// The window registry of the shell: one set of windows per process. The shell fills it
// when it loads the panels and empties it when it discards them; everything else reads it.
struct PanelRegistry {
    MainPanel* mainpanel = nullptr;                 // main window with the main menu
    SensorViewPanel* sens1234panel = nullptr;       // monitoring view of sensors 1-4, in mainpanel
    SensorViewPanel* sens5678panel = nullptr;       // monitoring view of sensors 5-8, in mainpanel
    SensConfPanel* sensconfpanel = nullptr;         // sensor configuration popup
    ProdParaConfPanel* prodparaconfpanel = nullptr; // product parameter popup
    OutputPathConfPanel* outputpathconfpanel = nullptr; // output file popup
    RecordConfPanel* recordconfpanel = nullptr;         // record mode popup
    PublishConfPanel* publishconfpanel = nullptr;       // publishing popup
    ComConfPanel* comconfpanel = nullptr;     // connection test popup of the configuration
    ToolMainPanel* toolmainpanel = nullptr;   // tool window
    ParaPanel* parapanel = nullptr;           // parameter page, in toolmainpanel
    TeachTablePanel* ttpanel = nullptr;       // teach table page, in toolmainpanel
    DataPanel* datapanel = nullptr;           // live-data area, in toolmainpanel
    InterfacePanel* interfacepanel = nullptr; // connection page, in toolmainpanel
    CalibPanel1* calibpanel1 = nullptr;       // reference calibration page, in toolmainpanel
    CalibPanel2* calibpanel2 = nullptr;       // calibration to another system, in toolmainpanel
    CalibPanel3* calibpanel3 = nullptr;       // calibration graph over the live-data area
    GfPanel* gfpanel = nullptr;               // large gloss-factor window
    VecPanel* vecpanel = nullptr;             // large vector-number window
    ScaleAxisPanel* scaleaxispanel = nullptr; // axis scaling window of the calibration graph
    PasswordPanel* passwordpanel = nullptr;   // password entry popup
    ChangePwPanel* changepwpanel = nullptr;   // password change popup
};

PanelRegistry& panels();

} // namespace orvix
