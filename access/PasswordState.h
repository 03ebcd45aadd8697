// The configuration password as the running program holds it. The password itself is never
// kept: only its hash, as the password file stores it.
#pragma once

#include "access/PasswordFile.h"

#include <QString>

namespace orvix {

extern PasswordState passWord;   // protection switch and password hash in force
extern QString passWordFileName; // path of the password file in the program directory

} // namespace orvix
