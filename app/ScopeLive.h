// The scope tool's live data and teach table at work in the tool window.
#pragma once

namespace orvix {

// Connects GO and STOP of the tool window, the live-data area, the big display windows and
// the teach table page (once, after loading).
void ConnectScopeLiveCallbacks();

} // namespace orvix
