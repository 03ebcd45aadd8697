/*
 * Holds the program's one configuration and keeps every value in a form the panels can show. Each
 * setter passes its section through the matching AsHeld overload, and Replace then stores the
 * result. The setter emits that section's signal only when the stored value differs.
 * setConfiguration runs the sensor setters for slots 1..8, then the other sections, so one load
 * may emit several signals in that order; it leaves the slot displays as they are.
 */
#include "config/ConfigurationModel.h"

#include <cmath>

namespace orvix {

ConfigurationModel* configurationModel = nullptr;

namespace {

// Any nonzero value counts as set: 5 and -1 both become 1, and 0 stays 0.
int AsFlag(int value) {
    return value != 0 ? 1 : 0;
}

// comProtocol and comPort pass through unchanged; only the texts, the flags and the two gauge
// values are brought into range.
SensorConf AsHeld(SensorConf s) {
    s.name = CutText(s.name, kSensorNameLength);
    s.enable = AsFlag(s.enable);
    s.fixSetvalue = AsFlag(s.fixSetvalue);
    s.fixTolerance = AsFlag(s.fixTolerance);
    s.enableReset = AsFlag(s.enableReset);
    s.setvalue = SetvalueAsHeld(s.setvalue);
    s.tolerance = SetvalueAsHeld(s.tolerance);
    s.ipAddress = CutText(s.ipAddress, kAddressLength);
    s.portNumber = CutText(s.portNumber, kPortNumberLength);
    return s;
}

// Entry 0 of each array and every askedValue pass through untouched.
ProdParaConf AsHeld(ProdParaConf p) {
    for (int k = 1; k <= kProductParameters; ++k) {
        p.enable[k] = AsFlag(p.enable[k]);
        p.parameter[k] = CutText(p.parameter[k], kProductParameterLength);
    }
    return p;
}

// The loops start at 1, so entry 0 of nameParameter and saveColumn is kept as given.
OutputFileConf AsHeld(OutputFileConf o) {
    o.saveData = AsFlag(o.saveData);
    o.directory = CutText(o.directory, kOutputDirectoryLength);
    o.extension = CutText(o.extension, kFileExtensionLength);
    o.filenameManually = AsFlag(o.filenameManually);
    o.filenameAutomatically = AsFlag(o.filenameAutomatically);
    for (int k = 1; k <= kProductParameters; ++k)
        o.nameParameter[k] = AsFlag(o.nameParameter[k]);
    for (int column = 1; column <= kRecordColumns; ++column)
        o.saveColumn[column] = AsFlag(o.saveColumn[column]);
    return o;
}

// The record mode selector offers modes 0..2; another number is not a valid mode and takes
// the default.
RecModeConf AsHeld(RecModeConf r) {
    // Only the mode is checked; interval and values are kept whatever they hold.
    constexpr u16 kLastMode = 2;
    if (r.mode > kLastMode)
        r.mode = RecModeConf{}.mode;
    return r;
}

PublishConf AsHeld(PublishConf p) {
    // A pointer to each of the six texts lets one loop cut them all to kPublishTextLength.
    for (QString* text :
         {&p.url, &p.topicPrefix, &p.caFile, &p.user, &p.passwordFile, &p.passwordVariable})
        *text = CutText(*text, kPublishTextLength);
    return p;
}

// The name is kept as given and is not cut; only the two numbers are brought into range.
SlotDisplay AsHeld(SlotDisplay d) {
    d.setvalue = SetvalueAsHeld(d.setvalue);
    d.tolerance = SetvalueAsHeld(d.tolerance);
    return d;
}

// Takes the new value even when it compares equal, so that a set value of -0 is saved as
// the panel held it; announces only a real change.
template <typename T> bool Replace(T& current, const T& value) {
    const bool changed = !(current == value);
    current = value;
    return changed;
}

} // namespace

// A NaN or an infinity gives 0.0. For example, 12.345678 becomes the text "12.35" and so 12.35. A
// rounded value below zero gives 0.0, and 7000 gives 6553.5.
double SetvalueAsHeld(double value) {
    if (!std::isfinite(value))
        return 0.0;
    // Rounded through its decimal text, as a spin box rounds what it is given.
    const double rounded = QString::number(value, 'f', kSetvalueDecimals).toDouble();
    if (rounded < 0.0)
        return 0.0;
    if (rounded > kMaxSetvalue)
        return kMaxSetvalue;
    return rounded;
}

ConfigurationModel::ConfigurationModel(QObject* parent)
    : QObject(parent), conf(DefaultConfiguration()) {}

const SensorConf& ConfigurationModel::sensor(int slot) const {
    // Q_ASSERT is compiled out of builds that define QT_NO_DEBUG, so callers must keep slot within
    // 1..8 themselves.
    Q_ASSERT(slot >= 1 && slot <= kSensorSlots);
    return conf.sensor[slot];
}

const SlotDisplay& ConfigurationModel::slotDisplay(int slot) const {
    Q_ASSERT(slot >= 1 && slot <= kSensorSlots);
    return displays[slot];
}

void ConfigurationModel::setConfiguration(const Configuration& configuration) {
    // The order matters to listeners: sensorChanged for the changed slots comes first, then
    // prodPara, outputFile, recMode and publish.
    for (int slot = 1; slot <= kSensorSlots; ++slot)
        setSensor(slot, configuration.sensor[slot]);
    setProdPara(configuration.prodPara);
    setOutputFile(configuration.outputFile);
    setRecMode(configuration.recMode);
    setPublish(configuration.publish);
}

void ConfigurationModel::setSensor(int slot, const SensorConf& sensor) {
    Q_ASSERT(slot >= 1 && slot <= kSensorSlots);
    if (Replace(conf.sensor[slot], AsHeld(sensor)))
        emit sensorChanged(slot);
}

void ConfigurationModel::setProdPara(const ProdParaConf& prodPara) {
    if (Replace(conf.prodPara, AsHeld(prodPara)))
        emit prodParaChanged();
}

void ConfigurationModel::setOutputFile(const OutputFileConf& outputFile) {
    if (Replace(conf.outputFile, AsHeld(outputFile)))
        emit outputFileChanged();
}

void ConfigurationModel::setRecMode(const RecModeConf& recMode) {
    if (Replace(conf.recMode, AsHeld(recMode)))
        emit recModeChanged();
}

void ConfigurationModel::setPublish(const PublishConf& publish) {
    if (Replace(conf.publish, AsHeld(publish)))
        emit publishChanged();
}

void ConfigurationModel::setSlotDisplay(int slot, const SlotDisplay& display) {
    Q_ASSERT(slot >= 1 && slot <= kSensorSlots);
    // Only the set value and tolerance are normalised, so a display whose name alone differs still
    // announces the change.
    if (Replace(displays[slot], AsHeld(display)))
        emit slotDisplayChanged(slot);
}

} // namespace orvix
