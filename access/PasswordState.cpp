#include "access/PasswordState.h"

namespace orvix {

PasswordState passWord;
QString passWordFileName;

} // namespace orvix
