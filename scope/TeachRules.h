// The rules of the teach table that do not depend on its widgets: the column captions of an
// evaluation mode, which rows the sensor checks, the values a teach writes into a row and
// where the row selector goes next.
#pragma once

#include "base/AppState.h"
#include "protocol/Reading.h"

#include <array>
#include <optional>

namespace orvix {

constexpr int kTeachTableColumns = 4;
constexpr int kLastTeachRow = 30; // vectors 0 .. 30

using TeachCaptions = std::array<const char*, kTeachTableColumns>;

// The captions of columns 1 to 4 for `evalmode` and `trigger`; none for a mode that has no
// captions of its own (the old ones stay).
std::optional<TeachCaptions> TeachCaptionsOf(u16 evalmode, u16 trigger);

// Decimal places of the cells in `evalmode`: mode 1 values travel in tenths. None for a
// mode without decimals of its own (the cells keep theirs).
std::optional<int> TeachDecimalsOf(u16 evalmode);

// True when vector `vector` (0 .. 30) is among the first `maxno` the sensor checks.
bool VectorChecked(int vector, int maxno);

// What a teach writes into the selected row: a value per column, or none where the cell
// keeps its value.
using TeachedRow = std::array<std::optional<double>, kTeachTableColumns>;

struct TeachModes {
    u16 pmod = 0;
    u16 trigger = 0;
    u16 evalmode = 0;
};

// The row taught from `reading` under `modes`; none in a mode that cannot teach.
std::optional<TeachedRow> TeachedRowOf(const TeachModes& modes, const Reading& reading);

// The row selector after a teach.
int NextTeachRow(int no, bool autoIncrement);

} // namespace orvix
