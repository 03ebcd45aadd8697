// Handles of the 21 panels, created once at start-up by LoadPanels() in this order.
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

extern MainPanel* mainpanel;                     // main window with the main menu
extern SensorViewPanel* sens1234panel;           // monitoring view of sensors 1-4, in mainpanel
extern SensorViewPanel* sens5678panel;           // monitoring view of sensors 5-8, in mainpanel
extern SensConfPanel* sensconfpanel;             // sensor configuration popup
extern ProdParaConfPanel* prodparaconfpanel;     // product parameter popup
extern OutputPathConfPanel* outputpathconfpanel; // output file popup
extern RecordConfPanel* recordconfpanel;         // record mode popup
extern PublishConfPanel* publishconfpanel;       // publishing popup
extern ComConfPanel* comconfpanel;               // connection test popup of the configuration
extern ToolMainPanel* toolmainpanel;             // tool window
extern ParaPanel* parapanel;                     // parameter page, in toolmainpanel
extern TeachTablePanel* ttpanel;                 // teach table page, in toolmainpanel
extern DataPanel* datapanel;                     // live-data area, in toolmainpanel
extern InterfacePanel* interfacepanel;           // connection page, in toolmainpanel
extern CalibPanel1* calibpanel1;                 // reference calibration page, in toolmainpanel
extern CalibPanel2* calibpanel2;                 // calibration to another system, in toolmainpanel
extern CalibPanel3* calibpanel3;                 // calibration graph over the live-data area
extern GfPanel* gfpanel;                         // large gloss-factor window
extern VecPanel* vecpanel;                       // large vector-number window
extern ScaleAxisPanel* scaleaxispanel;           // axis scaling window of the calibration graph
extern PasswordPanel* passwordpanel;             // password entry popup
extern ChangePwPanel* changepwpanel;             // password change popup

} // namespace orvix
