#include "base/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRandomGenerator>
#include <algorithm>
#include <filesystem>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace orvix {

namespace {

// A save writes the new contents to "<name>.orvix-save-" and six random letters beside the
// file and renames that over the file when it is complete; a save killed in between leaves it
// behind, and the next save of the file removes it. Only names of exactly this form are the
// program's own: any other file beside the settings, however it is named, is a person's.
const QString kTemporaryInfix = QStringLiteral(".orvix-save-");
constexpr int kTemporarySuffixLength = 6;
// A free temporary name is found at the first try but for a name left by a killed save.
constexpr int kTemporaryNameTries = 16;

// Why something other than a regular file cannot stand in for one; empty for a regular
// file or nothing at all.
QString NotRegularProblem(const QFileInfo& info) {
    if (!info.exists() || info.isFile())
        return {};
    return info.isDir() ? QStringLiteral("It is a folder")
                        : QStringLiteral("It is not a regular file");
}

// The file a save of `path` replaces: a symbolic link is followed to its end, so that the
// link stays and the file it leads to gets the new contents.
QString SaveTarget(const QString& path) {
    QFileInfo info(path);
    for (int depth = 0; depth < 128 && info.isSymLink(); ++depth)
        info.setFile(info.symLinkTarget());
    return info.isSymLink() ? path : info.filePath();
}

bool IsTemporaryLetter(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool IsStaleTemporaryOf(const QString& entry, const QString& targetName) {
    const QString prefix = targetName + kTemporaryInfix;
    if (entry.size() != prefix.size() + kTemporarySuffixLength || !entry.startsWith(prefix))
        return false;
    const QStringView suffix = QStringView(entry).right(kTemporarySuffixLength);
    return std::all_of(suffix.begin(), suffix.end(), IsTemporaryLetter);
}

QString TemporaryName(const QString& target) {
    static const QString kLetters =
        QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
    QString name = target + kTemporaryInfix;
    for (int i = 0; i < kTemporarySuffixLength; ++i)
        name += kLetters.at(QRandomGenerator::global()->bounded(int(kLetters.size())));
    return name;
}

// A new, empty temporary file beside `target`, open for writing; closed when none could be
// made, with the reason in its errorString().
void OpenNewTemporary(QFile& file, const QString& target) {
    for (int attempt = 0; attempt < kTemporaryNameTries; ++attempt) {
        file.setFileName(TemporaryName(target));
        // NewOnly: a name that exists, whatever it is, is never written to.
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered) ||
            !file.exists())
            return;
    }
}

// The contents are on the disk before the rename makes them the file's, so that after a power
// cut the file holds the old settings or the new ones, never an empty file.
bool Synced(QFile& file) {
#ifdef Q_OS_UNIX
    return ::fsync(file.handle()) == 0;
#else
    return file.flush();
#endif
}

// Writes `bytes` to a new temporary file and renames it over `target`; the temporary is gone
// either way.
bool WriteThenRename(const QString& target, const QByteArray& bytes, QString* error) {
    QFile file;
    OpenNewTemporary(file, target);
    const bool made = file.isOpen();
    bool done = made && file.write(bytes) == bytes.size() && Synced(file);
    const QFileInfo existing(target);
    if (done && existing.exists())
        done = file.setPermissions(existing.permissions());
    file.close();
    std::error_code renameError;
    if (done)
        std::filesystem::rename(file.filesystemFileName(), existing.filesystemFilePath(),
                                renameError);
    if (done && !renameError)
        return true;
    if (error)
        *error = renameError ? QString::fromStdString(renameError.message()) : file.errorString();
    if (made)
        file.remove();
    return false;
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
    return WriteThenRename(target, bytes, error);
}

} // namespace orvix
