#include "protocol/BiasTable.h"

namespace orvix {

u16 biasBuf1001[kBiasPoints] = {};

} // namespace orvix
