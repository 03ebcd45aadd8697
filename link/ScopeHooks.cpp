/*
 * Holds the one program-wide hook table and forwards each call-through to its hook, skipping unset
 * ones, so exchange code runs without panels.
 */
#include "link/ScopeHooks.h"

#include "base/AppState.h"

namespace orvix {

ScopeHooks scopeHooks;

namespace {

// Params and Args are deduced apart, so arguments need not match the hook's types exactly; an
// empty hook is skipped, never called.
template <typename... Params, typename... Args>
void Call(const std::function<void(Params...)>& hook, const Args&... args) {
    if (hook)
        hook(args...);
}

} // namespace

void SetPopupTimeout() {
    poll = 0;
    comecho = 0;
    Call(scopeHooks.popupTimeout);
}

void ShowStatus(const QString& text) {
    Call(scopeHooks.showStatus, text);
}
void ShowConfStatus(const QString& text) {
    Call(scopeHooks.showConfStatus, text);
}
void ReadParameterPage() {
    Call(scopeHooks.getPanelValues);
}
void RefreshParameterPages() {
    Call(scopeHooks.refreshPanels);
}
void ShowDataFrame() {
    Call(scopeHooks.showData);
}
void ShowDataFrameValues() {
    Call(scopeHooks.showDataOnly);
}
void ShowProfileGraph() {
    Call(scopeHooks.showProfile);
}
void HideProfileGraph() {
    Call(scopeHooks.hideProfileGraph);
}
void ShowWaitCursor(bool on) {
    Call(scopeHooks.setWaitCursor, on);
}

} // namespace orvix
