/*
 * Holds the program's one password state and the password file's path.
 */
#include "access/PasswordState.h"

#include "base/AppState.h"

namespace orvix {

PasswordState passWord;

QString PassWordFileName() {
    return ProjectFile(QLatin1String(kPasswordFileName));
}

} // namespace orvix
