// The controls that choose how a sensor is reached, shared by the tool window's connection
// page and the configuration's connection popup, so both offer the same choices.
#pragma once

#include <QString>

class QComboBox;
class QLineEdit;
class QSpinBox;

namespace orvix {

// RS-232 (0) or TCP/IP (1).
QComboBox* LinkSelector(const QString& role, const QString& info);

// Serial port number, shown as "COMn", from COM1 to COM`lastPort`.
QSpinBox* ComPortSelector(const QString& role, const QString& info, int lastPort);

// Editable host or address field whose drop-down list is the address history, which the
// history logic keeps (newest first): typing does not add to it.
QComboBox* AddressField(const QString& role, const QString& info);

// TCP port as typed, starting at "10001".
QLineEdit* PortNumberField(const QString& role, const QString& info);

} // namespace orvix
