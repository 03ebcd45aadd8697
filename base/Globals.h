// What the foundation keeps program-wide, each with its reason. Besides these, four are
// private to their files: the clock in use (Clock.cpp: a test replaces it for the whole
// program), the waits in progress (EventWait.cpp: one thread, so one nesting depth and one
// wait loop), the registry of reporters (Reporter.cpp: the start checks that each is
// installed) and the descriptor of a program directory named by bytes that are not UTF-8
// (AppState.cpp: it stays open for as long as proj_dir names it).
#pragma once

#include <QString>
#include <cstdint>

namespace orvix {

using u16 = std::uint16_t;

// RAM, EEPROM or DATFILE: where SEND writes and GET reads, as the tool window's one selector
// chose it.
extern u16 target;
// 1 while the continuous read runs; clearing it is the stop request, which the stop button,
// a failed exchange or another page may make while the read runs deep in its own wait.
extern u16 poll;
// 1 when the last echo check passed: the connection page asks what the last exchange left.
extern u16 comecho;

// The program directory: one per process; default file paths are built from it.
extern QString proj_dir;
// Full path of the configuration file being loaded or saved: the file dialogs and the start-up
// file hand it to the load and save that follow.
extern QString file_name;

} // namespace orvix
