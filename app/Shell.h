// Start-up, the shared window operations and the program's end.
#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace orvix {

// Creates the configuration model and the 21 panels in their fixed order, with their
// parents and positions, binds the panels to the model, connects the callbacks and installs
// the receivers of the core's reports. Returns false when a panel cannot be created or a
// report has no receiver.
bool LoadPanels();

// Deletes every panel (end of the program, and between tests).
void UnloadPanels();

// Start-up up to the event loop: panels, tool pages, InitAll, the main window shown.
// Returns 0, or -1 when the panels cannot be loaded.
int StartProgram();

// The whole program: StartProgram, `started` when given (before the event loop), the event
// loop, the end. Needs a QApplication.
int WinMain(const std::function<void()>& started = {});

// The windows of the demo: titles that say so, and the tool window's connection set to the
// demo sensor listening on `scopePort` of this machine.
void ShowAsDemo(quint16 scopePort);

// Sets the state to its start values and runs the start-up steps of the subsystems.
void InitAll();

// Logo area of the tool window; the program uses branding 0 only.
void ShowLogo(int branding);

// Create a further text line on the tool window in one of three styles. The identifier
// argument is accepted as callers pass it but not written back.
void ShowInfoText1(int textId, const QString& text, int left, int top, int pointSize);
void ShowInfoText2(int textId, const QString& text, int left, int top, int pointSize);
void ShowInfoText3(int textId, const QString& text, int left, int top, int pointSize);

} // namespace orvix
