#include "monitor/RecordingState.h"

namespace orvix {

ProdParaBuf prodParaBuf;

} // namespace orvix
