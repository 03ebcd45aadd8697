#include "base/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>
#include <algorithm>

namespace orvix {

namespace {

// QSaveFile writes to the target's name, a full stop and six random letters in the same
// folder, then renames that over the target; a save killed in between leaves it behind.
constexpr int kTemporarySuffixLength = 6;

// Why something other than a regular file cannot stand in for one; empty for a regular
// file or nothing at all.
QString NotRegularProblem(const QFileInfo& info) {
    if (!info.exists() || info.isFile())
        return {};
    return info.isDir() ? QStringLiteral("It is a folder")
                        : QStringLiteral("It is not a regular file");
}

// The file a save of `path` replaces: QSaveFile follows symbolic links to their end.
QString SaveTarget(const QString& path) {
    QFileInfo info(path);
    for (int depth = 0; depth < 128 && info.isSymLink(); ++depth)
        info.setFile(info.symLinkTarget());
    return info.isSymLink() ? path : info.filePath();
}

// A person's copy named like a temporary file (".backup", ".Before", ".BACKUP") reads as a
// word: all capitals, or small letters after the first. Three random suffixes in 64 look
// like that too; such a leftover stays, which does no harm.
bool ReadsAsAWord(QStringView suffix) {
    const auto all = [](QStringView text, bool (*test)(QChar)) {
        return std::all_of(text.begin(), text.end(), test);
    };
    return all(suffix, [](QChar c) { return c.isUpper(); }) ||
           all(suffix.sliced(1), [](QChar c) { return c.isLower(); });
}

bool IsStaleTemporaryOf(const QString& entry, const QString& targetName) {
    if (entry.size() != targetName.size() + 1 + kTemporarySuffixLength ||
        !entry.startsWith(targetName + QLatin1Char('.')))
        return false;
    const QStringView suffix = QStringView(entry).right(kTemporarySuffixLength);
    const bool letters = std::all_of(suffix.begin(), suffix.end(), [](QChar c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
    });
    return letters && !ReadsAsAWord(suffix);
}

void RemoveStaleTemporaries(const QString& target) {
    const QFileInfo info(target);
    QDir folder = info.absoluteDir();
    const QStringList entries =
        folder.entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks | QDir::NoDotAndDotDot);
    for (const QString& entry : entries)
        if (IsStaleTemporaryOf(entry, info.fileName()) && QFileInfo(folder, entry).isFile())
            folder.remove(entry);
}

} // namespace

RegularFileContents ReadRegularFile(const QString& path, qint64 maxBytes) {
    RegularFileContents contents;
    const QFileInfo info(path);
    if (!info.exists())
        return contents;
    contents.outcome = RegularFileContents::Unusable;
    contents.problem = NotRegularProblem(info);
    if (!contents.problem.isEmpty())
        return contents;
    const QString tooLarge =
        QStringLiteral("It is larger than %1").arg(QLocale::c().formattedDataSize(maxBytes, 0));
    if (info.size() > maxBytes) {
        contents.problem = tooLarge;
        return contents;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        contents.problem = QStringLiteral("It cannot be read: %1").arg(file.errorString());
        return contents;
    }
    contents.bytes = file.read(maxBytes + 1);
    if (file.error() != QFileDevice::NoError)
        contents.problem = QStringLiteral("It cannot be read: %1").arg(file.errorString());
    else if (contents.bytes.size() > maxBytes)
        contents.problem = tooLarge; // it grew while being read
    else
        contents.outcome = RegularFileContents::Read;
    if (contents.outcome != RegularFileContents::Read)
        contents.bytes.clear();
    return contents;
}

bool ReplaceRegularFile(const QString& path, const QByteArray& bytes, QString* error) {
    const QString target = SaveTarget(path);
    const QString refused = NotRegularProblem(QFileInfo(target));
    if (!refused.isEmpty()) {
        if (error)
            *error = refused;
        return false;
    }
    RemoveStaleTemporaries(target);
    QSaveFile file(path);
    // Unbuffered, so that a short write (disk full) shows in write()'s count: a buffered
    // QSaveFile lets commit() succeed with the file cut short.
    if (file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) &&
        file.write(bytes) == bytes.size() && file.commit())
        return true;
    if (error)
        *error = file.errorString();
    file.cancelWriting();
    return false;
}

} // namespace orvix
