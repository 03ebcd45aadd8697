#include "link/TcpLink.h"

#include "base/EventWait.h"
#include "link/SensorLink.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTcpSocket>
#include <algorithm>
#include <array>
#include <map>

namespace orvix {

Reporter<int> sensorDisconnected("sensor disconnected");

namespace {

struct Conversation {
    QPointer<QTcpSocket> socket; // owned by the application object, so it closes at exit
    TcpCallback callback;
    bool releaseOnServerClose = false;
    bool serverClosed = false; // the disconnect event has been delivered
    bool stream = false;       // stream delivery: nothing the callback leaves is dropped
    // The bytes of the data-ready event being delivered, for ClientTCPRead to take; in stream
    // delivery also those the callback left, until they are taken.
    bool delivering = false;
    std::array<char, kBufferBytes> arrived{};
    int arrivedSize = 0;
    int taken = 0;
};

// The TCP conversations of the program by handle: handles are unique within the process.
struct ConversationTable {
    std::map<unsigned, Conversation> open;
    unsigned nextHandle = 1;
};
ConversationTable conversations;

Conversation* FindConversation(unsigned handle) {
    const auto it = conversations.open.find(handle);
    return it == conversations.open.end() || !it->second.socket ? nullptr : &it->second;
}

void ReleaseConversation(unsigned handle) {
    const auto it = conversations.open.find(handle);
    if (it == conversations.open.end())
        return;
    if (QTcpSocket* socket = it->second.socket) {
        QObject::disconnect(socket, nullptr, nullptr, nullptr); // no events after the close
        socket->abort();
        socket->deleteLater(); // it may be inside one of its own signals right now
    }
    conversations.open.erase(it);
}

// Reads and forgets what the system holds for an unbuffered socket.
void DropUnread(QTcpSocket* socket) {
    char scratch[256];
    while (socket->read(scratch, sizeof scratch) > 0) {
    }
}

void DeliverDisconnect(unsigned handle, Conversation& conversation) {
    if (conversation.serverClosed)
        return;
    conversation.serverClosed = true;
    const TcpCallback callback = conversation.callback;
    callback(handle, TCP_DISCONNECT, 0);
    const Conversation* after = FindConversation(handle);
    if (after && after->releaseOnServerClose)
        ReleaseConversation(handle);
}

int Unread(const Conversation& conversation) {
    return conversation.arrivedSize - conversation.taken;
}

// In reply delivery the bytes the callback has not taken are dropped.
void DropUntaken(Conversation& conversation) {
    conversation.taken = conversation.arrivedSize;
}

// A data-ready event: everything the system holds is taken at once (one read as a rule) and
// offered to the callback. In reply delivery the rest is dropped, so that a late or surplus
// reply never becomes the start of the next one; in stream delivery it stays in front of
// the next bytes, and what did not fit is read at the next event. An unbuffered socket
// learns that its server has gone only from a read, so this is also where a disconnect is
// found.
void DeliverData(unsigned handle, Conversation& conversation) {
    const int kept = Unread(conversation);
    if (kept > 0 && conversation.taken > 0)
        std::copy_n(conversation.arrived.data() + conversation.taken, kept,
                    conversation.arrived.data());
    const int room = kBufferBytes - kept;
    const qint64 got =
        room > 0 ? conversation.socket->read(conversation.arrived.data() + kept, room) : 0;
    conversation.arrivedSize = kept + static_cast<int>(std::max<qint64>(got, 0));
    conversation.taken = 0;
    conversation.delivering = true;
    const TcpCallback callback = conversation.callback; // the callback may close it
    callback(handle, TCP_DATAREADY, 0);
    Conversation* after = FindConversation(handle);
    if (!after)
        return;
    after->delivering = false;
    if (!after->stream) {
        DropUntaken(*after);
        if (got == room)
            DropUnread(after->socket);
    }
    if (after->socket->state() == QAbstractSocket::UnconnectedState)
        DeliverDisconnect(handle, *after);
}

// Runs a conversation's callback for an event of its socket.
void Deliver(unsigned handle, int event) {
    Conversation* conversation = FindConversation(handle);
    if (!conversation || conversation->serverClosed)
        return;
    if (event == TCP_DATAREADY)
        DeliverData(handle, *conversation);
    else
        DeliverDisconnect(handle, *conversation);
}

// How the socket library's errors are reported to the operator.
int TcpErrorCode(QAbstractSocket::SocketError error) {
    switch (error) {
    case QAbstractSocket::ConnectionRefusedError:
        return kTcpFailedToConnect; // the host is there, nothing listens on the port
    case QAbstractSocket::HostNotFoundError:
    case QAbstractSocket::SocketAccessError:
    case QAbstractSocket::ProxyConnectionRefusedError:
    case QAbstractSocket::ProxyNotFoundError:
        return kTcpUnableToEstablishConnection;
    case QAbstractSocket::SocketTimeoutError:
        return kTcpTimeOutError;
    case QAbstractSocket::RemoteHostClosedError:
        return kTcpConnectionClosed;
    case QAbstractSocket::NetworkError:
        return kTcpNetworkSubsystemNotReady; // no route, network down
    case QAbstractSocket::SocketResourceError:
        return kTcpTooManyConversations;
    case QAbstractSocket::UnsupportedSocketOperationError:
    case QAbstractSocket::SocketAddressNotAvailableError:
        return kTcpInvalidParameter;
    default:
        return kTcpGeneralIOErr;
    }
}

TcpCallback CallbackOf(SensorLink& link) {
    return [&link](unsigned handle, int event, int error) {
        return link.isScope() ? ClientTCPCB(link, handle, event, error)
                              : ClientTCPCB_Sensor(link, handle, event, error);
    };
}

bool Streaming(const SensorLink& link) {
    return link.streamConversation != 0 && link.streamConversation == link.conversation;
}

// Back to reply delivery, without the frames held so far.
void EndStream(SensorLink& link) {
    link.streamConversation = 0;
    link.frames.clear();
}

// A data-ready event of the link in reply delivery: the next piece of the awaited reply goes
// to its place in the link's receive buffer.
void ReceiveReplyBytes(SensorLink& link, unsigned handle) {
    int& count = link.outstanding;
    if (count <= 0 || count > kFrameBytes)
        return;
    const int got =
        ClientTCPRead(handle, link.received.data() + kFrameBytes - count, count, kTcpReadTimeoutMs);
    if (got < 0)
        return;
    count -= got;
}

// A data-ready event of the link in stream delivery: everything goes to the link's frames.
void ReceiveStreamBytes(SensorLink& link, unsigned handle) {
    unsigned char chunk[kBufferBytes];
    int got = 0;
    while ((got = ClientTCPRead(handle, chunk, kBufferBytes, kTcpReadTimeoutMs)) > 0)
        link.frames.append(chunk, got);
}

// A reply is accepted only while the link's open flag is set.
void ReceiveBytes(SensorLink& link, unsigned handle) {
    if (!link.tcpOpen)
        return;
    if (Streaming(link))
        ReceiveStreamBytes(link, handle);
    else
        ReceiveReplyBytes(link, handle);
}

} // namespace

QString TcpErrorText(int code) {
    static const char* const texts[] = {"UnableToRegisterService",
                                        "UnableToEstablishConnection",
                                        "ExistingServer",
                                        "FailedToConnect",
                                        "ServerNotRegistered",
                                        "TooManyConversations",
                                        "ReadFailed",
                                        "WriteFailed",
                                        "InvalidParameter",
                                        "OutOfMemory",
                                        "TimeOutError ",
                                        "NoConnectionEstablished ",
                                        "GeneralIOErr",
                                        "ConnectionClosed",
                                        "UnableToLoadWinsockDLL",
                                        "IncorrectWinsockDLLVersion",
                                        "NetworkSubsystemNotReady ",
                                        "ConnectionsStillOpen",
                                        "DisconnectPending",
                                        "InfoNotAvailable"};
    constexpr int known = static_cast<int>(std::size(texts));
    if (code <= -1 && code >= -known)
        return QString::fromLatin1(texts[-code - 1]);
    return QStringLiteral("Connection to server failed");
}

QString TcpConnectCause(const QString& host, int port, int code) {
    if (host.isEmpty())
        return QStringLiteral("no host given");
    const QString address = QStringLiteral("%1:%2: ").arg(host).arg(port);
    switch (code) {
    case kTcpInvalidParameter:
        return address + QStringLiteral("the port must be a number from 1 to 65535");
    case kTcpFailedToConnect:
        return address + QStringLiteral("connection refused");
    case kTcpUnableToEstablishConnection:
        return address + QStringLiteral("host not found");
    case kTcpTimeOutError:
        return address +
               QStringLiteral("no answer within %1 s").arg(kConnectTimeoutMs / 1000.0, 0, 'g', 3);
    case kTcpNetworkSubsystemNotReady:
        return address + QStringLiteral("network unreachable");
    case kTcpConnectionClosed:
        return address + QStringLiteral("closed by the sensor");
    default:
        return address + TcpErrorText(code).trimmed();
    }
}

int ConnectToTCPServer(unsigned* handle, int port, const QString& host, TcpCallback callback,
                       int timeoutMs) {
    if (!handle || host.isEmpty() || port < 1 || port > 65535)
        return kTcpInvalidParameter;
    auto* socket = new QTcpSocket(QCoreApplication::instance());
    // Unbuffered: a frame goes straight to the system and a reply straight into the slot's
    // buffer, without a copy in between or a notifier switched on and off per frame.
    socket->connectToHost(host, static_cast<quint16>(port),
                          QIODevice::ReadWrite | QIODevice::Unbuffered);
    // Waiting here keeps the windows alive while a distant host takes its time.
    const WaitResult waited = WaitUntil(
        [socket] {
            return socket->state() == QAbstractSocket::ConnectedState ||
                   socket->state() == QAbstractSocket::UnconnectedState;
        },
        timeoutMs / 1000.0);
    if (socket->state() != QAbstractSocket::ConnectedState) {
        const bool refused = socket->state() == QAbstractSocket::UnconnectedState;
        const int code = waited == WaitResult::Nested ? kTcpNestedWait
                         : refused                    ? TcpErrorCode(socket->error())
                                                      : kTcpTimeOutError;
        socket->abort();
        delete socket;
        return code;
    }
    socket->readAll(); // bytes sent before anything was asked belong to no reply
    const unsigned id = conversations.nextHandle++;
    conversations.open[id] = Conversation{socket, std::move(callback)};
    QObject::connect(socket, &QTcpSocket::readyRead, socket, [id] { Deliver(id, TCP_DATAREADY); });
    QObject::connect(socket, &QTcpSocket::disconnected, socket,
                     [id] { Deliver(id, TCP_DISCONNECT); });
    *handle = id;
    return 0;
}

int SetTCPDisconnectMode(unsigned handle, int mode) {
    Conversation* conversation = FindConversation(handle);
    if (!conversation)
        return kTcpInvalidParameter;
    conversation->releaseOnServerClose = mode == kTcpDisconnectAuto;
    return 0;
}

int SetTCPDeliveryMode(unsigned handle, int mode) {
    Conversation* conversation = FindConversation(handle);
    if (!conversation || (mode != kTcpDeliverReply && mode != kTcpDeliverStream))
        return kTcpInvalidParameter;
    conversation->stream = mode == kTcpDeliverStream;
    if (!conversation->stream)
        DropUntaken(*conversation);
    return 0;
}

int DisconnectFromTCPServer(unsigned handle) {
    if (conversations.open.find(handle) == conversations.open.end())
        return kTcpInvalidParameter;
    ReleaseConversation(handle);
    return 0;
}

int ClientTCPWrite(unsigned handle, const unsigned char* buffer, int count, int timeoutMs) {
    Conversation* conversation = FindConversation(handle);
    if (!conversation)
        return kTcpInvalidParameter;
    QPointer<QTcpSocket> socket = conversation->socket;
    if (socket->state() != QAbstractSocket::ConnectedState)
        return kTcpConnectionClosed;
    const qint64 written = socket->write(reinterpret_cast<const char*>(buffer), count);
    if (written < 0)
        return kTcpWriteFailed;
    // A frame normally leaves at once; what the system did not take is pushed and waited for.
    if (socket->bytesToWrite() > 0)
        socket->flush();
    if (socket->bytesToWrite() > 0 &&
        WaitUntil([&] { return !socket || socket->bytesToWrite() == 0; }, timeoutMs / 1000.0) ==
            WaitResult::Nested)
        return kTcpNestedWait;
    if (!socket)
        return kTcpConnectionClosed;
    return socket->bytesToWrite() > 0 ? kTcpTimeOutError : static_cast<int>(written);
}

int ClientTCPRead(unsigned handle, unsigned char* buffer, int count, int timeoutMs) {
    Conversation* conversation = FindConversation(handle);
    if (!conversation)
        return kTcpInvalidParameter;
    if (conversation->delivering || Unread(*conversation) > 0) {
        const int got = std::clamp(Unread(*conversation), 0, count);
        std::copy_n(conversation->arrived.data() + conversation->taken, got, buffer);
        conversation->taken += got;
        return got;
    }
    QPointer<QTcpSocket> socket = conversation->socket;
    auto* into = reinterpret_cast<char*>(buffer);
    qint64 got = socket->read(into, count);
    if (got == 0 && count > 0) {
        if (WaitUntil([&] { return !socket || socket->bytesAvailable() > 0; },
                      timeoutMs / 1000.0) == WaitResult::Nested)
            return kTcpNestedWait;
        if (!socket)
            return kTcpConnectionClosed;
        got = socket->read(into, count);
    }
    return got < 0 ? kTcpReadFailed : static_cast<int>(got);
}

void SetTcpDelivery(SensorLink& link, TcpDelivery mode, const QByteArray& frameStart) {
    EndStream(link);
    const bool on = mode == TcpDelivery::Stream && link.tcpOpen;
    if (on) {
        link.streamConversation = link.conversation;
        link.frames = FrameStream(frameStart);
    }
    SetTCPDeliveryMode(link.conversation, on ? kTcpDeliverStream : kTcpDeliverReply);
}

int FramesAvailable(const SensorLink& link) {
    return Streaming(link) ? link.frames.framesAvailable() : 0;
}

qint64 StreamBytesDiscarded(const SensorLink& link) {
    return link.frames.bytesDiscarded();
}

bool TakeFrame(SensorLink& link, Frame& frame) {
    return Streaming(link) && link.frames.takeFrame(frame);
}

LinkOpen InitTCP_IP(SensorLink& link) {
    if (link.isScope())
        DisconnectTcpIp();
    else
        CloseConversation(link);
    link.openResult = ConnectToTCPServer(&link.conversation, link.settings.port, link.settings.host,
                                         CallbackOf(link), kConnectTimeoutMs);
    if (link.openResult == 0)
        SetTCPDisconnectMode(link.conversation, kTcpDisconnectAuto);
    if (link.openResult >= 0) {
        link.tcpOpen = true;
        return {true, {}, {}};
    }
    link.error = TcpErrorText(link.openResult);
    if (!link.isScope()) {
        link.tcpOpen = false;
        link.enableSensor = 0; // the sensor takes no further part in the run
    }
    return {false, link.error,
            TcpConnectCause(link.settings.host, link.settings.port, link.openResult)};
}

void CloseConversation(SensorLink& link) {
    if (!link.tcpOpen)
        return;
    DisconnectFromTCPServer(link.conversation);
    link.tcpOpen = false;
    EndStream(link);
}

void DisconnectTcpIp() {
    for (int slot = 0; slot <= kSensorSlots; ++slot)
        CloseConversation(Links()[slot]);
}

int ClientTCPCB(SensorLink& link, unsigned handle, int event, int /*error*/) {
    if (event == TCP_DATAREADY)
        ReceiveBytes(link, handle);
    else if (event == TCP_DISCONNECT && handle == link.conversation)
        link.tcpOpen = false;
    return 0;
}

int ClientTCPCB_Sensor(SensorLink& link, unsigned handle, int event, int /*error*/) {
    if (event == TCP_DATAREADY) {
        ReceiveBytes(link, handle);
    } else if (event == TCP_DISCONNECT) {
        sensorDisconnected(link.slot());
        link.enableSensor = 0;
        link.tcpOpen = false;
    }
    return 0;
}

int WriteFrameToTcp(SensorLink& link, int timeoutMs) {
    link.outstanding = kFrameBytes;
    link.bytesWritten = ClientTCPWrite(link.conversation, szWriteBuf, kFrameBytes, timeoutMs);
    return link.bytesWritten;
}

WaitResult AwaitTcpReply(const SensorLink& link, double limit) {
    return WaitUntil([&link] { return link.outstanding <= 0; }, limit);
}

} // namespace orvix
