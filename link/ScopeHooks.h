// The seam between the exchanges with the sensor and the panels that show them. The links
// and exchanges include no widgets; the shell installs these hooks once its panels exist.
// A hook left unset does nothing, so the exchanges also run headless (tests, benchmarks).
#pragma once

#include <QString>
#include <functional>

namespace orvix {

struct ScopeHooks {
    // The display part of the timeout reaction: "TIMEOUT" into the status field of the
    // live-data area and of the connection page, then the connection page is shown.
    std::function<void()> popupTimeout;
    // A link status text (an error text of a failed open or connect, "TRY", the sensor's
    // identification) into the status field of the live-data area and of the connection page.
    std::function<void(const QString&)> showStatus;
    // The outcome of a slot's connection check (identification or "TIMEOUT") into the status
    // field of the configuration's connection test popup.
    std::function<void(const QString&)> showConfStatus;
    // GetPanelValues: the parameter page into the parameter variables, before a write.
    std::function<void()> getPanelValues;
    // After a complete read of the parameters: the external-teach setting shown, then
    // InitExteach, SetPanelValues and InitEval bring the pages in line with what was read.
    std::function<void()> refreshPanels;
    // SetPanelData and ShowGraph, after each data frame of the continuous read.
    std::function<void()> showData;
    // SetPanelData alone, after the data frame that closes a profile read.
    std::function<void()> showDataOnly;
    // ShowProfile: draws profileBuf once all profile blocks have been read.
    std::function<void()> showProfile;
    // Hides the profile graph of the live-data area as the continuous read starts.
    std::function<void()> hideProfileGraph;
    // The wait cursor on (true) and off (false) around a connection attempt.
    std::function<void(bool)> setWaitCursor;
};

extern ScopeHooks scopeHooks;

// The common reaction to a failed exchange with the scope sensor: clears `poll` (ending a
// continuous read) and `comecho`, then runs the popupTimeout hook.
void SetPopupTimeout();

// Call-throughs of the hooks above; each does nothing while its hook is unset.
void ShowStatus(const QString& text);
void ShowConfStatus(const QString& text);
void ReadParameterPage();
void RefreshParameterPages();
void ShowDataFrame();
void ShowDataFrameValues();
void ShowProfileGraph();
void HideProfileGraph();
void ShowWaitCursor(bool on);

} // namespace orvix
