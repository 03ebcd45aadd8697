// The configuration panels show the configuration model: every change of the model, by a
// load, an assignment or another control's rule, reaches its control at once. Showing a
// value does not run the control's callback, so a load keeps the order that
// InitConfigurationPanel gives it.
#pragma once

namespace orvix {

class ConfigurationModel;

// Once, after the panels exist: shows the model's values and follows its changes.
void BindConfigurationPanels(const ConfigurationModel& model);

} // namespace orvix
