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

} // namespace orvix
