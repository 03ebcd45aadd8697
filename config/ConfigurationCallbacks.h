// Wires the controls of the configuration panels, the connection popup and the connection
// page's host field: an edit of a configuration value goes into the configuration model,
// then the control's callback runs.
#pragma once

namespace orvix {

// Once, after every panel exists and the configuration model is bound to them.
void ConnectConfigurationCallbacks();

} // namespace orvix
