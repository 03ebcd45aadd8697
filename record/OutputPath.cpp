#include "record/OutputPath.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

namespace orvix {

const QString kSavingDisabledName = QStringLiteral("Data saving is disabled");

namespace {

const QString kNotDone = QStringLiteral("Recording will not be done.");

OutputPathResult Refused(const QString& text) {
    OutputPathResult result;
    result.refusal = text;
    return result;
}

QString SlotNameRefusal(const RecordSlot& slot, const QString& warning) {
    return QStringLiteral("The name of sensor %1, \"%2\", can not be part of a file name.\n%3\n%4")
        .arg(slot.slot)
        .arg(WithVisibleControls(slot.name), warning, kNotDone);
}

QString ExtensionRefusal(const QString& extension, const QString& warning) {
    return QStringLiteral("The file extension \"%1\" can not be part of a file name.\n%2\n%3")
        .arg(WithVisibleControls(extension), warning, kNotDone);
}

QString PathLengthRefusal(const RecordSlot& slot, const QString& path) {
    return QStringLiteral("The path of the record file of sensor %1 is longer than %2 "
                          "characters:\n%3\nPlease choose a shorter directory, file name or "
                          "product parameters.\n%4")
        .arg(slot.slot)
        .arg(kRecordPathLength)
        .arg(path, kNotDone);
}

QString PathControlRefusal(const RecordSlot& slot, const QString& path) {
    return QStringLiteral("The path of the record file of sensor %1 holds a control "
                          "character:\n%2\nPlease choose another directory or file name.\n%3")
        .arg(slot.slot)
        .arg(WithVisibleControls(path), kNotDone);
}

QString SamePathRefusal(const RecordSlot& first, const RecordSlot& second, const QString& path) {
    return QStringLiteral("Sensor %1 (\"%2\") and sensor %3 (\"%4\") would write into the same "
                          "record file:\n%5\nPlease give every sensor a name of its own.\n%6")
        .arg(QString::number(first.slot), first.name, QString::number(second.slot), second.name,
             path, kNotDone);
}

// Every piece that goes into the file names must stay one plain name inside the chosen
// directory: a separator, a ".." or a drive would put the files somewhere else, and a control
// character would break the header line that holds the name. Returns the refusal of the first
// piece that does not, or an empty text.
QString PieceRefusal(const OutputFileSettings& settings, const ProdParaBuf& prodParaBuf,
                     const QList<RecordSlot>& recordSlots) {
    if (settings.filenameManually == 0)
        for (int k = 1; k <= kProdParaCount; ++k)
            if (settings.nameParameter[k] != 0)
                if (const QString warning = ProductParameterValueWarning(k, prodParaBuf[k]);
                    !warning.isEmpty())
                    return warning;
    for (const RecordSlot& slot : recordSlots)
        if (const QString warning = FileNameWarning(slot.name); !warning.isEmpty())
            return SlotNameRefusal(slot, warning);
    if (const QString warning = FileNameWarning(settings.extension); !warning.isEmpty())
        return ExtensionRefusal(settings.extension, warning);
    return {};
}

// The base name by the chosen way of naming; nothing when the dialog gave no name.
std::optional<QString> BaseName(const OutputFileSettings& settings, const ProdParaBuf& prodParaBuf,
                                const OutputPathQuestions& questions) {
    if (settings.filenameManually == 0)
        return AutomaticBaseName(settings, prodParaBuf);
    const std::optional<QString> chosen = questions.chooseOutputFile();
    if (!chosen || chosen->isEmpty())
        return std::nullopt;
    return ManualBaseName(*chosen);
}

// Two paths that only differ in letter case or in how an accented letter is encoded name one
// file on the folders record files often go to (network shares, USB sticks), so they count as
// one path wherever the files are written.
QString SamePathKey(const QString& path) {
    return path.normalized(QString::NormalizationForm_C).toCaseFolded();
}

// The paths of all recordSlots, or the refusal of the first one that is too long, holds a
// control character (from the directory or a chosen name) or is another slot's path too.
OutputPathResult ComposePaths(const QString& baseName, const QList<RecordSlot>& recordSlots,
                              const QString& extension) {
    OutputPathResult result;
    QHash<QString, RecordSlot> slotOfPath;
    for (const RecordSlot& slot : recordSlots) {
        const QString path = RecordFileName(baseName, slot.name, extension);
        if (path.size() > kRecordPathLength)
            return Refused(PathLengthRefusal(slot, path));
        if (ContainsControlCharacter(path))
            return Refused(PathControlRefusal(slot, path));
        const QString key = SamePathKey(path);
        if (slotOfPath.contains(key))
            return Refused(SamePathRefusal(slotOfPath.value(key), slot, path));
        slotOfPath.insert(key, slot);
        result.recordFileNameSens[slot.slot] = path;
    }
    return result;
}

// Why the run may not write a record file at `path`, or nothing when it may: only a plain file
// is emptied or created. A symbolic link would put the rows wherever it leads (a dangling one
// creates a file there), opening a FIFO waits for a reader for good, and a device is not a
// file at all.
QString NotPlainFileProblem(const QString& path) {
    const QFileInfo info(path);
    if (info.isSymLink())
        return QStringLiteral("It is a symbolic link.");
    if (!info.exists() || info.isFile())
        return {};
    return info.isDir()
               ? QStringLiteral("It is a folder.")
               : QStringLiteral("It is not a regular file (a FIFO, a device or a socket).");
}

QString NotPlainFileRefusal(const OutputPathResult& result) {
    for (int slot = 1; slot <= kSensorSlots; ++slot) {
        const QString& path = result.recordFileNameSens[slot];
        if (path.isEmpty())
            continue;
        if (const QString problem = NotPlainFileProblem(path); !problem.isEmpty())
            return QStringLiteral("The record file of sensor %1 can not be written:\n%2\n%3 "
                                  "Record files are written only as plain files in their "
                                  "folder.\n%4")
                .arg(slot)
                .arg(path, problem, kNotDone);
    }
    return {};
}

QStringList ExistingFiles(const OutputPathResult& result) {
    QStringList existing;
    for (int slot = 1; slot <= kSensorSlots; ++slot) {
        const QString& path = result.recordFileNameSens[slot];
        if (!path.isEmpty() && QFileInfo::exists(path))
            existing << path;
    }
    return existing;
}

} // namespace

QString ManualBaseName(const QString& chosenPath) {
    // Only the file name is cut: a full stop in a folder name must not move the files into
    // another folder than the one chosen.
    const QString path = QDir::fromNativeSeparators(chosenPath);
    const qsizetype nameStart = path.lastIndexOf(u'/') + 1;
    const qsizetype fullStop = path.indexOf(u'.', nameStart);
    return fullStop < 0 ? path : path.left(fullStop);
}

QString AutomaticBaseName(const OutputFileSettings& settings, const ProdParaBuf& prodParaBuf) {
    QString base = QDir::fromNativeSeparators(settings.directory);
    if (!base.endsWith(u'/'))
        base += u'/';
    for (int k = 1; k <= kProdParaCount; ++k)
        if (settings.nameParameter[k] != 0 && !prodParaBuf[k].isEmpty())
            base += prodParaBuf[k] + u'_';
    return base;
}

QString RecordFileName(const QString& baseName, const QString& slotName, const QString& extension) {
    const QString separator = baseName.endsWith(u'_') ? QString() : QStringLiteral("_");
    return baseName + separator + slotName + u'.' + extension;
}

QString ExistingFilesQuestion(const QStringList& existing) {
    QString question = QStringLiteral("Attention! The following file(s) already exist(s):\r\n");
    for (const QString& path : existing)
        question += path + QStringLiteral("\r\n");
    return question +
           QStringLiteral(
               "\r\nDo you want to delete the existing file(s) and run the data recording?");
}

OutputPathResult InitOutputPath(const OutputFileSettings& settings, const ProdParaBuf& prodParaBuf,
                                const QList<RecordSlot>& recordSlots,
                                const OutputPathQuestions& questions) {
    if (settings.saveData == 0) {
        OutputPathResult disabled;
        disabled.ok = 1;
        for (int slot = 1; slot <= kSensorSlots; ++slot)
            disabled.recordFileNameSens[slot] = kSavingDisabledName;
        return disabled;
    }
    if (const QString refusal = PieceRefusal(settings, prodParaBuf, recordSlots);
        !refusal.isEmpty())
        return Refused(refusal);
    const std::optional<QString> baseName = BaseName(settings, prodParaBuf, questions);
    if (!baseName)
        return {};
    OutputPathResult result = ComposePaths(*baseName, recordSlots, settings.extension);
    if (!result.refusal.isEmpty())
        return result;
    if (const QString refusal = NotPlainFileRefusal(result); !refusal.isEmpty())
        return Refused(refusal);
    const QStringList existing = ExistingFiles(result);
    if (!existing.isEmpty() && !questions.replaceExisting(ExistingFilesQuestion(existing)))
        return {};
    result.ok = 1;
    return result;
}

} // namespace orvix
