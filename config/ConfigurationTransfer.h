// The configuration panels are the working copy of the configuration: these move it
// between the panels and the configuration model that the file is read into and written from.
#pragma once

#include "config/ConfigurationFile.h"

namespace orvix {

SensorConf GetSensorConf(int slot);
void SetSensorConf(int slot, const SensorConf& conf);
ProdParaConf GetProdParaConf();
void SetProdParaConf(const ProdParaConf& conf);
OutputFileConf GetOutputFileConf();
void SetOutputFileConf(const OutputFileConf& conf);
RecModeConf GetRecModeConf();
void SetRecModeConf(const RecModeConf& conf);

Configuration ConfigurationFromPanels();
void ConfigurationToPanels(const Configuration& conf);

} // namespace orvix
