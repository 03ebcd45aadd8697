// The TCP link: the program is the client of a sensor (or of a serial-to-network converter
// in front of it), one conversation per sensor link. Reply bytes arrive through each
// conversation's data callback, which runs while events are processed inside the exchanges'
// waits.
#pragma once

#include "base/AppState.h"
#include "base/EventWait.h"
#include "link/FrameBuffers.h"
#include "link/FrameStream.h"
#include "link/Globals.h"
#include "link/LinkOpen.h"
#include "link/SensorLink.h"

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

// Why connecting to `host`:`port` ended in `code`, naming the address: "127.0.0.1:4001:
// connection refused".
QString TcpConnectCause(const QString& host, int port, int code);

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

// How a link receives. A connection starts in reply delivery: the connection check and the
// exchanges ask one question and await one reply in the link's receive buffer (`outstanding`,
// `received`). In stream delivery, for a sensor that sends frames by itself (triggered
// monitoring), every byte is kept in order and cut into whole frames, taken with TakeFrame
// in arrival order; with a frame start, a frame begins only where those bytes stand
// (FrameStream). Choosing discards the frames held so far.
enum class TcpDelivery { Reply, Stream };
void SetTcpDelivery(SensorLink& link, TcpDelivery mode, const QByteArray& frameStart = {});
int FramesAvailable(const SensorLink& link); // whole frames of the link's stream not yet taken
// Bytes of the link's stream discarded since stream delivery was chosen, as no frame began
// with them.
qint64 StreamBytesDiscarded(const SensorLink& link);
// The oldest frame of the link's stream into `frame`; false when none has arrived.
bool TakeFrame(SensorLink& link, Frame& frame);

// Closes and reopens the link's conversation (the scope connection closes all nine first);
// the outcome is in the link's open result and open flag, and in the result with the error
// text. The caller shows the wait cursor while it runs.
LinkOpen InitTCP_IP(SensorLink& link);
// Closes the link's conversation when it is open.
void CloseConversation(SensorLink& link);
// Closes every open conversation of the program's nine links.
void DisconnectTcpIp();

// Data callbacks of the scope connection and of a monitored sensor's link.
int ClientTCPCB(SensorLink& link, unsigned handle, int event, int error);
int ClientTCPCB_Sensor(SensorLink& link, unsigned handle, int event, int error);

// The steps of one frame exchange on a link's conversation.
// Count = 36, then szWriteBuf -> the link's bytesWritten; returns the count written or the
// negative code.
int WriteFrameToTcp(SensorLink& link, int timeoutMs);
// Until the count is 0 or the limit passes.
WaitResult AwaitTcpReply(const SensorLink& link, double limit);

} // namespace orvix
