// Puts a value that the program's state now holds into a control, without running the
// control's reactions: they are for the operator's edits, and a value shown from the state
// (a loaded file, say) must not start them. A control that already shows the value is left
// alone, so text being typed there keeps its cursor.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>

namespace orvix {

inline void ShowChecked(QCheckBox* box, bool checked) {
    const QSignalBlocker quiet(box);
    box->setChecked(checked);
}

inline void ShowText(QLineEdit* field, const QString& text) {
    if (field->text() == text)
        return;
    const QSignalBlocker quiet(field);
    field->setText(text);
}

// A status field's text and what lies behind it (the cause of a failure), which its tooltip
// shows and assistive technology reads; a text without a detail clears the last one.
inline void ShowStatusText(QLineEdit* field, const QString& text, const QString& detail = {}) {
    field->setText(text);
    field->setToolTip(detail);
    field->setAccessibleDescription(detail);
}

inline void ShowValue(QDoubleSpinBox* numeric, double value) {
    if (numeric->value() == value)
        return;
    const QSignalBlocker quiet(numeric);
    numeric->setValue(value);
}

inline void ShowValue(QSpinBox* numeric, int value) {
    if (numeric->value() == value)
        return;
    const QSignalBlocker quiet(numeric);
    numeric->setValue(value);
}

inline void ShowIndex(QComboBox* selector, int index) {
    const QSignalBlocker quiet(selector);
    selector->setCurrentIndex(index);
}

} // namespace orvix
