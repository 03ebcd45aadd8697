// The teach table's column captions and row label colours, which follow the parameter page:
// the captions name what the columns hold in the evaluation and trigger modes, the colours
// show which rows the sensor checks (MAXVEC-No.).
#pragma once

namespace orvix {

// Captions by evaluation and trigger mode, the MAXVEC-No. warning, the row colours.
void InitTableLabel();

// Rows 1 .. `maxno` dark green, the rest red.
void ColourRowLabels(int maxno);

} // namespace orvix
