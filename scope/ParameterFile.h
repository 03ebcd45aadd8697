// Parameter files: the 140 words of a parameter set's block as plain text, one per line, each
// an unsigned decimal number in a field five characters wide, with the platform's line end.
// No header, key or checksum; line 3 (the evaluation mode) tells a reader whether the teach
// values are in tenths.
//
// Both operations work on the block and leave the conversion to the caller: a set gives its
// block to be written (ParameterSet::Block), and a block read stands for a set
// (ParameterSet::FromBlock).
#pragma once

#include "protocol/ParameterSet.h"

#include <QString>
#include <optional>

namespace orvix {

inline constexpr char kParameterFileName[] = "Parameter.ini"; // the name the dialog proposes

// Replaces the file with the words of `block`. False when it cannot be written: `message` then
// says so (for an "ATTENTION!" popup) and a previous file stays as it was.
bool WriteParameterFile(const QString& path, const BlockWords& block, QString* message);

// Reads the 140 numbers of a block, separated by white space (LF or CR LF line ends, leading
// blanks); what follows them is ignored, as earlier versions of the program did. Nothing for
// a file that cannot be read, holds fewer numbers, something that is not an unsigned decimal
// number, or a number above 65535, with `message` saying what is wrong (for an "ATTENTION!"
// popup).
std::optional<BlockWords> ReadParameterFile(const QString& path, QString* message);

} // namespace orvix
