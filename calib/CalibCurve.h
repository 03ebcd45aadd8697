// Calibration to another system: the table of up to 24 value pairs (the sensor's raw gloss
// factor beside the other system's value), the curve it becomes over the sensor's whole
// range, 0.0 to 2000.0 in steps of 0.1, and the plan of the frames that download a sample of
// the curve into the sensor's EEPROM.
#pragma once

#include "base/AppState.h"
#include "protocol/BiasTable.h"

#include <QString>
#include <array>
#include <optional>

namespace orvix {

constexpr int kCalibRows = 24;
constexpr int kCalibColumns = 2;
constexpr int kColumnOrvixValue = 0;  // the sensor's raw gloss factor
constexpr int kColumnOtherSystem = 1; // the other system's value
constexpr double kNotSelected = -1.0; // marks a cell that takes no part
constexpr double kGfFullScale = 2000.0;
constexpr int kCalibScale = 10; // table values carry one decimal place
constexpr int kCurvePoints = 20001;

// Rows and columns count from 0, as the table control does: row 0 is the anchor at GF 0.0,
// row 23 the anchor at GF 2000.0.
struct CalibCell {
    int row;
    int column; // kWholeRow selects the row
};
constexpr int kWholeRow = -1;

struct CalibTable {
    using Cells = std::array<std::array<double, kCalibColumns>, kCalibRows>;

    // The reset state: the anchors (0.0, 0.0) and (2000.0, 2000.0), every other cell -1.
    static Cells ResetCells();

    Cells cell = ResetCells();
    bool operator==(const CalibTable&) const = default;
};

// Why a table cannot become a curve: the cell or row to select and the text of the
// "ATTENTION!" popup.
struct TableRefusal {
    CalibCell cell;
    QString message;
};

extern const QString kAnchorUnsetText;
extern const QString kRowHalfSetText;
extern const QString kAnchorValueText;
extern const QString kOrvixValueRangeText;
extern const QString kOtherValueRangeText;

// Entry i holds ten times the other system's value at the sensor's raw GF i / 10.
using CalibCurve = std::array<u16, kCurvePoints>;

// The first reason, in table order, why `table` cannot become a curve. Beyond unset anchors
// and half-set rows, a sensor value must lie within 0.0 to 2000.0, the anchors must be
// exactly 0.0 and 2000.0 (so the curve covers every entry and starts at its first), and an
// other system's value must fit a curve word (0.0 up to 6553.5). A value of -1 is a mark,
// never a value.
std::optional<TableRefusal> CheckCalibTable(const CalibTable& table);

// Joins the table's points, ordered by sensor value, with straight lines that include both
// ends; each point is the value times 10, truncated toward zero, and a later row with the
// same sensor point replaces an earlier one. `curve` is left as it was when the table is
// refused.
std::optional<TableRefusal> CalculateCalibrationCurve(const CalibTable& table, CalibCurve& curve);

// The 1001-point download sample: every fourth entry up to GF 199.6, then every 36th from
// GF 200.0 to 2000.0.
BiasSample FillBiasBuf1001(const CalibCurve& curve);

// One frame of the download: what FillTxBuf builds, how many words of the echo must match,
// and the pause after the echo (taken without processing events).
struct DownloadFrame {
    u16 command;
    u16 index;
    u16 address;
    u16 count;
    int echoWords;
    double pauseSeconds;
};

constexpr int kEepromBlocks = 4;
constexpr u16 kEepromBlockAddress[kEepromBlocks] = {0x1700, 0x1800, 0x1900, 0x1A00};
constexpr int kWordsPerFrame = 13;
constexpr int kWordFrames = (kBiasPoints + kWordsPerFrame - 1) / kWordsPerFrame;
constexpr int kDownloadFrames = kEepromBlocks + kWordFrames;
constexpr double kBlockPauseSeconds = 0.2;

// The four command-180 frames, then the 77 command-182 frames that write the sample in
// pieces of 13 words from the first block address on. Stop at the first failed frame.
std::array<DownloadFrame, kDownloadFrames> CalibDownloadPlan();

} // namespace orvix
