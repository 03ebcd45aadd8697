// State of the recording runs that the printout shows.
#pragma once

#include "record/ProductParameters.h"

namespace orvix {

// The product parameter values of the last run; the monitoring printout shows them.
extern ProdParaBuf prodParaBuf;

} // namespace orvix
