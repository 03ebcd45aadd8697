/*
 * Routes every popup of the program either to the active PopupScript or to a Qt dialog owned by
 * DialogOwner(). Each popup function first asks PopupScript::active(); with a script it hands over
 * a PopupRecord and returns the scripted answer, otherwise it builds and runs the real dialog.
 * Scripts nest as a stack through currentScript and each script's previous, so they must be
 * destroyed in reverse order of creation. InstallPopup and RemovePopup show and hide panel popups
 * without blocking the caller.
 */
#include "toolkit/Popups.h"

#include "toolkit/Panel.h"
#include "toolkit/WindowPlacement.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>

namespace orvix {

namespace {

// The script a test installed, the innermost first: the program's popups all go through it.
PopupScript* currentScript = nullptr;

// "*.cfg" -> ".cfg"; empty when the filter names no single extension.
QString extensionOf(const QString& filter) {
    const QString ext = filter.trimmed();
    // Only a single pattern such as "*.cfg" gives ".cfg"; a list such as "*.cfg;*.txt", or "Config
    // (*.cfg)", gives nothing, so no extension is forced.
    if (ext.startsWith(QLatin1String("*.")) && !ext.contains(QLatin1Char(';')))
        return ext.mid(1);
    return {};
}

// A message box sizes itself to its text and ignores a minimum width; a short text under a
// longer title would cut the title, so a spacer as wide as the title goes below the text.
void MakeRoomForTitle(QMessageBox& box) {
    // Without a grid layout nothing is added. The spacer takes a new row below all others and
    // spans every column; its height is zero, so only its width counts.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(
            new QSpacerItem(TitleWidth(&box), 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
            grid->rowCount(), 0, 1, grid->columnCount());
}
} // namespace

// The active window is unknown while the program's windows are not focused, for instance
// on another desktop; a shown window of the program is the next best owner.
QWidget* DialogOwner() {
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    if (QWidget* active = QApplication::activeWindow())
        return active;
    // Only visible top-level Panels qualify; with none of them, the dialog opens without an owner.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && qobject_cast<Panel*>(window))
            return window;
    return nullptr;
}

// The new script becomes the active one and remembers the one it hides.
PopupScript::PopupScript(std::function<void(const QString&)> onUnexpected)
    : onUnexpected(std::move(onUnexpected)), previous(currentScript) {
    currentScript = this;
}

PopupScript::~PopupScript() {
    // Reinstates the hidden script, which is right only when scripts end in reverse order of
    // creation, as scoped objects do.
    currentScript = previous;
}

PopupScript& PopupScript::expect(const QString& title, int result, const QString& text) {
    answers.append({title, result, text});
    return *this;
}

PopupScript* PopupScript::active() {
    return currentScript;
}

int PopupScript::answer(const PopupRecord& record, QString* text) {
    records.append(record);
    // Every popup is recorded, matched or not. A popup with the wrong title leaves the expected
    // answer at the head of the queue, so a later popup can still take it.
    if (answers.isEmpty() || answers.first().title != record.title) {
        onUnexpected(QStringLiteral("unexpected %1 popup \"%2\": \"%3\"")
                         .arg(record.kind, record.title, record.text));
        return 0;
    }
    // Answers are taken strictly in order; the text goes back only to callers that pass a place
    // for it.
    const Answer next = answers.takeFirst();
    if (text)
        *text = next.text;
    return next.result;
}

void MessagePopup(const QString& title, const QString& message) {
    if (auto* script = PopupScript::active()) {
        script->answer({QStringLiteral("message"), title, message}, nullptr);
        return;
    }
    QMessageBox box(QMessageBox::NoIcon, title, message, QMessageBox::Ok, DialogOwner());
    MakeRoomForTitle(box);
    box.exec();
}

int ConfirmPopup(const QString& title, const QString& message, ConfirmDefault defaultAnswer) {
    const bool yesFirst = defaultAnswer == ConfirmDefault::Yes;
    // Any nonzero scripted result counts as yes, so an expected 2 gives 1; the record's
    // defaultAnswer lets a test check which button Return would have taken.
    if (auto* script = PopupScript::active())
        return script->answer({QStringLiteral("confirm"), title, message, yesFirst ? 1 : 0},
                              nullptr)
                   ? 1
                   : 0;
    QMessageBox box(QMessageBox::Question, title, message, QMessageBox::Yes | QMessageBox::No,
                    DialogOwner());
    box.setDefaultButton(yesFirst ? QMessageBox::Yes : QMessageBox::No);
    MakeRoomForTitle(box);
    return box.exec() == QMessageBox::Yes ? 1 : 0;
}

int PromptPopup(const QString& title, const QString& message, QString& response, int maxLength) {
    QString text;
    int result = 0;
    if (auto* script = PopupScript::active()) {
        // The scripted text is used as is; the current response appears only as the real dialog's
        // starting text.
        result = script->answer({QStringLiteral("prompt"), title, message}, &text) ? 1 : 0;
    } else {
        bool ok = false;
        text =
            QInputDialog::getText(DialogOwner(), title, message, QLineEdit::Normal, response, &ok);
        result = ok ? 1 : 0;
    }
    // On cancel, response keeps its old value. QString::left returns the whole text when maxLength
    // is negative or not below its length; "ABCDEF" with 4 gives "ABCD".
    if (result)
        response = text.left(maxLength);
    return result;
}

int FileSelectPopup(const FileDialogOptions& options, QString& path) {
    QString chosen;
    if (auto* script = PopupScript::active()) {
        const int result = script->answer(
            {options.mode == FileDialogMode::Save ? QStringLiteral("save") : QStringLiteral("file"),
             options.title, options.defaultName},
            &chosen);
        // The script's result passes through unchanged, so a test can answer 2 for a newly typed
        // name; path changes only on a positive result.
        if (result > 0)
            path = chosen;
        return result;
    }
    QFileDialog dialog(DialogOwner(), options.title, options.directory, options.filter);
    dialog.setAcceptMode(options.mode == FileDialogMode::Save ? QFileDialog::AcceptSave
                                                              : QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.selectFile(options.defaultName);
    if (options.mode == FileDialogMode::Save)
        dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    // A rejected dialog or an empty selection leaves path untouched.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return 0;
    chosen = dialog.selectedFiles().first();
    const QString ext = extensionOf(options.filter);
    // With restrictExtension and the filter "*.cfg", "run" becomes "run.cfg" while "RUN.CFG" stays
    // as it is, because the comparison ignores case.
    if (options.restrictExtension && !ext.isEmpty() && !chosen.endsWith(ext, Qt::CaseInsensitive))
        chosen += ext;
    path = chosen;
    // Existence is checked after the extension is added, so "run" counts as an existing file when
    // "run.cfg" exists.
    return QFileInfo::exists(chosen) ? 1 : 2;
}

int DirSelectPopup(const QString& defaultDirectory, const QString& title, QString& path) {
    QString chosen;
    if (auto* script = PopupScript::active()) {
        const int result =
            script->answer({QStringLiteral("dir"), title, defaultDirectory}, &chosen);
        if (result > 0)
            path = chosen;
        // A scripted result above 0 is reported as 1, matching the only two outcomes of the real
        // dialog.
        return result > 0 ? 1 : 0;
    }
    chosen = QFileDialog::getExistingDirectory(DialogOwner(), title, defaultDirectory);
    // The dialog gives an empty name on cancel.
    if (chosen.isEmpty())
        return 0;
    path = chosen;
    return 1;
}

void InstallPopup(QWidget* panel) {
    // Application modality blocks input to the other windows, yet this call returns at once; the
    // event loop serves the panel.
    panel->setWindowModality(Qt::ApplicationModal);
    ShowOverOwner(panel);
}

void RemovePopup(QWidget* panel) {
    // Only hides the panel; it keeps its modality for the next InstallPopup.
    panel->hide();
}

} // namespace orvix
