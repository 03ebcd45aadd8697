// The calibration curve sample that goes to the sensor's EEPROM: 1001 points of the curve
// over the gloss range, each a gloss value in tenths.
#pragma once

#include "base/AppState.h"

#include <array>

namespace orvix {

constexpr int kBiasPoints = 1001;

using BiasSample = std::array<u16, kBiasPoints>;

} // namespace orvix
