// State of a recording run that other subsystems stop or look at.
#pragma once

#include "base/AppState.h"
#include "record/ProductParameters.h"

namespace orvix {

extern u16 recordPoll;     // 1 while the run continues; set to 0 to end it
extern u16 recordPause;    // 1 while the run is paused
extern u16 recordInterval; // seconds from sending an order to reading the answers
extern double recstart;    // time at which the current interval cycle sent its order

// The product parameter values of the last run; the monitoring printout shows them.
extern ProdParaBuf prodParaBuf;

} // namespace orvix
