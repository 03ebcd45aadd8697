#include "toolkit/Panel.h"

#include "toolkit/Accessibility.h"

#include <QCloseEvent>
#include <QContextMenuEvent>

namespace orvix {

Panel::Panel(QWidget* parent) : QWidget(parent) {
    InstallAccessibility();
}

void Panel::closeEvent(QCloseEvent* event) {
    event->ignore();
    emit closeRequested();
}

void Panel::contextMenuEvent(QContextMenuEvent* event) {
    event->accept();
    emit rightClicked();
}

} // namespace orvix
