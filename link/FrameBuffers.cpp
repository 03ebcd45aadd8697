/*
 * Defines the shared outgoing frame buffer, zero-filled at program start.
 */
#include "link/FrameBuffers.h"

namespace orvix {

unsigned char szWriteBuf[kBufferBytes] = {};

} // namespace orvix
