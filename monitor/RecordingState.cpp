#include "monitor/RecordingState.h"

namespace orvix {

u16 recordPoll = 0;
u16 recordPause = 0;
u16 recordInterval = 1;
double recstart = 0.0;
ProdParaBuf prodParaBuf;

} // namespace orvix
