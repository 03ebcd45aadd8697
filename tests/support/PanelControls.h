// Walks a panel for the controls an operator (or a screen reader) works with, so panel tests
// can check that each carries an accessible name. Parts of a compound control (a spin box's
// editor, a table's corner button) are named through their control and are left out.
#pragma once

#include "toolkit/ChartLibrary.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QList>
#include <QMenuBar>
#include <QSlider>
#include <QTableWidget>
#include <QWidget>

namespace orvix {

inline bool IsControl(const QWidget* widget) {
    return qobject_cast<const QAbstractButton*>(widget) || qobject_cast<const QLineEdit*>(widget) ||
           qobject_cast<const QAbstractSpinBox*>(widget) ||
           qobject_cast<const QComboBox*>(widget) || qobject_cast<const QSlider*>(widget) ||
           qobject_cast<const QTableWidget*>(widget) || qobject_cast<const QCustomPlot*>(widget);
}

// The editor inside a spin box or combo box, the corner button of a table and the overflow
// button of a menu bar belong to the control that holds them.
inline bool InsideControl(const QWidget* widget, const QWidget* panel) {
    for (const QWidget* p = widget->parentWidget(); p && p != panel; p = p->parentWidget())
        if (IsControl(p) || qobject_cast<const QAbstractItemView*>(p) ||
            qobject_cast<const QMenuBar*>(p))
            return true;
    return false;
}

// The controls of `panel`, not those of the windows it owns (its popups).
inline QList<QWidget*> PanelControls(const QWidget* panel) {
    QList<QWidget*> controls;
    for (QWidget* widget : panel->findChildren<QWidget*>())
        if (IsControl(widget) && !InsideControl(widget, panel) &&
            widget->window() == panel->window())
            controls << widget;
    return controls;
}

// Controls without an accessible name, as "class 'text'" for the failure message.
inline QStringList UnnamedControls(const QWidget* panel) {
    QStringList unnamed;
    for (const QWidget* control : PanelControls(panel))
        if (control->accessibleName().isEmpty())
            unnamed << QStringLiteral("%1 '%2'").arg(control->metaObject()->className(),
                                                     control->property("text").toString());
    return unnamed;
}

} // namespace orvix
