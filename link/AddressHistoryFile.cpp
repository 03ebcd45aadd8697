#include "link/AddressHistoryFile.h"

#include "base/RegularFile.h"

#include <QStringDecoder>

namespace orvix {

namespace {

// Ten records take about a kilobyte, and only the first ten entries are used. A file
// beyond this is not a history file; it is reported as unusable rather than read.
constexpr qint64 kMaxHistoryFileBytes = 1024 * 1024;

// Entries are written in UTF-8; a record that is not valid UTF-8 comes from the Windows
// code page of an earlier version and is taken as Latin-1.
QString DecodeEntry(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(bytes);
    return utf8.hasError() ? QString::fromLatin1(bytes) : text;
}

// The entry's bytes, cut to the field without splitting a UTF-8 sequence.
QByteArray EncodeEntry(const QString& entry) {
    QByteArray bytes = entry.toUtf8();
    if (bytes.size() <= kHistoryFieldBytes)
        return bytes;
    qsizetype cut = kHistoryFieldBytes;
    while (cut > 0 && (static_cast<unsigned char>(bytes[cut]) & 0xC0) == 0x80)
        --cut;
    return bytes.left(cut);
}

} // namespace

QStringList ReadAddressHistory(const QString& path, QString* problem) {
    const RegularFileContents file = ReadRegularFile(path, kMaxHistoryFileBytes);
    if (file.outcome == RegularFileContents::Unusable && problem)
        *problem = file.problem;
    const QByteArray& bytes = file.bytes;
    const qint64 records = bytes.size() / kHistoryRecordStride;
    QStringList entries;
    qsizetype start = 0;
    for (qint64 record = 0;
         record < records && start < bytes.size() && entries.size() < kHistoryEntries; ++record) {
        // One line; what goes beyond the field up to the line end is not part of the entry.
        qsizetype end = bytes.indexOf('\n', start);
        if (end < 0)
            end = bytes.size();
        QByteArray line = bytes.mid(start, end - start);
        start = end + 1;
        if (line.endsWith('\r'))
            line.chop(1);
        line.truncate(kHistoryFieldBytes);
        const qsizetype zero = line.indexOf('\0');
        if (zero >= 0)
            line.truncate(zero);
        if (!line.isEmpty())
            entries.append(DecodeEntry(line));
    }
    return entries;
}

bool WriteAddressHistory(const QString& path, const QStringList& entries) {
    QByteArray bytes;
    for (const QString& entry : entries) {
        QByteArray field = EncodeEntry(entry);
        field.append(kHistoryFieldBytes - field.size(), '\0');
        bytes += field + kHistoryLineEnd;
    }
    return ReplaceRegularFile(path, bytes);
}

} // namespace orvix
