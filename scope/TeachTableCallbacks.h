// The teach table page at work: captions and row colours that follow the parameter page,
// teaching the live measurement into a row, and clearing the table.
#pragma once

namespace orvix {

// Captions by evaluation mode and trigger, cell decimals by evaluation mode and row label
// colours by MAXVEC-No., as the parameter page's controls stand.
void ShowTableModes();

// ShowTableModes, after the warning that MAXVEC-No. exceeds the digital outputs of a DIRECT
// output mode. The end of every trigger or evaluation mode initialisation.
void InitTableLabel();

// The reading the live-data displays show into the row selected by No.
void TeachDataTo();
// Every cell 0.0 and No. back to 0.
void ResetTable();

void CBF_ButtonTeachDataTo();
void CBF_ButtonResetTable();

// Connects the page's buttons (once, after loading).
void ConnectTeachTableCallbacks();

} // namespace orvix
