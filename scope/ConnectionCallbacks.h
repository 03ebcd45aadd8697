// The connection page's callbacks: how the scope connection reaches its sensor, the try
// that opens the link, identifies the sensor and reads its parameters, and accepting or
// discarding the settings.
#pragma once

#include "base/AppState.h"

#include <QString>

namespace orvix {

// The page's four settings as the operator sees them.
struct ConnectPageSettings {
    u16 link = 0;    // index of the link selector: RS-232 or TCP/IP
    u16 comPort = 1; // serial port number (1 = COM1)
    QString host;
    QString portText; // TCP port as typed
};

// The link selector into the scope connection's settings, and the fields of that link shown.
void InitConnectPanel();

// Keeps the four settings of the page for the discard button (`connectSettingsOld`).
void RememberConnectSettings();

// The connection attempt with the settings on the page: open the link, then CheckComLine.
void TryToConnect();

// Once the link is open: identification, then the parameter read; the accept button is
// undimmed only when both succeeded.
void CheckComLine();

void CBF_ButtonConnect();
void CBF_ButtonTryToConnect();
void CBF_ButtonAccept();
void CBF_ButtonDiscard();
void CBF_EditCommunicationProtocol();
void CBF_EditSelectComPort();
void CBF_StringPortNumber();
void CBF_EditID();

// Connects the page's controls to their callbacks (once, after loading).
void ConnectConnectionPageCallbacks();

} // namespace orvix
