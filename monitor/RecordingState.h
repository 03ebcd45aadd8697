// State of a recording run that other subsystems stop or look at.
#pragma once

#include "base/AppState.h"

namespace orvix {

extern u16 recordPoll;     // 1 while the run continues; set to 0 to end it
extern u16 recordPause;    // 1 while the run is paused
extern u16 recordInterval; // seconds from sending an order to reading the answers
extern double recstart;    // time at which the current interval cycle sent its order

} // namespace orvix
