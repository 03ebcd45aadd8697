// The masked field shared by the password popups.
#pragma once

class QLineEdit;
class QString;

namespace orvix {

// A field that shows an asterisk for every typed character and takes at most 20 of them.
QLineEdit* PasswordField(const QString& role);

} // namespace orvix
