// The logic of the sensor configuration popup and its connection popup: the slots'
// visibility and dimming on the popup; names, set values and tolerances taken into the slot
// displays that the sensor views show (ConfigurationModel.h); trying and assigning a
// connection. The views follow the configuration model by themselves in everything else.
#pragma once

namespace orvix {

// Brings the four configuration panels and the slot displays in line with the
// configuration model (at start-up and after every configuration load).
void InitConfigurationPanel();

void EnableSensor(int slot); // visibility of one slot, 1..8
void InsNameSensors();
void FixSetvalueSensors();
void FixTolSensors();
void SetvalueSensors();
void TolSensors();
void VisibleComProtSensors();

// The connection popup.
void InitConfConnectPanel();
void ConfTryToConnect();
void AssignConSetToSensor();

// Callbacks, run once the model holds the control's new value.
void CBF_CbEnableSensor(int slot);
void CBF_StringInsNameSensors(int slot); // the name field of `slot` fired
void CBF_CbFixSetvalueSensors();
void CBF_CbFixTolSensors();
void CBF_EditSetvalueSensors();
void CBF_EditTolSensors();
void CBF_ButtonSelComSens(int slot);
void CBF_EditConfComProtocol();
void CBF_StringConfIpAdress();
void CBF_ButtonConfTryToConnect();
void CBF_ButtonAssignConSetToSensor();

} // namespace orvix
