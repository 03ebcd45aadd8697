// The teach table page's captions and row colours, which follow the parameter page.
#pragma once

namespace orvix {

// Captions by evaluation mode and trigger, cell decimals by evaluation mode and row label
// colours by MAXVEC-No., as the parameter page's controls stand.
void ShowTableModes();

// ShowTableModes, after the warning that MAXVEC-No. exceeds the digital outputs of a DIRECT
// output mode. The end of every trigger or evaluation mode initialisation.
void InitTableLabel();

} // namespace orvix
