// The monitoring sensor slots of a run. Arrays are indexed by the slot number 1..8; index 0
// is unused here. A recording run copies the slot settings and names from the configuration
// model when it starts (GetDataRecVariables); a slot dropped during the run is cleared here
// only, so the configuration keeps it for the next run. How a slot reaches its sensor is its
// link's (SensorLink).
#pragma once

#include "link/SensorLink.h"

#include <QString>

namespace orvix {

extern int enableSensor[kSensorSlots + 1];           // the slot takes part in the run
extern QString recordFileNameSens[kSensorSlots + 1]; // path of the slot's record file

} // namespace orvix
