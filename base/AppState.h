// The program's fixed sizes, the values of `target`, the program directory and the text of an
// identification reply. What the foundation keeps program-wide is listed in base/Globals.h.
#pragma once

#include "base/Globals.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace orvix {

using i16 = std::int16_t;

// Values of `target`: where SEND writes and GET reads the parameter block.
constexpr int RAM = 1;
constexpr int EEPROM = 2;
constexpr int DATFILE = 3;

constexpr u16 anzpara = 140; // words of the parameter block
constexpr u16 anzframe = 18; // words per frame; every frame is anzframe * 2 bytes
constexpr u16 anzVec = 31;   // teach vectors in the parameter block
constexpr u16 anzOut = 5;    // digital outputs of the sensor
constexpr u16 sync = 85;     // first word of every outgoing frame

// The program directory: ORVIX_HOME when set, else the executable's directory when it is
// writable, else the per-user application data directory. An ORVIX_HOME whose name is not
// valid UTF-8 is used by the exact bytes of its name, not by a look-alike name.
QString ProjectDirectory();

// proj_dir joined with a file name by the platform's separator.
QString ProjectFile(const QString& name);

// Text of an identification reply: its bytes up to the first zero byte, at most 36.
QString VersionText(const QByteArray& reply);

} // namespace orvix
