// What the link layer keeps program-wide, each with its reason. Besides these, two tables
// are private to their files: the open serial ports (SerialLink.cpp: a device opens once per
// process) and the TCP conversations by handle (TcpLink.cpp: handles are unique within the
// process).
#pragma once

#include "base/Reporter.h"

namespace orvix {

class SensorLinks;

// The outgoing frame in bytes 0..35 of its kBufferBytes, never cleared: a frame keeps the
// words of the frame before that its command does not set, as the sensors have always
// received them, so the frame built last belongs to the whole program.
extern unsigned char szWriteBuf[];

// The program's links. The one program-wide access point to them: the panels' callbacks and
// the recording run reach a slot's link through it, as they reach the panels.
SensorLinks& Links();

// The server of monitoring slot k closed its conversation: the slot is dropped and the
// operator is told ("Sensor is Disconnected." on the slot's view). It reports an event no
// call of the receiver started, so the shell installs it once for the program.
extern Reporter<int> sensorDisconnected;

} // namespace orvix
