// The calibration's exchanges with the scope sensor: the head parameters it steers by, one
// reading of the raw channels, the confirmation of a reference calibration and the download
// of a calibration curve. Each reports its outcome; a failure has cleared `poll` and
// `comecho`, and the caller shows it.
#pragma once

#include "calib/CalibCurve.h"
#include "calib/RefCalibration.h"
#include "protocol/Exchange.h"

namespace orvix {

constexpr int kCalibParaEchoWords = 18; // words 1 to 17 of the head parameters come back
constexpr int kConfirmEchoWords = 5;    // words 1 to 4 of the confirmation come back

// The sixteen head parameters of `set` into the sensor's RAM (command 1), echoed; the teach
// table is not sent.
ExchangeOutcome SendCalibPara(const ParameterSet& set);

// One data frame decoded into the live data record; `readings` then holds its raw channels.
ExchangeOutcome ReadCalibFrame(ChannelReadings& readings);

// Command 30 carrying `power` and the final readings, which the sensor stores as its
// calibration factors, echoed; its other words are those of the head carried before. A frame
// not written whole is a failure.
ExchangeOutcome ConfirmCalibration(u16 power, const ChannelReadings& final);

// The download of `curve`'s 1001-point sample into the sensor's EEPROM: the four block
// frames, each followed by a pause in which nothing else may happen, then the 77 word
// frames, stopping at the first frame not written whole or not echoed. `framesDone` counts
// the frames echoed.
ExchangeOutcome SaveCalibData(const CalibCurve& curve, int* framesDone = nullptr);

} // namespace orvix
