// A fixture for the link and exchange tests: a temporary program directory, the nine sensor
// links, a recorder for the slots' disconnect reports, and the shared exchange state put
// back to its start values.
#pragma once

#include "link/SensorLink.h"
#include "protocol/Exchange.h"
#include "tests/support/TempHome.h"

#include <QList>
#include <ostream>

namespace orvix {

inline void PrintTo(ExchangeResult result, std::ostream* out) {
    static const char* const names[] = {"Done",    "Timeout",   "ReplyTooLong",
                                        "BadEcho", "LinkError", "Nested"};
    *out << names[static_cast<int>(result)];
}

class LinkTest : public OrvixTest {
protected:
    LinkTest();
    ~LinkTest() override;

    // Writes ComPorts.cfg into the temporary program directory.
    void writeComPorts(const QString& text);

    SensorLinks links;
    SensorLink& scope = links.scope();
    QList<int> disconnectedSlots; // the slots whose server closed the conversation, in order
};

} // namespace orvix
