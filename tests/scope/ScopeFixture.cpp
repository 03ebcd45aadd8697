#include "tests/scope/ScopeFixture.h"

#include "app/ToolMainPanel.h"
#include "base/AppState.h"
#include "scope/LiveHistory.h"
#include "toolkit/Panels.h"

namespace orvix {

void ScopeTest::SetUp() {
    // The live record lives as long as the program; each test starts a program.
    liveRecord() = LiveRecord{};
    ScopeToolTest::SetUp();
    panels().toolmainpanel->show();
}

void ScopeTest::open(Link link) {
    ASSERT_NO_FATAL_FAILURE(OpenScopeToSim(sim, link, home));
}

} // namespace orvix
