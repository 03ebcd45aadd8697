// The live-data area of the tool window.
#pragma once

namespace orvix {

// Visibility of the live-data displays and charts for the selected source.
void DispVis();

} // namespace orvix
