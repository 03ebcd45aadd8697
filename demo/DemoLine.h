// A production line to try the program on without sensors: three simulated sensors (two over
// loopback TCP on free ports, one on a pty mapped to a COM port) in a fresh program directory
// of their own, with a start-up configuration that records them. The simulators run in the
// program's own process, so they end with it however it ends, and the program's real
// directory and its start-up configuration are never touched.
#pragma once

#include "sim/SensorSim.h"

#include <QString>

namespace orvix {

class DemoLine {
public:
    static constexpr int kSensors = 3;
    static constexpr u16 kSerialPort = 5; // the COM port the pty is mapped to

    // Creates the directory below the temporary directory, starts the simulators and writes
    // ComPorts.cfg, the address history and StartupFile.cfg into it. False with the reason
    // in `error` when one of them fails.
    bool start(QString* error);

    QString home() const { return home_; }       // the demo's program directory
    QString records() const { return records_; } // where its record files go

    SensorSim& sim(int sensor) { return sims_[sensor - 1]; } // 1..kSensors

private:
    bool startSimulators(QString* error);
    bool writeFiles(QString* error);

    QString home_;
    QString records_;
    SensorSim sims_[kSensors];
};

} // namespace orvix
