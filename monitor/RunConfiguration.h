// The settings a recording run takes from the configuration model when it starts. The
// windows and the headless run both take them here, so both record the same way.
#pragma once

#include "config/ConfigurationModel.h"
#include "monitor/RecordingRun.h"

namespace orvix {

// The slot settings, record mode, save flags, output settings and product parameters from
// the configuration; each slot's name from its slot display, as the sensor views show it, and
// its set value and tolerance from there at every value. `model` must outlive the run.
RunSettings RunSettingsFrom(const ConfigurationModel& model);

// The slot displays as a freshly loaded configuration fixes them: every slot's configured
// name, set value and tolerance.
void ShowConfiguredSlots(ConfigurationModel& model);

} // namespace orvix
