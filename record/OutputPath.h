// The paths of the record files of a run: one per enabled sensor slot, built from the output
// directory or a name the operator chooses, the product parameters included in file names,
// the slot's name and the file extension.
#pragma once

#include "link/SensorLink.h"
#include "record/ProductParameters.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>

namespace orvix {

// The file name every slot gets when record files are not written.
extern const QString kSavingDisabledName;

// The longest record file path, in characters, that is used.
constexpr int kRecordPathLength = 259;

// The output-file settings a run takes when it starts.
struct OutputFileSettings {
    int saveData = 0; // record files are written at all
    QString directory;
    QString extension; // without the dot
    int filenameManually = 0;
    std::array<int, kProdParaCount + 1> nameParameter{}; // 1..10: parameter k goes into names
};

// An enabled slot that survived the connection step, with the name its view shows.
struct RecordSlot {
    int slot = 0; // 1..8
    QString name;
};

// What the run has to ask the operator while the names are built.
struct OutputPathQuestions {
    // The "OUTPUT FILE NAME" dialog in the program directory: the chosen path, nothing when
    // cancelled. Asked only with manual naming.
    std::function<std::optional<QString>()> chooseOutputFile;
    // The yes/no question "ATTENTION!" about files that exist already: true for yes. Asked
    // only when such files exist.
    std::function<bool(const QString& question)> replaceExisting;
};

struct OutputPathResult {
    int ok = 0; // 1 when recording may start
    // With ok 0: empty when no name was chosen or existing files are not to be replaced;
    // otherwise the text of an "ATTENTION!" popup saying which name was refused.
    QString refusal;
    std::array<QString, kSensorSlots + 1> recordFileNameSens; // 1..8; empty without a file
};

// The base name of a name chosen in the dialog: its file name is cut at its first full stop.
QString ManualBaseName(const QString& chosenPath);

// The output directory with a separator at its end, followed by "value_" for every included
// parameter whose run value is not empty.
QString AutomaticBaseName(const OutputFileSettings& settings, const ProdParaBuf& prodParaBuf);

// The base name, an underscore unless the base ends with one, the slot's name, a full stop and
// the extension.
QString RecordFileName(const QString& baseName, const QString& slotName, const QString& extension);

// The question asked when files of the record paths exist already.
QString ExistingFilesQuestion(const QStringList& existing);

// Builds the record file path of every slot in `recordSlots`. A slot name, an included parameter
// value or an extension that holds a forbidden sign or a control character, a path longer than
// kRecordPathLength, and two slots whose paths name one file are refused before any file is
// looked at; a path at which something other than a plain file stands (a symbolic link, a
// folder, a FIFO, a device) is refused before the operator is asked about existing files.
OutputPathResult InitOutputPath(const OutputFileSettings& settings, const ProdParaBuf& prodParaBuf,
                                const QList<RecordSlot>& recordSlots,
                                const OutputPathQuestions& questions);

} // namespace orvix
