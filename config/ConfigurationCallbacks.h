// Wires the controls of the configuration panels, the connection popup and the connection
// page's host field to their callbacks.
#pragma once

namespace orvix {

// Once, after every panel exists.
void ConnectConfigurationCallbacks();

} // namespace orvix
