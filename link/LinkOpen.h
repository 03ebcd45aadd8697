// What opening a link (a serial port or a TCP conversation) tells its caller, who shows the
// text where the operator looks for the link's state.
#pragma once

#include <QString>

namespace orvix {

struct [[nodiscard]] LinkOpen {
    bool opened = false;
    QString errorText; // the operator's text for a failed open ("Cannot open port", ...)
    // What stood in the way, naming the port or address ("COM7: /dev/ttyUSB3 does not
    // exist", "127.0.0.1:4001: connection refused"), for the status field's detail.
    QString cause;
};

} // namespace orvix
