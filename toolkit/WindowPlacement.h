// Windows that fit the screen: a window's content grows with the window and scrolls only
// when the window is smaller than the content's minimum, and a window owned by another
// opens over its owner.
#pragma once

#include <QSize>

class QMenuBar;
class QWidget;

namespace orvix {

// Fills `window` with a scroll area (below `menuBar`, which stays in place, when one is
// given) and returns the content widget inside it, on which the window's controls are
// placed. The content fills the window and is never smaller than `minimumContentSize`: a
// window smaller than that scrolls, a larger one gives its controls the room (see Stretch).
QWidget* ScrolledContent(QWidget* window, QSize minimumContentSize, QMenuBar* menuBar = nullptr);

// Sizes `window` to the room its screen leaves (the available area less a window frame).
void FitToScreen(QWidget* window);

// Keeps `child` reaching to its parent's right and bottom edges, less `margin`, in the
// directions given, whenever the parent or the child's place changes; its top-left stays
// where it was placed, and it never gets smaller than its minimum size.
void Stretch(QWidget* child, Qt::Orientations directions, QSize margin = {});

// Keeps `child` on its parent's bottom edge, less `margin`, as wide as the parent.
void KeepAtBottom(QWidget* child, int margin = 0);

// The width `window` needs to show its whole title beside the title bar's buttons.
int TitleWidth(const QWidget* window);

// Makes `window` at least TitleWidth wide, so that its title is never cut.
void RoomForTitle(QWidget* window);

// Makes `window` a window owned by `owner`: the window manager keeps it over its owner and
// ShowOverOwner centres it there. It is deleted with its owner unless deleted before.
void SetOwner(QWidget* window, QWidget* owner);

// Shows `window` over its owner's window, centred on it and kept on the owner's screen, and
// gives it the focus.
void ShowOverOwner(QWidget* window);

} // namespace orvix
