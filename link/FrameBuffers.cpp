#include "link/FrameBuffers.h"

namespace orvix {

unsigned char szWriteBuf[kBufferBytes] = {};
unsigned char szReadBuf[kBufferBytes] = {};

} // namespace orvix
