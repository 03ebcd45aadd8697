// The monitoring configuration as the program holds it: the eight sensor slots, the ten
// product parameters, the output-file options and the record mode, with a signal for every
// change. The configuration panels, the sensor views and the main window's slot lines show
// it and write the operator's edits into it; the configuration file is loaded into it and
// saved from it (ConfigurationFile.h).
//
// A recording run takes its settings from here when it starts, never from a widget: the
// slot settings go into the slots' links (link/SensorLink.h), the record mode,
// interval and count into the run's variables, the save flags and product parameters into
// the record file settings. A slot that fails during a run is dropped in those copies
// only, so it takes part again in the next run.
#pragma once

#include "config/ConfigurationFile.h"

#include <QObject>

namespace orvix {

// What a slot's group on the sensor view shows of the slot, and what a run takes from
// there: the name as last accepted by the name check (a name with a forbidden sign stays in
// the configuration as typed, but never reaches the views or a record file name), and the
// set value and tolerance that the evaluation judges against. These follow the
// configuration when InsNameSensors, SetvalueSensors and TolSensors run; where the
// configuration does not fix them, the operator may type over them on the view. Not saved.
struct SlotDisplay {
    QString name;
    double setvalue = 0.0;
    double tolerance = 0.0;

    bool operator==(const SlotDisplay&) const = default;
};

class ConfigurationModel : public QObject {
    Q_OBJECT
public:
    // Every value at its default (names "Sensor 1" .. "Sensor 8"); slot displays empty.
    explicit ConfigurationModel(QObject* parent = nullptr);

    const Configuration& configuration() const { return conf; }
    const SensorConf& sensor(int slot) const; // slot 1..8
    const ProdParaConf& prodPara() const { return conf.prodPara; }
    const OutputFileConf& outputFile() const { return conf.outputFile; }
    const RecModeConf& recMode() const { return conf.recMode; }
    const PublishConf& publish() const { return conf.publish; }
    const SlotDisplay& slotDisplay(int slot) const; // slot 1..8

    // The setters keep each value as the configuration panels can hold it: flags 0 or 1,
    // texts cut to their length, set values and tolerances rounded to their two decimals
    // within 0 .. kMaxSetvalue, a record mode other than 0, 1 or 2 at its default. A section
    // whose value changes announces it; setting the value it already has announces nothing.
    void setConfiguration(const Configuration& configuration);
    void setSensor(int slot, const SensorConf& sensor);
    void setProdPara(const ProdParaConf& prodPara);
    void setOutputFile(const OutputFileConf& outputFile);
    void setRecMode(const RecModeConf& recMode);
    void setPublish(const PublishConf& publish);
    void setSlotDisplay(int slot, const SlotDisplay& display);

    // Change one part in place: editSensor(3, [](SensorConf& s) { s.enable = 1; }).
    template <typename Change> void editSensor(int slot, Change change) {
        SensorConf value = sensor(slot);
        change(value);
        setSensor(slot, value);
    }
    template <typename Change> void editProdPara(Change change) {
        ProdParaConf value = prodPara();
        change(value);
        setProdPara(value);
    }
    template <typename Change> void editOutputFile(Change change) {
        OutputFileConf value = outputFile();
        change(value);
        setOutputFile(value);
    }
    template <typename Change> void editRecMode(Change change) {
        RecModeConf value = recMode();
        change(value);
        setRecMode(value);
    }
    template <typename Change> void editPublish(Change change) {
        PublishConf value = publish();
        change(value);
        setPublish(value);
    }
    template <typename Change> void editSlotDisplay(int slot, Change change) {
        SlotDisplay value = slotDisplay(slot);
        change(value);
        setSlotDisplay(slot, value);
    }

signals:
    void sensorChanged(int slot);
    void prodParaChanged();
    void outputFileChanged();
    void recModeChanged();
    void publishChanged();
    void slotDisplayChanged(int slot);

private:
    Configuration conf;
    SlotDisplay displays[kSensorSlots + 1]; // 1..8
};

// A set value or tolerance as the panels hold it: rounded to kSetvalueDecimals places,
// then kept within 0 .. kMaxSetvalue.
double SetvalueAsHeld(double value);

// The program's configuration: created at start-up before the panels that show it,
// deleted after them. One per program, as every panel and the run bind to the same one.
extern ConfigurationModel* configurationModel;

} // namespace orvix
