// INI-style settings store of the configuration file. The text format is fixed byte for
// byte so that configuration files written by earlier versions of the program stay
// readable and files written now read back there:
//
//   [Section]<CR LF>
//   Tag = 12<CR LF>                      integers in decimal
//   Tag = 85.5<CR LF>                    doubles as printf("%.16g") prints them
//   Tag = "text with \\ \" \t \n \r \x1f"<CR LF>   strings quoted and escaped
//   Long Tag Line0001 = "first 80 characters of the escaped text"<CR LF>
//   Long Tag Line0002 = "the rest"<CR LF>
//   <CR LF>                              one empty line after every section
//
// Sections and items keep the order in which they were read or put. Look-ups ignore
// letter case and surrounding blanks; of repeated tags the first counts. Files are written
// in UTF-8; on reading, each value that is not valid UTF-8 is taken as Latin-1 (the
// Windows code page of earlier versions).
#pragma once

#include <QByteArray>
#include <QString>

namespace orvix {

struct IniStore;
using IniText = IniStore*;

// A new empty store. Only the unsorted kind exists: sections and items keep their order.
IniText Ini_New(int sorted);
void Ini_Dispose(IniText store);

// Results of Ini_ReadFromFile besides 0 (read).
constexpr int kIniFileMissing = -1;  // nothing exists under the name
constexpr int kIniFileUnusable = -2; // something exists but cannot be used as a settings file

// Adds the sections and items of a file. A file that exists but cannot be used (a folder,
// a FIFO or device, which are never opened, a file too large to be a settings file, an
// unreadable one) gives kIniFileUnusable with the reason in `problem` when given. The
// store is changed only when the file was read.
int Ini_ReadFromFile(IniText store, const QString& path, QString* problem = nullptr);

// Adds the sections and items of a settings text (the file's bytes).
void Ini_ReadFromBuffer(IniText store, const QByteArray& text);

// The file's bytes for the store as it stands.
QByteArray Ini_WriteToBuffer(IniText store);

// Writes through a temporary file in the target's folder that replaces the target only
// when it is complete, so a failed write leaves the previous file as it was; temporary
// files that a killed save left beside it are removed. A target that exists and is not a
// regular file (a folder, a FIFO, a device) is refused, never replaced. 0 on success,
// negative on failure with the reason in `error` when given.
int Ini_WriteToFile(IniText store, const QString& path, QString* error = nullptr);

// 1 found (the buffer holds at most size - 1 characters), 0 missing (the buffer is emptied).
int Ini_GetStringIntoBuffer(IniText store, const QString& section, const QString& tag,
                            QString& buffer, int size);

// 1 found and valid, 0 missing or blank, negative not a number. The value is written only
// when the result is 1.
int Ini_GetInt(IniText store, const QString& section, const QString& tag, int* value);
int Ini_GetDouble(IniText store, const QString& section, const QString& tag, double* value);

// A tag already present in the section is replaced in place; a new tag goes to the end of
// its section, a new section to the end of the store.
void Ini_PutString(IniText store, const QString& section, const QString& tag, const QString& value);
void Ini_PutInt(IniText store, const QString& section, const QString& tag, long value);
void Ini_PutDouble(IniText store, const QString& section, const QString& tag, double value);

// `text` cut to at most `maxLength` characters, never inside a character made of two
// UTF-16 units.
QString CutText(const QString& text, int maxLength);

} // namespace orvix
