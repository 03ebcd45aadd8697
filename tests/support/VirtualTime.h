// Clock seconds are whole nanoseconds turned into doubles, so the difference of two readings can
// fall short of the exact span by a rounding: a pause of 0.8 s may measure 0.7999999999. Lower
// bounds on elapsed time allow this much below them.
#pragma once

namespace orvix {

constexpr double kClockRounding = 1e-6; // far above the rounding, far below any pause or limit

} // namespace orvix
