#include "link/SensorLink.h"

#include "link/TcpLink.h"

#include <QtGlobal>

namespace orvix {

namespace {

// The links created last and still alive: the program's, or a test's of its own.
SensorLinks* programLinks = nullptr;

} // namespace

SensorLinks::SensorLinks() : previous_(programLinks) {
    programLinks = this;
}

SensorLinks::~SensorLinks() {
    // Also a conversation whose open flag was cleared without closing it: its data callback
    // would still reach the link.
    for (const SensorLink& link : links_)
        if (link.conversation != 0)
            DisconnectFromTCPServer(link.conversation);
    programLinks = previous_;
}

SensorLinks& Links() {
    if (!programLinks)
        qFatal("The program's sensor links are used before they were created");
    return *programLinks;
}

} // namespace orvix
