// What opening a link (a serial port or a TCP conversation) tells its caller, who shows the
// text where the operator looks for the link's state.
#pragma once

#include <QString>

namespace orvix {

struct [[nodiscard]] LinkOpen {
    bool opened = false;
    QString errorText; // the operator's text for a failed open ("Cannot open port", ...)
};

} // namespace orvix
