/*
 * Keeps the parts of the single tool window in file-wide state and drives them: page switching,
 * dimming of exchange controls, the reaction to a failed exchange and the transfer status line.
 * InstallToolWindow must run before the other calls, since each of them reads those parts;
 * UninstallToolWindow empties them but keeps the timeout count.
 */
#include "toolkit/ToolWindow.h"

#include "base/AppState.h"
#include "base/EventWait.h"
#include "toolkit/ShowValue.h"

#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

namespace orvix {

namespace {

// The tool window of the program: one per process, installed by the shell.
struct ToolWindowState {
    ToolWindowParts parts;
    // Raised by SetPopupTimeout, read by PopupTimeoutCount, and never reset here.
    int timeouts = 0; // popups of a failed exchange shown so far
};
ToolWindowState tool;

} // namespace

void InstallToolWindow(ToolWindowParts parts) {
    tool.parts = std::move(parts);
}

void UninstallToolWindow() {
    tool.parts = {};
}

void ShowChildPanel(int page) {
    // Everything is reset first, so a page number out of range leaves no page shown and no button
    // selected.
    for (QPushButton* button : tool.parts.pageButtons)
        tool.parts.markPageButton(button, false);
    for (QWidget* panel : tool.parts.pages)
        panel->hide();
    for (QWidget* panel : tool.parts.furtherPages)
        panel->hide();
    if (page < 1 || page > kToolPages)
        return;
    tool.parts.markPageButton(tool.parts.pageButtons[page - 1], true);
    // The page's hook runs each time before show(), even when the same page is chosen again.
    tool.parts.pageShown(page);
    QWidget* panel = tool.parts.pages[page - 1];
    panel->show();
    panel->raise();
}

void SetPageButtonVisible(int page, bool visible) {
    if (page >= 1 && page <= kToolPages)
        tool.parts.pageButtons[page - 1]->setVisible(visible);
}

void SetButtonsDimmed(int dimmed) {
    for (QWidget* control : tool.parts.exchangeControls)
        control->setEnabled(dimmed == 0);
    ProcessSystemEvents();
}

void SetPopupTimeout(const QString& cause) {
    // The count rises on every call, even when the fields already show TIMEOUT.
    ++tool.timeouts;
    poll = 0;
    comecho = 0;
    for (QLineEdit* field : tool.parts.timeoutFields)
        ShowStatusText(field, QStringLiteral("TIMEOUT"), cause);
    ShowChildPanel(kConnectionPage);
}

void ShowTransferStatus(const QString& text) {
    tool.parts.transferStatus->setText(text);
    // With the cursor at 0, a text longer than the field shows its beginning.
    tool.parts.transferStatus->setCursorPosition(0);
    tool.parts.transferStatus->setToolTip(text); // a long file name, whole
}

void ParameterPagesTransferred() {
    if (tool.parts.pagesTransferred)
        tool.parts.pagesTransferred();
}

int PopupTimeoutCount() {
    return tool.timeouts;
}

} // namespace orvix
