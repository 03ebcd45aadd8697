#include "toolkit/ToolWindow.h"

#include "base/AppState.h"
#include "base/EventWait.h"
#include "toolkit/ShowValue.h"

#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

namespace orvix {

namespace {

ToolWindowParts tool;
int timeouts = 0;

} // namespace

void InstallToolWindow(ToolWindowParts parts) {
    tool = std::move(parts);
}

void UninstallToolWindow() {
    tool = {};
}

void ShowChildPanel(int page) {
    for (QPushButton* button : tool.pageButtons)
        tool.markPageButton(button, false);
    for (QWidget* panel : tool.pages)
        panel->hide();
    for (QWidget* panel : tool.furtherPages)
        panel->hide();
    if (page < 1 || page > kToolPages)
        return;
    tool.markPageButton(tool.pageButtons[page - 1], true);
    tool.pageShown(page);
    QWidget* panel = tool.pages[page - 1];
    panel->show();
    panel->raise();
}

void SetPageButtonVisible(int page, bool visible) {
    if (page >= 1 && page <= kToolPages)
        tool.pageButtons[page - 1]->setVisible(visible);
}

void SetButtonsDimmed(int dimmed) {
    for (QWidget* control : tool.exchangeControls)
        control->setEnabled(dimmed == 0);
    ProcessSystemEvents();
}

void SetPopupTimeout(const QString& cause) {
    ++timeouts;
    poll = 0;
    comecho = 0;
    for (QLineEdit* field : tool.timeoutFields)
        ShowStatusText(field, QStringLiteral("TIMEOUT"), cause);
    ShowChildPanel(kConnectionPage);
}

void ShowTransferStatus(const QString& text) {
    tool.transferStatus->setText(text);
    tool.transferStatus->setCursorPosition(0);
    tool.transferStatus->setToolTip(text); // a long file name, whole
}

void ParameterPagesTransferred() {
    if (tool.pagesTransferred)
        tool.pagesTransferred();
}

int PopupTimeoutCount() {
    return timeouts;
}

} // namespace orvix
