// What cannot stand in a name that becomes part of a file name (sensor names, product
// parameters, the record file extension): the ten signs that would leave the chosen folder or
// be refused by the file system, and characters that are not printed, which would break the
// line of the record file's header that holds the name and make file names nobody can type.
#pragma once

#include <QString>

namespace orvix {

// The warnings shown, titled "ATTENTION!", for a name that holds one of the signs or a
// character that is not printed.
extern const QString kForbiddenSignsWarning;
extern const QString kControlCharactersWarning;

// True when `text` contains \ / : . * ? " < > or |.
bool ContainsForbiddenFileSign(const QString& text);

// True when `text` contains a control character (line feed, carriage return, tab, any other
// code below 0x20, 0x7F to 0x9F) or a line or paragraph separator.
bool ContainsControlCharacter(const QString& text);

// The warning for `text` as part of a file name: kForbiddenSignsWarning,
// kControlCharactersWarning, or empty when it may be one.
QString FileNameWarning(const QString& text);

// `text` with every control character written as an escape (\n, \r, \t, \x1b), so that a
// message can show a name that holds one.
QString WithVisibleControls(const QString& text);

} // namespace orvix
