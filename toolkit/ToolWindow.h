// The tool window's shared operations. The shell hands over the window's parts once its
// panels exist; the callbacks of every page, whatever folder they live in, then reach the
// window through these functions without knowing the other pages.
#pragma once

#include <QList>
#include <QString>

#include <array>
#include <functional>

class QLineEdit;
class QPushButton;
class QWidget;

namespace orvix {

constexpr int kToolPages = 4;
// The page column is as wide as the page buttons above it; a page's height is the room the
// window leaves.
constexpr int kPageColumnWidth = 272;
// The live-data area reaches from the page column to the window's right edge and down to
// its bottom; a larger window gives its charts the room.
constexpr int kDataAreaWidth = 944;
// The pages, by number.
constexpr int kConnectionPage = 1;
constexpr int kParameterPage = 2;
constexpr int kTeachTablePage = 3;
constexpr int kCalibrationPage = 4;

struct ToolWindowParts {
    std::array<QPushButton*, kToolPages> pageButtons{}; // in page order
    std::array<QWidget*, kToolPages> pages{};           // in page order
    QList<QWidget*> furtherPages; // hidden by every page change (the later calibration pages)
    std::function<void(QPushButton*, bool selected)> markPageButton;
    std::function<void(int page)> pageShown; // what a page needs each time it is shown
    QList<QWidget*> exchangeControls;        // every control that starts a scope exchange
    QList<QLineEdit*> timeoutFields;         // the status fields that say "TIMEOUT"
    QLineEdit* transferStatus = nullptr;     // what SEND or GET last did, and where
    // The parameter pages show what the sensor or a file holds: nothing on them is unsent.
    std::function<void()> pagesTransferred;
};

void InstallToolWindow(ToolWindowParts parts);
void UninstallToolWindow();

// Shows one page of the tool window: 1 connection, 2 parameters, 3 teach table,
// 4 calibration; any other value hides all of them.
void ShowChildPanel(int page);

// Shows or hides the button of one page (the calibration page's button exists only in
// evaluation mode 1).
void SetPageButtonVisible(int page, bool visible);

// 1 dims, 0 restores every control that starts an exchange with the scope sensor.
void SetButtonsDimmed(int dimmed);

// The reaction to a failed exchange with the scope sensor: clears `poll` (ending a continuous
// read) and `comecho`, shows "TIMEOUT" in the status fields of the live-data area and the
// connection page, with `cause` ("no answer within 3 s") as their detail, and shows the
// connection page.
void SetPopupTimeout(const QString& cause = {});

// The parameter and teach table pages now show the values of the sensor or of a file (a read
// of them, or a send).
void ParameterPagesTransferred();

// Says in the tool window's status line what a transfer did ("parameters written to EEPROM");
// an empty text clears it.
void ShowTransferStatus(const QString& text);

// How often SetPopupTimeout has run: compared before and after an operation, it tells whether
// an exchange of the operation failed.
int PopupTimeoutCount();

} // namespace orvix
