// Application state shared by the whole program: sizes, the current command, the last
// identification and the program directory.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace orvix {

using u16 = std::uint16_t;
using i16 = std::int16_t;

// Values of `target`: where SEND writes and GET reads the parameter block.
constexpr int RAM = 1;
constexpr int EEPROM = 2;
constexpr int DATFILE = 3;

extern u16 anzpara;  // words of the parameter block
extern u16 anzframe; // words per frame; every frame is anzframe * 2 bytes
extern u16 anzVec;   // teach vectors in the parameter block
extern u16 anzOut;   // digital outputs of the sensor
extern u16 sync;     // first word of every outgoing frame
extern u16 order;    // command code of the frame being built
extern u16 target;   // RAM, EEPROM or DATFILE
extern u16 source;   // signal of the live-data graph: 0 NORM, 1 INT, 2 GF, 3 raw channels
extern u16 poll;     // 1 while the continuous read runs; clearing it is the stop request
extern u16 comecho;  // 1 when the last echo check passed

extern QByteArray version; // identification reply of the last connection check (36 bytes)

extern double tstart; // start of the wait loop in progress, seconds
extern double tdiff;  // elapsed seconds of the wait loop in progress

extern QString proj_dir;  // program directory; default file paths are built from it
extern QString file_name; // full path of the file being loaded or saved

// The program directory: ORVIX_HOME when set, else the executable's directory when it is
// writable, else the per-user application data directory. An ORVIX_HOME whose name is not
// valid UTF-8 is used by the exact bytes of its name, not by a look-alike name.
QString ProjectDirectory();

// proj_dir joined with a file name by the platform's separator.
QString ProjectFile(const QString& name);

// Text of an identification reply: its bytes up to the first zero byte, at most 36.
QString VersionText(const QByteArray& reply);

} // namespace orvix
