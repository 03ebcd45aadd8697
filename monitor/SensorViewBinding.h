// The sensor views and the main window's slot lines show the configuration model: which
// slots take part, each slot's connection, whether its set value and tolerance may be typed
// over, whether its reset button may be used, and its slot display (name, set value,
// tolerance). A set value or tolerance typed over on a view goes into the slot display that
// the evaluation reads, never into the configuration.
#pragma once

namespace orvix {

class ConfigurationModel;

// Once, after the main window and both views exist.
void BindSensorViews(ConfigurationModel& model);

// Slot `slot` has no fresh reading (its sensor is lost, or sent nothing in the last pass):
// its GF displays on the view and on the main window stop showing the last value as
// current and say "NO DATA" on grey, until the next value arrives.
void ShowSlotNoData(int slot);

} // namespace orvix
