// The address history lists: the host field of the connection page and the address field
// of the configuration's connection popup carry the same ten recent addresses, newest
// first, kept in the history file.
#pragma once

#include <QString>

namespace orvix {

// The history file: proj_dir + "IPComboBox.ini".
QString IpComboBoxFileName();

// At start-up: makes both fields history combo boxes and fills their lists from the file.
// Returns why a history file that exists could not be used; empty when it was read or
// there is none.
QString InitIpComboBox();

// Moves `text` to the top of both lists (adding it when new), keeps at most ten entries and
// rewrites the history file. Empty text changes nothing.
void UpdateAddressHistory(const QString& text);

// Commit on the connection page's host field: dims the accept button, takes the host into
// the scope connection's settings and updates the history.
void CBF_StringIpAdress();

} // namespace orvix
