#include "link/SensorSlots.h"

namespace orvix {

int enableSensor[kSensorSlots + 1] = {};
u16 comProtocolSens[kSensorSlots + 1] = {};
u16 compPortSens[kSensorSlots + 1] = {};
QString ipBufSens[kSensorSlots + 1];
int portNumSens[kSensorSlots + 1] = {};
int bytesToReadSens[kSensorSlots + 1] = {};
QString recordFileNameSens[kSensorSlots + 1];

} // namespace orvix
