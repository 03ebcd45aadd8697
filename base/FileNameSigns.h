// Signs that cannot stand in a name that becomes part of a file name (sensor names, product
// parameters, the record file extension): they would leave the chosen folder or be refused by
// the file system.
#pragma once

#include <QString>

namespace orvix {

// True when `text` contains \ / : . * ? " < > or |.
bool ContainsForbiddenFileSign(const QString& text);

} // namespace orvix
