#include "toolkit/Panels.h"

namespace orvix {

MainPanel* mainpanel = nullptr;
SensorViewPanel* sens1234panel = nullptr;
SensorViewPanel* sens5678panel = nullptr;
SensConfPanel* sensconfpanel = nullptr;
ProdParaConfPanel* prodparaconfpanel = nullptr;
OutputPathConfPanel* outputpathconfpanel = nullptr;
RecordConfPanel* recordconfpanel = nullptr;
PublishConfPanel* publishconfpanel = nullptr;
ComConfPanel* comconfpanel = nullptr;
ToolMainPanel* toolmainpanel = nullptr;
ParaPanel* parapanel = nullptr;
TeachTablePanel* ttpanel = nullptr;
DataPanel* datapanel = nullptr;
InterfacePanel* interfacepanel = nullptr;
CalibPanel1* calibpanel1 = nullptr;
CalibPanel2* calibpanel2 = nullptr;
CalibPanel3* calibpanel3 = nullptr;
GfPanel* gfpanel = nullptr;
VecPanel* vecpanel = nullptr;
ScaleAxisPanel* scaleaxispanel = nullptr;
PasswordPanel* passwordpanel = nullptr;
ChangePwPanel* changepwpanel = nullptr;

} // namespace orvix
