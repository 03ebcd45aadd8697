// Signs that must not appear in sensor names and product parameters, because both become
// parts of record file names.
#pragma once

#include "base/FileNameSigns.h"

#include <QString>

namespace orvix {

// The warning shown for a name or parameter that contains one of the signs.
extern const QString kForbiddenSignsWarning;

} // namespace orvix
