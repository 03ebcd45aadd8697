// The command codes of the sensor protocol, word 1 of every frame in both directions. The
// program and the simulated sensor both take them from here.
#pragma once

#include "base/AppState.h"

#include <algorithm>
#include <array>

namespace orvix {

constexpr u16 kCmdWriteParameters = 1;     // the 16 head parameters into the sensor's RAM
constexpr u16 kCmdWriteVector = 2;         // teach vector n
constexpr u16 kCmdReadParameters = 3;      // the 16 head parameters back
constexpr u16 kCmdReadVector = 4;          // teach vector n back
constexpr u16 kCmdDataFrame = 5;           // one data frame
constexpr u16 kCmdStoreEeprom = 6;         // RAM parameters into the EEPROM
constexpr u16 kCmdIdentify = 7;            // 36 bytes of identification text
constexpr u16 kCmdLoadEeprom = 8;          // EEPROM parameters into the RAM
constexpr u16 kCmdProfileBlock = 9;        // profile block k, 0 to 9
constexpr u16 kCmdConfirmCalibration = 30; // power, CH_DIR and CH_REF of the reference
constexpr u16 kCmdAutoSend = 50;           // automatic sending off (0) or on (1)
constexpr u16 kCmdCurveBlock = 180;        // announces a block of the calibration curve
constexpr u16 kCmdCurveWords = 182;        // words of the calibration curve

// Arguments of kCmdAutoSend.
constexpr u16 kAutoSendOff = 0;
constexpr u16 kAutoSendOn = 1;

constexpr std::array<u16, 13> kSensorCommands = {
    kCmdWriteParameters, kCmdWriteVector,        kCmdReadParameters, kCmdReadVector,
    kCmdDataFrame,       kCmdStoreEeprom,        kCmdIdentify,       kCmdLoadEeprom,
    kCmdProfileBlock,    kCmdConfirmCalibration, kCmdAutoSend,       kCmdCurveBlock,
    kCmdCurveWords};

// True for the codes a sensor answers or obeys.
constexpr bool IsSensorCommand(unsigned command) {
    return std::find(kSensorCommands.begin(), kSensorCommands.end(), command) !=
           kSensorCommands.end();
}

} // namespace orvix
