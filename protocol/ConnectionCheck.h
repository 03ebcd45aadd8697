// The identification request (command 7) that checks a link just opened: for a monitoring
// slot or the configuration's connection test (CheckConfComLine), and for the scope
// connection of the tool window (IdentifyScopeSensor).
#pragma once

#include "protocol/Exchange.h"

namespace orvix {

constexpr double kSettleAfterStop = 0.1;     // the sensor finishes a frame of automatic sending
constexpr int kScopeIdWriteTimeoutMs = 5000; // the scope connection's identification write
constexpr double kScopeIdWait = 5.0;         // ... and its wait for the reply
constexpr int kSlotIdWriteTimeoutMs = 3000;  // a slot's identification write
constexpr double kSlotIdWait = 3.0;          // ... and its wait for the reply

// Checks `link` (the scope connection for the configuration's test, 1..8 a monitoring
// slot), opened before. Afterwards the link's outstanding count is 0 exactly when the sensor
// answered, and the outcome is Done; `version` then holds its identification. A disabled TCP
// slot is not asked and keeps its count outstanding (Timeout). `poll` and `comecho` are not
// touched.
ExchangeOutcome CheckConfComLine(SensorLink& link);

// The identification of the scope connection once its link is open: automatic sending
// off, command 7, the reply into `version`. A missing or incomplete reply is a failed
// exchange (`poll` and `comecho` cleared); when Done the connection page reads the
// parameters.
ExchangeOutcome IdentifyScopeSensor(SensorLink& link);

} // namespace orvix
