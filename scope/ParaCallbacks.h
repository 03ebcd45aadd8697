// The parameter page's callbacks: the parameter set read from and written to the
// controls, the dimming, visibility and list contents that follow the modes, the edit
// warnings, and the transfers SEND and GET to and from the sensor's RAM or EEPROM or a
// parameter file.
#pragma once

#include "protocol/Exchange.h"

class QComboBox;

namespace orvix {

// The code of a selector's item shown (the item data of the parameter page's selectors).
u16 Code(const QComboBox* selector);

// The parameter set the page shows: its sixteen controls and the teach table's cells.
ParameterSet GetPanelValues();
// `set` onto the page; dims and hides nothing (InitEval follows).
void SetPanelValues(const ParameterSet& set);

// Dimming, visibility and list contents from the controls' current values.
void InitEval();
void InitExteach();
void InitTrigger();

// After a complete parameter set was read (sensor or file): the external-teach control,
// InitExteach (so the trigger list holds the item the set needs), SetPanelValues, InitEval.
void RefreshParaPanel(const ParameterSet& set);

// The outcome of an exchange or a conversation with the scope sensor shown: a failure ends in
// SetPopupTimeout; a request refused because another exchange waits changes nothing.
void ShowExchangeOutcome(const ExchangeOutcome& outcome);

// GetPara, and on success the panel refresh; false, with the panels as they were, when the
// read did not complete.
bool ReadSensorParameters();

// Parameter files, chosen in the file dialog.
void SendParaToFile();
void ReadParaFromFile();

// Callbacks of the page's controls.
void CBF_EditPmode();
void CBF_Evalmode();
void CBF_EditMaxNo();
void CBF_EditDigitalOutmode();
void CBF_EditTrigger();
void CBF_ExternTeach();
void CBF_AnaOutBegEnd();
void CBF_ProfileBegEnd();

// SEND (F9) and GET (F10) of the tool window: to or from `target`.
void CBF_ButtonSend();
void CBF_ButtonGet();

// Connects the page's controls to their callbacks (once, after loading).
void ConnectParaPageCallbacks();

} // namespace orvix
