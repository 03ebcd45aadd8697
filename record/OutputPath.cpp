#include "record/OutputPath.h"

#include <QDir>
#include <QFileInfo>

namespace orvix {

const QString kSavingDisabledName = QStringLiteral("Data saving is disabled");

namespace {

const QString kSignsText = QStringLiteral("Don't use the signs / \\ : . * ? \" < > |");
const QString kNotDone = QStringLiteral("Recording will not be done.");

OutputPathResult Refused(const QString& text) {
    OutputPathResult result;
    result.refusal = text;
    return result;
}

QString SlotNameRefusal(const RecordSlot& slot) {
    return QStringLiteral("The name of sensor %1, \"%2\", can not be part of a file name.\n%3\n%4")
        .arg(slot.slot)
        .arg(slot.name, kSignsText, kNotDone);
}

QString ExtensionRefusal(const QString& extension) {
    return QStringLiteral("The file extension \"%1\" can not be part of a file name.\n%2\n%3")
        .arg(extension, kSignsText, kNotDone);
}

QString PathLengthRefusal(const RecordSlot& slot, const QString& path) {
    return QStringLiteral("The path of the record file of sensor %1 is longer than %2 "
                          "characters:\n%3\nPlease choose a shorter directory, file name or "
                          "product parameters.\n%4")
        .arg(slot.slot)
        .arg(kRecordPathLength)
        .arg(path, kNotDone);
}

// Every piece that goes into the file names must stay one plain name inside the chosen
// directory: a separator, a ".." or a drive would put the files somewhere else. Returns the
// refusal of the first piece that does not, or an empty text.
QString PieceRefusal(const OutputFileSettings& settings, const ProdParaBuf& prodParaBuf,
                     const QList<RecordSlot>& recordSlots) {
    if (settings.filenameManually == 0)
        for (int k = 1; k <= kProdParaCount; ++k)
            if (settings.nameParameter[k] != 0 && ContainsForbiddenFileSign(prodParaBuf[k]))
                return ProductParameterWarning(k);
    for (const RecordSlot& slot : recordSlots)
        if (ContainsForbiddenFileSign(slot.name))
            return SlotNameRefusal(slot);
    if (ContainsForbiddenFileSign(settings.extension))
        return ExtensionRefusal(settings.extension);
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

// The paths of all recordSlots, or the refusal of the first one that is too long.
OutputPathResult ComposePaths(const QString& baseName, const QList<RecordSlot>& recordSlots,
                              const QString& extension) {
    OutputPathResult result;
    for (const RecordSlot& slot : recordSlots) {
        const QString path = RecordFileName(baseName, slot.name, extension);
        if (path.size() > kRecordPathLength)
            return Refused(PathLengthRefusal(slot, path));
        result.recordFileNameSens[slot.slot] = path;
    }
    return result;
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
    const QStringList existing = ExistingFiles(result);
    if (!existing.isEmpty() && !questions.replaceExisting(ExistingFilesQuestion(existing)))
        return {};
    result.ok = 1;
    return result;
}

} // namespace orvix
