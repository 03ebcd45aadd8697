// One sensor link per slot: slot 0 is the scope connection of the tool window, slots 1..8
// the monitored sensors. A link holds how its sensor is reached and the state of the
// conversation with it; every exchange names the link it runs on.
#pragma once

#include "base/AppState.h"
#include "link/FrameBuffers.h"
#include "link/FrameStream.h"
#include "link/Globals.h"

#include <QByteArray>
#include <QString>
#include <array>

namespace orvix {

constexpr int kSensorSlots = 8;

// Values of LinkSettings::protocol.
constexpr u16 kLinkRS232 = 0;
constexpr u16 kLinkTcpIp = 1;

// How a sensor is reached.
struct LinkSettings {
    u16 protocol = kLinkRS232; // RS-232 or TCP/IP
    u16 comPort = 1;           // serial port number (1 = COM1)
    QString host;              // TCP host, at most 255 characters
    int port = 0;              // TCP port
    bool overTcp() const { return protocol == kLinkTcpIp; }
};

class SensorLink {
public:
    explicit SensorLink(int slot = 0) : slot_(slot) {}
    SensorLink(const SensorLink&) = delete;
    SensorLink& operator=(const SensorLink&) = delete;

    int slot() const { return slot_; }
    bool isScope() const { return slot_ == 0; }

    LinkSettings settings;

    // The TCP conversation: its handle, and whether it is open (cleared when the sensor
    // closes it).
    unsigned conversation = 0;
    bool tcpOpen = false;
    // Bytes of the reply being received that are still missing; 0 when it is complete.
    int outstanding = 0;
    // The reply from byte 0; for a monitored sensor also the frame taken last.
    std::array<unsigned char, kBufferBytes> received{};
    int bytesWritten = 0; // what the last frame write returned
    int openResult = 0;   // what the last open returned: 0 or a negative code of the transport
    QString error;        // the text of the last link error, for the status fields
    QByteArray version;   // identification reply of the link's last connection check (36 bytes)
    // A monitored slot takes part in the run (1) or not (0). An exchange leaves a slot that
    // takes no part alone, and a lost TCP conversation takes its slot out of the run.
    int enableSensor = 0;

    // Stream delivery over TCP: the conversation whose bytes `frames` takes, 0 in reply
    // delivery (a new conversation starts without).
    unsigned streamConversation = 0;
    FrameStream frames;

private:
    int slot_;
};

// The nine links of the program. The program creates them at start, a test for itself; the
// registry created last and still alive is the program's (Links()). Its end closes the TCP
// conversations of its links.
class SensorLinks {
public:
    SensorLinks();
    ~SensorLinks();
    SensorLinks(const SensorLinks&) = delete;
    SensorLinks& operator=(const SensorLinks&) = delete;

    SensorLink& operator[](int slot) { return links_[static_cast<std::size_t>(slot)]; }
    SensorLink& scope() { return links_[0]; }
    static bool validSlot(int slot) { return slot >= 0 && slot <= kSensorSlots; }

private:
    std::array<SensorLink, kSensorSlots + 1> links_{SensorLink(0), SensorLink(1), SensorLink(2),
                                                    SensorLink(3), SensorLink(4), SensorLink(5),
                                                    SensorLink(6), SensorLink(7), SensorLink(8)};
    SensorLinks* previous_;
};

} // namespace orvix
