#include "toolkit/Panel.h"

#include "toolkit/Accessibility.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QKeyEvent>

namespace orvix {

Panel::Panel(QWidget* parent) : QWidget(parent) {
    InstallAccessibility();
}

void Panel::closeEvent(QCloseEvent* event) {
    event->ignore();
    emit closeRequested();
}

void Panel::setClosesOnEscape(bool closes) {
    closesOnEscape = closes;
}

// Reached by an Escape that no control of the panel used, as a dialog's reject.
void Panel::keyPressEvent(QKeyEvent* event) {
    if (closesOnEscape && event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        emit closeRequested();
        return;
    }
    QWidget::keyPressEvent(event);
}

void Panel::contextMenuEvent(QContextMenuEvent* event) {
    event->accept();
    emit rightClicked();
}

} // namespace orvix
