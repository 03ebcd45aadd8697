// Three simulated sensors as a line would have them: two over loopback TCP and one on a pty
// mapped to a COM port, each with its own fixed seed, and a configuration file that records
// them.
#pragma once

#include "config/ConfigurationFile.h"
#include "sim/SensorSim.h"

#include <QMap>
#include <QString>
#include <QTemporaryDir>

namespace orvix {

// A fresh program directory: ORVIX_HOME and proj_dir point at it while it lives.
class HomeDir {
public:
    HomeDir();
    ~HomeDir();
    QString path() const { return dir_.path(); }
    QString file(const QString& name) const { return dir_.filePath(name); }

private:
    QTemporaryDir dir_;
    QByteArray previousHome_;
    QString previousProjDir_;
};

class SensorLine {
public:
    static constexpr u16 kSerialPort = 7;
    static constexpr int kSlots = 3; // slots 1 and 2 over TCP, slot 3 serial

    // The simulators listening and ComPorts.cfg in `home` mapping the serial one.
    explicit SensorLine(const QString& home);

    // Every simulator back to its seed, as if it had just been switched on.
    void reseed();

    SensorSim& sim(int slot) { return slot == 3 ? serial : tcp[slot - 1]; }

    // The three slots named Line1..Line3, set value 85.5 and tolerance 0.4, an interval run
    // of three values every second, every column saved into automatically named files in
    // `outputDir`.
    Configuration configuration(const QString& outputDir) const;

    SensorSim tcp[2];
    SensorSim serial;
};

// Saves `conf` to `path`, with the values of asked product parameters under their keys.
void WriteConfiguration(const QString& path, const Configuration& conf,
                        const QMap<int, QString>& askedValues = {});

// The bytes of a file; empty when it cannot be read.
QByteArray FileBytes(const QString& path);

// The rows of a record file (the lines after the column names), each without its CR LF;
// false in `whole` when a row is not a complete one of the nine columns or the file does
// not end with a line end.
QList<QByteArray> RecordRows(const QByteArray& file, bool* whole = nullptr);

// The file with the date and time of every row replaced by fixed text.
QByteArray WithoutTimes(QByteArray file);

} // namespace orvix
