// The settings of the eight monitoring sensor slots, as the links use them during a run.
// Arrays are indexed by the slot number 1..8; index 0 is unused here (the scope connection
// keeps its own variables). A recording run copies the slot settings and names from the
// configuration model when it starts (GetDataRecVariables); a slot dropped during the run
// is cleared here only, so the configuration keeps it for the next run.
#pragma once

#include "base/AppState.h"

#include <QString>

namespace orvix {

constexpr int kSensorSlots = 8;

extern int enableSensor[kSensorSlots + 1];           // the slot takes part in the run
extern u16 comProtocolSens[kSensorSlots + 1];        // 0 RS-232, 1 TCP/IP
extern u16 compPortSens[kSensorSlots + 1];           // serial port number (1 = COM1)
extern QString ipBufSens[kSensorSlots + 1];          // host, at most 255 characters
extern int portNumSens[kSensorSlots + 1];            // TCP port
extern int bytesToReadSens[kSensorSlots + 1];        // bytes of the current reply still missing
extern QString recordFileNameSens[kSensorSlots + 1]; // path of the slot's record file

} // namespace orvix
