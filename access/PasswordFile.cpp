#include "access/PasswordFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QSaveFile>
#include <optional>
#include <sodium.h>

namespace orvix {

namespace {

// Filler lines before the password line, between it and the protection word, and after the
// second password line. Writer and reader find the two lines they need by these counts.
constexpr int kFillerBefore = 7;
constexpr int kFillerBetween = 12;
constexpr int kFillerAfter = 5;
constexpr int kPasswordLine = kFillerBefore;
constexpr int kProtectionLine = kPasswordLine + 1 + kFillerBetween;
constexpr int kFileLines = kProtectionLine + 2 + kFillerAfter;

// Filler lines: 6 to 40 visible ASCII characters, no blanks.
constexpr quint32 kFillerShortest = 6;
constexpr quint32 kFillerLongest = 40;
constexpr char kFillerFirst = '!';
constexpr char kFillerLast = '~';

// The protection word's byte i is stored raised by kWordOffset + kWordStep * i (8 bits).
// With these values "ON" and "OFF" stay visible characters, so the line never holds a line
// end.
constexpr unsigned kWordOffset = 23;
constexpr unsigned kWordStep = 7;
const QByteArray kWordOn = "ON";
const QByteArray kWordOff = "OFF";

// A password file is under a kilobyte; a larger file is not one this program wrote and is
// not read in full.
constexpr qint64 kMostFileBytes = 16384;
constexpr qint64 kMostDefaultFileBytes = 1024;

const char kLineEnd[] = "\r\n";

bool SodiumReady() {
    static const bool ready = sodium_init() >= 0;
    return ready;
}

QByteArray Scramble(const QByteArray& word, int direction) {
    QByteArray out = word;
    for (int i = 0; i < out.size(); ++i)
        out[i] = static_cast<char>(static_cast<unsigned char>(out[i]) +
                                   direction * static_cast<int>(kWordOffset + kWordStep * i));
    return out;
}

// A hash string this program writes: the parameters it hashes with, a salt of
// crypto_pwhash_SALTBYTES and a digest of kDigestBytes, both in base64 without padding. Anything
// else in the file was damaged or not written by it: a hash with other parameters, salt or
// digest can never match a password, so loading it would lock the station for good.
constexpr size_t kDigestBytes = 32;

PasswordHashCost& HashCost() {
    static PasswordHashCost cost = StationHashCost();
    return cost;
}

QByteArray HashParameters() {
    return "$argon2id$v=19$m=" + QByteArray::number(HashCost().memoryBytes / 1024) +
           ",t=" + QByteArray::number(HashCost().passes) + ",p=1$";
}

// True when `text` is exactly the base64 of `bytes` bytes.
bool IsBase64Of(const QByteArray& text, size_t bytes) {
    unsigned char decoded[64];
    size_t length = 0;
    const char* end = nullptr;
    return bytes <= sizeof decoded &&
           sodium_base642bin(decoded, sizeof decoded, text.constData(),
                             static_cast<size_t>(text.size()), nullptr, &length, &end,
                             sodium_base64_VARIANT_ORIGINAL_NO_PADDING) == 0 &&
           end == text.constData() + text.size() && length == bytes;
}

bool IsHashString(const QByteArray& hash) {
    const QByteArray parameters = HashParameters();
    if (!SodiumReady() || !hash.startsWith(parameters))
        return false;
    const QList<QByteArray> saltAndDigest = hash.mid(parameters.size()).split('$');
    return saltAndDigest.size() == 2 && IsBase64Of(saltAndDigest[0], crypto_pwhash_SALTBYTES) &&
           IsBase64Of(saltAndDigest[1], kDigestBytes);
}

void AppendFiller(QByteArray& out, int lines) {
    for (int line = 0; line < lines; ++line) {
        const quint32 length =
            kFillerShortest + randombytes_uniform(kFillerLongest - kFillerShortest + 1);
        for (quint32 i = 0; i < length; ++i)
            out += static_cast<char>(kFillerFirst +
                                     randombytes_uniform(kFillerLast - kFillerFirst + 1));
        out += kLineEnd;
    }
}

QByteArray Compose(const PasswordState& state) {
    QByteArray out;
    AppendFiller(out, kFillerBefore);
    out += state.hash + kLineEnd;
    AppendFiller(out, kFillerBetween);
    out += Scramble(state.protection ? kWordOn : kWordOff, +1) + kLineEnd;
    out += state.hash + kLineEnd; // the second copy, which must agree with the first
    AppendFiller(out, kFillerAfter);
    return out;
}

// The file's lines without their line ends (LF or CR LF); nothing when it cannot be read or
// is too large to be a password file.
std::optional<QList<QByteArray>> ReadLines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.read(kMostFileBytes + 1);
    if (file.error() != QFileDevice::NoError || bytes.size() > kMostFileBytes)
        return std::nullopt;
    QList<QByteArray> lines = bytes.split('\n');
    if (bytes.endsWith('\n'))
        lines.removeLast(); // the empty piece after the last line end
    for (QByteArray& line : lines)
        if (line.endsWith('\r'))
            line.chop(1);
    return lines;
}

std::optional<PasswordState> Parse(const QList<QByteArray>& lines) {
    if (lines.size() < kFileLines)
        return std::nullopt;
    PasswordState state;
    state.hash = lines[kPasswordLine];
    // Two copies that differ tell a damaged file from a wrong password.
    if (!IsHashString(state.hash) || lines[kProtectionLine + 1] != state.hash)
        return std::nullopt;
    const QByteArray word = Scramble(lines[kProtectionLine], -1);
    if (word != kWordOn && word != kWordOff)
        return std::nullopt;
    state.protection = word == kWordOn;
    return state;
}

PasswordState DefaultState(const QString& defaultPassword) {
    return {false, {}, defaultPassword};
}

// The hash of the password in force; empty when it cannot be computed.
QByteArray CurrentHash(const PasswordState& state) {
    return state.hash.isEmpty() ? HashPassword(state.installationDefault) : state.hash;
}

bool WriteFile(const QString& path, const QByteArray& bytes, QString* error) {
    QSaveFile file(path);
    // Unbuffered, so that a short write (disk full) is seen instead of a file cut short.
    if (file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) &&
        file.write(bytes) == bytes.size() && file.commit())
        return true;
    if (error)
        *error = QStringLiteral("The password file\n%1\ncannot be written: %2")
                     .arg(QDir::toNativeSeparators(path), file.errorString());
    file.cancelWriting();
    return false;
}

} // namespace

