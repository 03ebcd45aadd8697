#include "tests/scope/ScopeFixture.h"

#include "app/ToolMainPanel.h"
#include "base/AppState.h"
#include "scope/LiveHistory.h"
#include "toolkit/Panels.h"

#include <algorithm>

namespace orvix {

void ScopeTest::SetUp() {
    // The histories and scalings live as long as the program; each test starts a program.
    for (u16 s = 0; s < kSources; ++s)
        std::ranges::fill(HistoryOf(s), 0.0);
    scale = 0;
    scaleprof = 0;
    ScopeToolTest::SetUp();
    toolmainpanel->show();
}

void ScopeTest::open(Link link) {
    ASSERT_NO_FATAL_FAILURE(OpenScopeToSim(sim, link, home));
}

} // namespace orvix
