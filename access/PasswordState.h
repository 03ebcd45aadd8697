// The configuration password as the running program holds it. The password itself is never
// kept: only its hash, as the password file stores it.
#pragma once

#include "access/PasswordFile.h"

#include <QString>

namespace orvix {

// The protection switch and password hash in force: one configuration password per program.
extern PasswordState passWord;

// Path of the password file in the program directory.
QString PassWordFileName();

} // namespace orvix
