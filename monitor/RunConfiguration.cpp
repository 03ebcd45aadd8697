/*
 * Turns the configuration model into the settings a run keeps for its whole length: each slot's
 * connection settings, the record mode, the save flags and columns, the output file settings and
 * the product parameters. The set value and tolerance are the one part not copied: `limits` asks
 * the model again at every value.
 */
#include "monitor/RunConfiguration.h"

namespace orvix {

namespace {

// Enable, protocol, port and address come from the configuration; only the name comes from the
// slot display, as the sensor views show it.
SlotSettings SlotFrom(const SensorConf& conf, const SlotDisplay& display) {
    return {conf.enable,  display.name,   conf.comProtocol,
            conf.comPort, conf.ipAddress, PortNumberValue(conf.portNumber)};
}

OutputFileSettings OutputFrom(const OutputFileConf& conf) {
    OutputFileSettings output;
    output.saveData = conf.saveData;
    output.directory = conf.directory;
    // The run is about to write there: the default folder comes into being on first use.
    if (conf.saveData != 0)
        PrepareOutputDirectory(conf.directory);
    output.extension = conf.extension;
    output.filenameManually = conf.filenameManually;
    for (int k = 1; k <= kProdParaCount; ++k)
        output.nameParameter[k] = conf.nameParameter[k];
    return output;
}

// Entries run from 1 to kProdParaCount; any non-zero enable counts as enabled.
ProductParameters ParametersFrom(const ProdParaConf& conf) {
    ProductParameters parameters;
    for (int k = 1; k <= kProdParaCount; ++k)
        parameters[k] = {conf.enable[k] != 0, conf.parameter[k]};
    return parameters;
}

} // namespace

RunSettings RunSettingsFrom(const ConfigurationModel& model) {
    const Configuration& conf = model.configuration();
    RunSettings settings;
    for (int n = 1; n <= kSensorSlots; ++n)
        settings.slot[n] = SlotFrom(conf.sensor[n], model.slotDisplay(n));
    settings.recordMode = conf.recMode.mode;
    settings.recordInterval = conf.recMode.interval;
    settings.recordValues = conf.recMode.values;
    // The format's save flag and the output's save flag are read from the same configuration
    // field.
    settings.format.saveData = conf.outputFile.saveData;
    for (int column = 1; column <= kRecordColumnCount; ++column)
        settings.format.saveColumns[column] = conf.outputFile.saveColumn[column];
    settings.output = OutputFrom(conf.outputFile);
    settings.productParameters = ParametersFrom(conf.prodPara);
    // The model is captured by reference, so a set value or tolerance the operator changes during
    // a run applies from the next value on; the model must outlive these settings.
    settings.limits = [&model](int n) {
        const SlotDisplay& display = model.slotDisplay(n);
        return SlotLimits{display.setvalue, display.tolerance};
    };
    return settings;
}

// Overwrites every slot display with the configured values, dropping names or limits changed
// since.
void ShowConfiguredSlots(ConfigurationModel& model) {
    for (int n = 1; n <= kSensorSlots; ++n) {
        const SensorConf& conf = model.sensor(n);
        model.setSlotDisplay(n, {conf.name, conf.setvalue, conf.tolerance});
    }
}

} // namespace orvix
