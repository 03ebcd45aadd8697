// The logic of the sensor configuration popup and its connection popup: the slots'
// visibility on the popup, the sensor views and the main window; names, set values,
// tolerances and connections mirrored into the sensor displays; trying and assigning a
// connection.
#pragma once

namespace orvix {

// Brings the four configuration panels and the sensor displays in line with the panel
// values (at start-up and after every configuration load).
void InitConfigurationPanel();

void EnableSensor(int slot); // visibility of one slot, 1..8
void InsNameSensors();
void FixSetvalueSensors();
void FixTolSensors();
void EnaResetSensors();
void SetvalueSensors();
void TolSensors();
void SetComProtSensors();
void VisibleComProtSensors();

// The connection popup.
void InitConfConnectPanel();
void ConfTryToConnect();
void AssignConSetToSensor();

// Callbacks on commit.
void CBF_CbEnableSensor(int slot);
void CBF_StringInsNameSensors(int slot); // the name field of `slot` fired
void CBF_CbFixSetvalueSensors();
void CBF_CbFixTolSensors();
void CBF_CbEnaResetSensors();
void CBF_EditSetvalueSensors();
void CBF_EditTolSensors();
void CBF_ButtonSelComSens(int slot);
void CBF_EditConfComProtocol();
void CBF_StringConfIpAdress();
void CBF_ButtonConfTryToConnect();
void CBF_ButtonAssignConSetToSensor();

} // namespace orvix
