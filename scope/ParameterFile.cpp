#include "scope/ParameterFile.h"

#include <QByteArrayList>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <algorithm>

namespace orvix {

namespace {

constexpr int kWordFieldWidth = 5;
constexpr unsigned kLargestWord = 65535;

#ifdef Q_OS_WIN
const char kLineEnd[] = "\r\n";
#else
const char kLineEnd[] = "\n";
#endif

// A parameter file is under a kilobyte even with generous blanks; a larger file is a wrong
// pick (an image, a log) and is not read into memory.
constexpr qint64 kMostFileBytes = 65536;

// A token shown in a message is cut to this length (it may be a binary file's bytes).
constexpr int kShownTokenLength = 20;

QString Refusal(const QString& path, const QString& what) {
    return QStringLiteral("The parameter file\n%1\n%2\nNothing was changed.")
        .arg(QDir::toNativeSeparators(path), what);
}

// The value of a token of decimal digits, or nothing when it holds anything else. Values
// above a word are returned as they are (capped) so that the caller can name them.
std::optional<unsigned> DecimalValue(const QByteArray& token) {
    unsigned value = 0;
    for (char c : token) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = std::min(value * 10 + static_cast<unsigned>(c - '0'), kLargestWord + 1);
    }
    return value;
}

// Takes one number into `word`; a message when the token is not a word.
std::optional<QString> TakeNumber(const QByteArray& token, int line, u16& word) {
    const std::optional<unsigned> value = DecimalValue(token);
    const QString shown = QString::fromLatin1(token.left(kShownTokenLength));
    if (!value)
        return QStringLiteral("Line %1 holds \"%2\", which is not a number.").arg(line).arg(shown);
    if (*value > kLargestWord)
        return QStringLiteral("Line %1 holds %2, a number above 65535.").arg(line).arg(shown);
    word = static_cast<u16>(*value);
    return std::nullopt;
}

// The file's bytes; a message when they cannot be had.
std::optional<QString> ReadBytes(const QString& path, QByteArray& bytes) {
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        bytes = file.read(kMostFileBytes + 1);
    if (!file.isOpen() || file.error() != QFileDevice::NoError)
        return QStringLiteral("It cannot be read: %1").arg(file.errorString());
    if (bytes.size() > kMostFileBytes)
        return QStringLiteral("It is too large to be a parameter file.");
    return std::nullopt;
}

// Fills `block` from the file's text; a message when it cannot.
std::optional<QString> ParseBlock(const QByteArray& bytes, BlockWords& block) {
    int taken = 0;
    const QByteArrayList lines = bytes.split('\n');
    for (int line = 0; line < lines.size() && taken < kBlockWords; ++line) {
        const QByteArray text = lines[line].simplified();
        if (text.isEmpty())
            continue;
        for (const QByteArray& token : text.split(' ')) {
            if (taken == kBlockWords)
                break;
            if (std::optional<QString> problem = TakeNumber(token, line + 1, block[taken++]))
                return problem;
        }
    }
    if (taken < kBlockWords)
        return QStringLiteral("It holds only %1 of the %2 numbers of a parameter set.")
            .arg(taken)
            .arg(kBlockWords);
    return std::nullopt;
}

} // namespace

bool WriteParameterFile(const QString& path, const BlockWords& block, QString* message) {
    QByteArray bytes;
    for (u16 word : block)
        bytes += QByteArray::number(word).rightJustified(kWordFieldWidth) + kLineEnd;
    QSaveFile file(path);
    // Unbuffered, so that a short write (disk full) is seen instead of a file cut short.
    if (file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) &&
        file.write(bytes) == bytes.size() && file.commit())
        return true;
    if (message)
        *message = QStringLiteral("The parameter file\n%1\ncannot be written: %2")
                       .arg(QDir::toNativeSeparators(path), file.errorString());
    file.cancelWriting();
    return false;
}

std::optional<BlockWords> ReadParameterFile(const QString& path, QString* message) {
    QByteArray bytes;
    BlockWords block{};
    std::optional<QString> problem = ReadBytes(path, bytes);
    if (!problem)
        problem = ParseBlock(bytes, block);
    if (problem) {
        if (message)
            *message = Refusal(path, *problem);
        return std::nullopt;
    }
    return block;
}

} // namespace orvix
