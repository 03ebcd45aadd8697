/*
 * Defines the warning shown for a name that contains a forbidden sign.
 */
#include "config/NameCheck.h"

namespace orvix {

const QString kForbiddenSignsWarning = QStringLiteral("Don't use the signs / \\ : . * ? \" < > |");

} // namespace orvix
