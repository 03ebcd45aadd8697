// The serial link: a sensor wired to a COM port, 19200 baud 8N1 without handshake. Ports
// are addressed by number (1 = COM1) as on the production line; a port once opened stays
// open until the program ends, the same number is opened again or its device vanishes.
#pragma once

#include "base/AppState.h"
#include "base/EventWait.h"
#include "link/LinkOpen.h"
#include "link/SensorLink.h"

#include <QObject>
#include <QString>
#include <map>

namespace orvix {

constexpr int kComBaudRate = 19200;
constexpr int kComParityNone = 0; // parity argument of OpenComConfig: 0 none, 1 odd, 2 even
constexpr int kComDataBits = 8;
constexpr int kComStopBits = 1;
constexpr int kComQueueBytes = 1024;
constexpr double kComTimeout = 2.0; // seconds a blocking read or write may take
// The highest port number accepted; a larger number is "Invalid port number". Port numbers
// above 255 are not in use on the production line's machines.
constexpr int kMaxComPort = 255;

// Result codes of the serial operations; 0 or more is success.
constexpr int kComUnknownSystemError = -1;
constexpr int kComInvalidPortNumber = -2;
constexpr int kComPortNotOpen = -3;
constexpr int kComIOError = -4;
constexpr int kComUnsupportedSetting = -5;
constexpr int kComNoSerialPortFound = -6;
constexpr int kComCannotOpenPort = -7;
constexpr int kComTimeoutError = -99;
// The device of an open port has gone (a USB adapter pulled out, a pty closed); the port is
// closed and stays so until it is opened again.
constexpr int kComDeviceLost = -100;
// A blocking read asked for inside another wait: it does not wait (base/EventWait.h).
constexpr int kComNestedWait = -101;

// The operator's text for a negative result code of the serial operations.
QString RS232ErrorText(int code);

// Why opening port `port` ended in `code`, naming the port and its device: "COM7:
// /dev/ttyUSB3 does not exist", "COM4: /dev/pts/0 is in use by another program".
QString ComOpenCause(int port, int code);

// Port number -> device from the text of ComPorts.cfg ("COM3 = /dev/ttyUSB0" per line).
// Blank lines, comments (from ';' or '#' to the end of the line) and lines that are no
// mapping are skipped; "com3" is COM3; a later line for the same port wins.
std::map<int, QString> ParseComPortMap(const QString& text);

// The device of port `port`: the mapping of ComPorts.cfg in proj_dir when it names the
// port, otherwise COMn on Windows and /dev/ttyS(n-1) elsewhere.
QString ComPortDevice(int port);

// The serial operations the program relies on. `port` is a port number.
// OpenComConfig: an empty device name means the port's device (ComPortDevice).
int OpenComConfig(int port, const QString& deviceName, int baudRate, int parity, int dataBits,
                  int stopBits, int inputQueueSize, int outputQueueSize);
int CloseCom(int port); // harmless for a port that is not open
int SetComTime(int port, double seconds);
int SetCTSMode(int port, int mode); // 0: no hardware handshake
int FlushInQ(int port);
int FlushOutQ(int port);
int ComWrt(int port, const unsigned char* buffer, int count); // bytes accepted or an error
int GetInQLen(int port);                                      // received bytes waiting
int ComRd(int port, unsigned char* buffer, int count);        // waits up to the port's time-out

// The state of a port: 0 while it is open, kComDeviceLost from the moment its device
// vanished until the port is opened or closed again, kComPortNotOpen otherwise. Every
// operation on a lost port returns kComDeviceLost.
int ComPortStatus(int port);

// Reports that the device of an open port has vanished. The port is closed by then, nothing
// watches it any more, and the next open of the same number tries the device again.
class ComPortEvents : public QObject {
    Q_OBJECT
signals:
    void deviceLost(int port);
};
ComPortEvents& ComEvents();

// Clears `poll` and (re)opens the link's port with the sensors' settings; the outcome is in
// the link's open result, a failure's text in its error text and in the result, for the
// status fields.
LinkOpen InitRS232(SensorLink& link);

// The steps of one frame exchange on the link's port.
void FlushComQueues(const SensorLink& link); // both queues: late or unrequested bytes are lost
// The 36 bytes of szWriteBuf; the count accepted -> the link's bytesWritten. Returns that
// count or the serial library's negative code.
int WriteFrameToCom(SensorLink& link);
// Waits for 36 queued bytes, reads them into the link's receive buffer and sets its
// outstanding count; only exactly 36 leaves it at 0. Inside another wait it reads nothing and
// leaves the whole reply missing.
WaitResult AwaitComReply(SensorLink& link, double limit);

} // namespace orvix
