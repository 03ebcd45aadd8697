// Windows that fit the screen: a window's content scrolls when the window is smaller than
// it, and a window owned by another opens over its owner.
#pragma once

#include <QSize>

class QMenuBar;
class QWidget;

namespace orvix {

// Fills `window` with a scroll area (below `menuBar`, which stays in place, when one is
// given) and returns the content widget inside it, of the fixed size `contentSize`, on which
// the window's controls are placed. The window can be made smaller than its content, which
// then scrolls, and no larger than its content.
QWidget* ScrolledContent(QWidget* window, QSize contentSize, QMenuBar* menuBar = nullptr);

// Sizes `window` to its content, or to the room its screen leaves when that is smaller.
void FitToScreen(QWidget* window);

// Makes `window` a window owned by `owner`: the window manager keeps it over its owner and
// ShowOverOwner centres it there. It is deleted with its owner unless deleted before.
void SetOwner(QWidget* window, QWidget* owner);

// Shows `window` over its owner's window, centred on it and kept on the owner's screen, and
// gives it the focus.
void ShowOverOwner(QWidget* window);

} // namespace orvix
