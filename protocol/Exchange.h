// The conversations of the tool window with the sensor of the scope connection: writing and
// reading the parameter block, the continuous and the single data read, the profile read,
// and switching automatic sending off. Each conversation is a series of frame exchanges on
// the link that `comprotocol` selects; a failed exchange always ends in SetPopupTimeout.
#pragma once

#include "base/AppState.h"

namespace orvix {

// Values of `comprotocol`.
constexpr u16 kLinkRS232 = 0;
constexpr u16 kLinkTcpIp = 1;

constexpr double kReplyWait = 3.0;         // seconds for a complete reply, serial and TCP
constexpr int kFrameWriteTimeoutMs = 2000; // TCP write of a frame
constexpr double kEepromStorePause = 0.5;  // the sensor writes its EEPROM after command 6
constexpr double kDataFramePause = 0.010;  // between two frames of the continuous read

// Words compared by CheckEcho, the sync word included.
constexpr int kEchoParameters = 18; // command 1: words 1..17
constexpr int kEchoVector = 6;      // command 2: words 1..5
constexpr int kEchoCommand = 2;     // commands 6 and 8: the command word

// The profile record, filled by GetProfile and drawn by the live-data area.
constexpr int kProfilePoints = 150;
extern double profileBuf[kProfilePoints]; // profile values in units of GF
extern u16 maxprof;                       // largest profile word (tenths)
extern u16 minprof;                       // smallest profile word (tenths)
extern u16 anzprof;                       // number of valid points in profileBuf

// Waits for the reply to the frame just written and checks its echo of `n` words.
void CheckEcho(int n);
// Exchanges the frame of command 3 or 4 and takes a complete reply into the parameters.
void Befehl3plus4();
// Exchanges the frame in szWriteBuf; the reply stays undecoded in szReadBuf.
void GetDataFrame();

void SendPara();     // the parameter page to the sensor's RAM or EEPROM (`target`)
void GetPara();      // the parameters from the sensor's RAM or EEPROM into the pages
void GetData();      // the continuous read, until `poll` is cleared
void GetProfile();   // the ten profile blocks, then one data frame
void StopAutoSend(); // automatic sending off on the link of slot `aktSensor`

// The common steps of the exchanges on the scope connection.
void FlushSerialQueues(); // serial only: late or unrequested bytes are lost
void WriteFrame();        // the 36 bytes of szWriteBuf on the link of `comprotocol`
void AwaitReply();        // up to kReplyWait for 36 reply bytes in szReadBuf

} // namespace orvix