QString DefaultPasswordPath() {
    return QDir::toNativeSeparators(QCoreApplication::applicationDirPath() + QLatin1Char('/') +
                                    QLatin1String(kDefaultPasswordFileName));
}

QString ReadDefaultPassword(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray line = file.read(kMostDefaultFileBytes).split('\n').first();
    if (line.endsWith('\r'))
        line.chop(1);
    return QString::fromUtf8(line).left(kPasswordLength);
}

PasswordHashCost StationHashCost() {
    return {crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE};
}

PasswordHashCost LeastHashCost() {
    return {crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN};
}

void SetPasswordHashCost(PasswordHashCost cost) {
    HashCost() = cost;
}

QByteArray HashPassword(const QString& password) {
    if (!SodiumReady())
        return {};
    const QByteArray bytes = password.toUtf8();
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hash, bytes.constData(), bytes.size(), HashCost().passes,
                          HashCost().memoryBytes) != 0)
        return {};
    return QByteArray(hash);
}

PasswordLoad LoadPasswordFile(const QString& path, const QString& defaultPassword) {
    if (!QFileInfo::exists(path))
        return {DefaultState(defaultPassword), {}};
    const std::optional<QList<QByteArray>> lines = ReadLines(path);
    const std::optional<PasswordState> state = lines ? Parse(*lines) : std::nullopt;
    if (state)
        return {*state, {}};
    return {DefaultState(defaultPassword),
            QStringLiteral("The password file is damaged. \nProtection is off and the "
                           "default password is valid.")};
}

bool VerifyPassword(const PasswordState& state, const QString& candidate) {
    if (state.hash.isEmpty())
        return candidate == state.installationDefault;
    if (!IsHashString(state.hash))
        return false;
    const QByteArray bytes = candidate.toUtf8();
    return crypto_pwhash_str_verify(state.hash.constData(), bytes.constData(), bytes.size()) == 0;
}

bool SavePasswordFile(const QString& path, PasswordState& state, bool protection,
                      const QString& newPassword, QString* error) {
    PasswordState next{
        protection, newPassword.isEmpty() ? CurrentHash(state) : HashPassword(newPassword), {}};
    if (!IsHashString(next.hash)) {
        if (error)
            *error = QStringLiteral("The password cannot be stored: the password hash could "
                                    "not be computed.");
        return false;
    }
    if (!WriteFile(path, Compose(next), error))
        return false;
    state = next;
    return true;
}

} // namespace orvix
