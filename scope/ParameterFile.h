// Parameter files: the parameter block `pp` as plain text, words 0 to anzpara - 1 one per
// line, each an unsigned decimal number in a field five characters wide, with the platform's
// line end. No header, key or checksum; line 3 (the evaluation mode) tells a reader whether
// the teach values are in tenths.
//
// Both operations work on `pp` in block layout and leave the conversion to the caller: before
// writing, the panels and CopyVarsToPP build the block; after a successful read,
// CopyFileParatoVars takes it into the variables and the teach table.
#pragma once

#include <QString>

namespace orvix {

inline constexpr char kParameterFileName[] = "Parameter.ini"; // the name the dialog proposes

// Replaces the file with words 0 .. anzpara - 1 of `pp`. False when it cannot be written:
// `message` then says so (for an "ATTENTION!" popup) and a previous file stays as it was.
bool WriteParameterFile(const QString& path, QString* message);

// Reads anzpara numbers separated by white space (LF or CR LF line ends, leading blanks) into
// words 0 .. anzpara - 1 of `pp`; what follows them is ignored, as earlier versions of the
// program did. A file that cannot be read, holds fewer numbers, something that is not an
// unsigned decimal number, or a number above 65535 leaves `pp` as it was: false, with
// `message` saying what is wrong (for an "ATTENTION!" popup).
bool ReadParameterFile(const QString& path, QString* message);

} // namespace orvix
