// The logo area of the tool window.
#pragma once

namespace orvix {

// Title of the tool window and of its logo area.
inline constexpr const char* kToolTitle = "ORVIX-Scope V4.4";

} // namespace orvix
