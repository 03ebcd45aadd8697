// The TCP link: the program is the client of a sensor (or of a serial-to-network converter
// in front of it). Nine conversations: slot 0 is the scope connection of the tool window,
// slots 1..8 the monitoring sensor slots. Reply bytes arrive through each conversation's
// data callback, which runs while events are processed inside the exchanges' waits.
#pragma once

#include "base/AppState.h"
#include "base/EventWait.h"
#include "base/Reporter.h"
#include "link/FrameBuffers.h"
#include "link/FrameStream.h"
#include "link/LinkOpen.h"
#include "link/SensorSlots.h"

#include <QString>
#include <functional>

namespace orvix {

constexpr int kConnectTimeoutMs = 3000;
constexpr int kTcpReadTimeoutMs = 3000;

// Events of a data callback; the connect event is not delivered by this library.
constexpr int TCP_DISCONNECT = 2; // the server has closed the conversation
constexpr int TCP_DATAREADY = 3;  // bytes are ready to be read

// Disconnect mode that releases a conversation as soon as its server goes away; in any
// other mode it stays until DisconnectFromTCPServer.
constexpr int kTcpDisconnectAuto = 0;

// Delivery modes of a conversation. Reply (the mode a conversation starts in): one request,
// one reply; what the data callback does not take of a data-ready event is dropped, so a
// late or surplus reply never becomes the start of the next one. Stream: nothing is
// dropped; what the callback leaves is offered again, in order, before the next bytes.
constexpr int kTcpDeliverReply = 0;
constexpr int kTcpDeliverStream = 1;

// Result codes of the TCP operations; 0 or more is success.
constexpr int kTcpUnableToEstablishConnection = -2;
constexpr int kTcpFailedToConnect = -4;
constexpr int kTcpTooManyConversations = -6;
constexpr int kTcpReadFailed = -7;
constexpr int kTcpWriteFailed = -8;
constexpr int kTcpInvalidParameter = -9;
constexpr int kTcpTimeOutError = -11;
constexpr int kTcpGeneralIOErr = -13;
constexpr int kTcpConnectionClosed = -14;
constexpr int kTcpNetworkSubsystemNotReady = -17;
// An operation that would have to wait, asked for inside another wait: it does not wait
// (base/EventWait.h).
constexpr int kTcpNestedWait = -21;

// The operator's text for a negative result code of the TCP operations.
QString TcpErrorText(int code);

// A conversation's data callback: (handle, event, error code) -> 0.
using TcpCallback = std::function<int(unsigned handle, int event, int error)>;

// The TCP operations the program relies on. Handles are never 0.
int ConnectToTCPServer(unsigned* handle, int port, const QString& host, TcpCallback callback,
                       int timeoutMs);
int SetTCPDisconnectMode(unsigned handle, int mode);
int SetTCPDeliveryMode(unsigned handle, int mode);
int DisconnectFromTCPServer(unsigned handle);
int ClientTCPWrite(unsigned handle, const unsigned char* buffer, int count, int timeoutMs);
// Takes up to `count` of the bytes that have arrived; inside a data callback, of the bytes
// of its event, which in reply delivery are dropped when the callback returns. Elsewhere it
// waits up to the time-out for bytes.
int ClientTCPRead(unsigned handle, unsigned char* buffer, int count, int timeoutMs);

// Slot 0, the scope connection (its receive buffer is szReadBuf, its count bytesToRead).
extern unsigned tcp_hconversation;
extern u16 tcpcon;
// Slots 1..8, indexed by slot number; index 0 is unused.
extern unsigned tcp_hconversationSens[kSensorSlots + 1];
extern u16 tcpconSens[kSensorSlots + 1];
extern unsigned char szReadBufTCP[kSensorSlots + 1][kBufferBytes];

// The server of monitoring slot k closed its conversation: the slot is dropped and the
// operator is told ("Sensor is Disconnected." on the slot's view).
extern Reporter<int> sensorDisconnected;

// The per-slot variables of the table above, by slot number 0..8.
u16& TcpOpenFlag(int slot);
unsigned& TcpConversation(int slot);
int& OutstandingBytes(int slot);
unsigned char* ReceiveBuffer(int slot);

// How slot `slot` (0..8) receives. A connection starts in reply delivery: the connection
// check and the exchanges ask one question and await one reply in the slot's receive buffer
// (OutstandingBytes, ReceiveBuffer). In stream delivery, for a sensor that sends frames by
// itself (triggered monitoring), every byte is kept in order and cut into whole frames,
// taken with TakeFrame in arrival order; with a frame start, a frame begins only where those
// bytes stand (FrameStream). Choosing discards the frames held so far.
enum class TcpDelivery { Reply, Stream };
void SetTcpDelivery(int slot, TcpDelivery mode, const QByteArray& frameStart = {});
int FramesAvailable(int slot); // whole frames of the slot's stream not yet taken
// Bytes of the slot's stream discarded since stream delivery was chosen, as no frame began
// with them.
qint64 StreamBytesDiscarded(int slot);
// The oldest frame of the slot's stream into `frame`; false when none has arrived.
bool TakeFrame(int slot, Frame& frame);

// Closes and reopens the conversation of slot `aktSensor` (slot 0 closes all nine first);
// the outcome is in `ret` and the slot's open flag, and in the result with the error text.
// The caller shows the wait cursor while it runs.
LinkOpen InitTCP_IP();
// Closes every open conversation of the nine slots.
void DisconnectTcpIp();

// Data callbacks of slot 0 and of slot k = 1..8.
int ClientTCPCB(unsigned handle, int event, int error);
int ClientTCPCB_Sensor(int slot, unsigned handle, int event, int error);

// The steps of one frame exchange on a slot's conversation.
// Count = 36, then szWriteBuf -> nBytesW; returns the count written or the negative code.
int WriteFrameToTcp(int slot, int timeoutMs);
// Until the count is 0 or the limit passes.
WaitResult AwaitTcpReply(int slot, double limit);

} // namespace orvix
