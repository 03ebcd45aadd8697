/*
 * Defines the per-slot run arrays: every slot disabled, every file name empty.
 */
#include "link/SensorSlots.h"

namespace orvix {

int enableSensor[kSensorSlots + 1] = {};
QString recordFileNameSens[kSensorSlots + 1];

} // namespace orvix
