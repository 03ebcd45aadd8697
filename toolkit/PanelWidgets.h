// Building blocks of the panels: read-only displays, captions that stay with their
// controls, and buttons named after their caption. Layout only; no program logic.
#pragma once

// Complete, so that a caption can go straight into a layout's addRow.
#include <QLabel>
#include <QString>

class QAbstractSpinBox;
class QDoubleSpinBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QWidget;

namespace orvix {

// A read-only whole-number display (a spin box without buttons) over 0 .. maximum.
QSpinBox* IntDisplay(const QString& role, int maximum);

// A read-only decimal display over 0 .. maximum with the given decimal places.
QDoubleSpinBox* DoubleDisplay(const QString& role, double maximum, int decimals);

// A read-only text display.
QLineEdit* TextDisplay(const QString& role);

// A push button whose caption is also its accessible name.
QPushButton* RoleButton(const QString& caption);

// The caption of `control`. It is hidden, shown, dimmed and undimmed together with the
// control, so that whoever hides a control leaves no orphan caption behind; it keeps its
// place when hidden if the control does (call KeepPlaceWhenHidden on the control first).
QLabel* Caption(const QString& text, QWidget* control);

// Keeps the space of `widget` in its layout while it is hidden, so that the controls around
// it stay where the operator expects them.
void KeepPlaceWhenHidden(QWidget* widget);

// Lays out a big display window: the identification line on top, the display in large
// digits below. A right click on the display is left to the window (its rightClicked
// signal) instead of opening an edit menu.
void LayOutBigDisplay(QWidget* window, QLineEdit* identification, QAbstractSpinBox* display);

} // namespace orvix
