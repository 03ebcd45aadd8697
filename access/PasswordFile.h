// The configuration password file "pwprt.zip" in the program directory: the protection
// switch and the password. Despite its name a plain text file of CR LF lines: three blocks of
// random filler around the lines the reader takes by their numbers, with fresh filler on
// every save. The password is never stored in a form it can be recovered from: both password
// lines hold the same salted Argon2id hash string, so that a damaged line shows as two copies
// that differ; the protection word is scrambled.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstddef>

namespace orvix {

constexpr int kPasswordLength = 20; // characters a password field takes

inline constexpr char kPasswordFileName[] = "pwprt.zip";

// The installation's default password, which applies while no password file exists: the
// first line of this file in the executable's directory (the build puts the shipped one,
// "7294615830", beside the program). When the file is missing, unreadable or empty the
// installation has no default password and the empty text stands in: the default only guards
// the change popup while protection is off, when every menu is usable anyway, so an empty one
// opens nothing that is not open already and still lets a first password be set.
inline constexpr char kDefaultPasswordFileName[] = "orvix-default-password.txt";

struct PasswordState {
    bool protection = false; // protection word "ON": the station starts locked
    QByteArray hash;         // Argon2id hash string of the current password
    // In force while `hash` is empty (no usable file): the installation's default password.
    // It stands in a plain file beside the program, so holding it plain hides nothing, and
    // the start-up needs no hashing.
    QString installationDefault;
};

struct PasswordLoad {
    PasswordState state;
    // Empty, or the text to show once in an "ATTENTION!" popup: the file was damaged, and
    // protection is off with the default password.
    QString message;
};

// The default password file beside the executable.
QString DefaultPasswordPath();

// The first line of the default password file, at most kPasswordLength characters; empty
// when the file is missing or unreadable.
QString ReadDefaultPassword(const QString& path);

// The work of one Argon2id hash: passes over a block of memory.
struct PasswordHashCost {
    unsigned long long passes = 0;
    size_t memoryBytes = 0;
};

// libsodium's interactive limits, which every station hashes with.
PasswordHashCost StationHashCost();
// The least work libsodium allows: for test programs, which hash passwords hundreds of times.
PasswordHashCost LeastHashCost();
// The cost of the hashes this process writes, and the only one it accepts from a file: the
// station's unless a test program chose another.
void SetPasswordHashCost(PasswordHashCost cost);

// A salted Argon2id hash string at the process's cost; empty when hashing fails (memory).
QByteArray HashPassword(const QString& password);

// No file: protection off and the default password. A file that is unreadable, shorter than
// its layout, whose two hash copies differ, or whose hash (parameters, salt and digest) or
// protection word is not one this program writes: the same, with a message. Otherwise the
// file's protection and hash.
PasswordLoad LoadPasswordFile(const QString& path, const QString& defaultPassword);

// True when `candidate` is the password of `state`, exactly (case and length).
bool VerifyPassword(const PasswordState& state, const QString& candidate);

// Rewrites the file with fresh filler: protection as given, the password replaced by
// `newPassword` unless it is empty (the current one is then kept). On success `state` is what
// the file now holds. On failure `error` says why (for an "ATTENTION!" popup) and `state` and
// the previous file stay as they were.
bool SavePasswordFile(const QString& path, PasswordState& state, bool protection,
                      const QString& newPassword, QString* error);

} // namespace orvix
