// A fixture for the link and exchange tests: a temporary program directory, the hooks of
// the panels replaced by recorders, and the shared link state put back to its start values.
#pragma once

#include "link/ScopeHooks.h"
#include "tests/support/TempHome.h"

#include <QStringList>

namespace orvix {

class LinkTest : public OrvixTest {
protected:
    LinkTest();
    ~LinkTest() override;

    // Writes ComPorts.cfg into the temporary program directory.
    void writeComPorts(const QString& text);

    QStringList statusTexts;     // showStatus, in order
    QStringList confStatusTexts; // showConfStatus, in order
    int timeouts = 0;            // popupTimeout
    int panelRefreshes = 0;      // refreshPanels
};

} // namespace orvix
