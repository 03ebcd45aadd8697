// Modal popups of the program. By default they are Qt dialogs; tests install a
// PopupScript that answers them in order and records every popup shown.
#pragma once

#include <QList>
#include <QString>
#include <functional>

class QWidget;

namespace orvix {

// The window a dialog opens over: the modal popup, else the active window, else a shown
// window of the program.
QWidget* DialogOwner();

// The title of the popups that warn or report a failure.
inline const QString kAttentionTitle = QStringLiteral("ATTENTION!");

void MessagePopup(const QString& title, const QString& message);

// Which answer the Return key gives: No where a hasty Yes would lose data or a run.
enum class ConfirmDefault { Yes, No };

// 1 yes, 0 no.
int ConfirmPopup(const QString& title, const QString& message,
                 ConfirmDefault defaultAnswer = ConfirmDefault::Yes);

// 1 when the operator confirmed (the text is in `response`, at most maxLength characters),
// 0 when cancelled.
int PromptPopup(const QString& title, const QString& message, QString& response, int maxLength);

enum class FileDialogMode { Load, Save };

struct FileDialogOptions {
    QString directory;
    QString defaultName;
    QString filter; // e.g. "*.cfg"
    QString title;
    FileDialogMode mode = FileDialogMode::Load;
    bool restrictExtension = false; // the chosen name always ends in the filter's extension
};

// 0 cancelled, 1 an existing file chosen, 2 a new name typed; the path goes to `path`.
int FileSelectPopup(const FileDialogOptions& options, QString& path);

// 0 cancelled, 1 a directory chosen (in `path`).
int DirSelectPopup(const QString& defaultDirectory, const QString& title, QString& path);

struct PopupRecord {
    // "message", "confirm", "prompt", "file" (a file dialog that opens), "save" (one that
    // saves), "dir", "printer"
    QString kind;
    QString title;
    QString text;
    int defaultAnswer = 1; // a confirm popup's default button: 1 yes, 0 no
};

// Replaces the dialogs while it lives (tests). Each popup takes the next scripted answer;
// its title must match. A popup without a matching answer goes to `onUnexpected` and is
// answered with 0 (cancel / no).
class PopupScript {
public:
    explicit PopupScript(std::function<void(const QString&)> onUnexpected);
    ~PopupScript();
    PopupScript(const PopupScript&) = delete;
    PopupScript& operator=(const PopupScript&) = delete;

    // The next popup must carry `title`; it returns `result` and, for prompts and file or
    // directory dialogs, `text`.
    PopupScript& expect(const QString& title, int result = 1, const QString& text = {});

    const QList<PopupRecord>& shown() const { return records; }
    int pending() const { return static_cast<int>(answers.size()); }
    void clear() { records.clear(); }

    // Called by the popup functions.
    static PopupScript* active();
    int answer(const PopupRecord& record, QString* text);

private:
    struct Answer {
        QString title;
        int result;
        QString text;
    };
    std::function<void(const QString&)> onUnexpected;
    QList<Answer> answers;
    QList<PopupRecord> records;
    PopupScript* previous;
};

// Shows a panel as a modal popup without blocking (the caller goes on; the event loop
// serves the popup), centred over the window that owns it (SetOwner), and removes it again.
void InstallPopup(QWidget* panel);
void RemovePopup(QWidget* panel);

} // namespace orvix
