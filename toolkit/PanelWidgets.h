// One builder per kind of control, used by every panel, so that a kind of control looks the
// same, carries its role as its accessible name and answers a right click the same way
// wherever it appears. Layout only; no program logic.
#pragma once

// Complete, so that a caption can go straight into a layout's addRow.
#include <QColor>
#include <QLabel>
#include <QString>
#include <QStringList>

#include <initializer_list>

class QAbstractButton;
class QAbstractSpinBox;
class QComboBox;
class QDoubleSpinBox;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QWidget;

namespace orvix {

// Every value a sensor sends is a 16-bit word; the gloss factor and PP travel in tenths.
constexpr int kLargestWord = 65535;
constexpr double kLargestTenths = 6553.5;
constexpr int kTenthsDecimals = 1;

// Read-only value displays. A display is an input widget without editing, so that a screen
// reader finds its name and its value both; it shows no edit menu on a right click (binding
// an information text gives it one). Spin boxes are right-aligned and have no buttons.
//
// A whole-number display over 0 .. maximum.
QSpinBox* IntDisplay(const QString& role, int maximum);
// A decimal display over 0 .. maximum with the given decimal places.
QDoubleSpinBox* DoubleDisplay(const QString& role, double maximum, int decimals);
// A text display.
QLineEdit* TextDisplay(const QString& role);

// Lets a decimal display say that it has no current value: ShowNoData shows "NO DATA" on
// grey in place of the last value (eye and screen reader alike) until the next value is set.
// The display's minimum moves one step below its range for this, so no real value reads so.
void AllowNoData(QDoubleSpinBox* display);
void ShowNoData(QDoubleSpinBox* display);
bool ShowsNoData(const QDoubleSpinBox* display);

// The caption of `control`: a label that names the control for the eye and is its buddy
// (a mnemonic in `text` moves the focus to the control), while the control's accessible
// name stays with the control alone: the caption's own is its text followed by "caption". It is
// hidden, shown, dimmed and undimmed together with the control, so that whoever hides a control
// leaves no orphan caption behind; it keeps its place when hidden if the control does (call
// KeepPlaceWhenHidden on the control first).
QLabel* Caption(const QString& text, QWidget* control);

// Keeps the space of `widget` in its layout while it is hidden, so that the controls around
// it stay where the operator expects them.
void KeepPlaceWhenHidden(QWidget* widget);

// The missing-data indicator of a sensor slot: "NO DATA" in white on red. It starts hidden
// (data are missing only once a run has looked for them) and keeps its place when hidden.
QLabel* MissingDataIndicator(const QString& role);

// Lays out a big display window: the identification line on top, the display in large
// digits below. A right click on the display is left to the window (its rightClicked
// signal) instead of opening an edit menu.
void LayOutBigDisplay(QWidget* window, QLineEdit* identification, QAbstractSpinBox* display);

// A selector, number field or slider that the mouse wheel changes only while it has the
// keyboard focus (a click or Tab gives it, the wheel does not); otherwise the wheel passes to
// what holds the control, so that scrolling a page changes nothing by accident. Every
// builder of such a control calls it; it returns the control.
void GuardWheel(QWidget* control);
template <typename Control> Control* WheelOnlyWithFocus(Control* control) {
    GuardWheel(control);
    return control;
}

// A push button. Its accessible name is `role`, or, when no role is given, the caption
// without its mnemonic marker and with line breaks as blanks.
QPushButton* RoleButton(const QString& caption, const QString& role = {});

// The tooltip of a button: its purpose in one line and, when it has one, its shortcut key
// ("... (F9)"). Call it after the shortcut is set. A button bound to an information text
// gets the text's first line as its purpose unless it has one already.
void SetPurpose(QAbstractButton* button, const QString& purpose);

// The face colour of a push button (a page button's selection, a busy button's red), in
// every style; ButtonColour reads it back.
void SetButtonColour(QPushButton* button, QColor colour);
QColor ButtonColour(const QPushButton* button);

// Buttons side by side, sharing the row's width equally.
QHBoxLayout* ButtonRow(std::initializer_list<QAbstractButton*> buttons);

// A selector whose items carry codes (read with currentData()).
struct Choice {
    const char* caption;
    int code;
};
QComboBox* Selector(const QString& role, std::initializer_list<Choice> choices);
// A selector whose item positions are the values (read with currentIndex()).
QComboBox* Selector(const QString& role, const QStringList& items);

} // namespace orvix
