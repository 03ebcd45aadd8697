#include "toolkit/WindowPlacement.h"

#include <QFrame>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>
#include <QWidget>

namespace orvix {

namespace {

// The window frame is known only once the window manager has drawn it; a title bar and
// borders of common desktops take up to this much, so a window sized to the screen's
// available area less this keeps its title bar and borders on the screen.
const QSize kFrameAllowance(16, 40);

int BarHeight(const QMenuBar* menuBar) {
    return menuBar ? qBound(menuBar->minimumHeight(), menuBar->sizeHint().height(),
                            menuBar->maximumHeight())
                   : 0;
}

// The size of `window` with its frame. A window not yet shown has no frame yet; it will get
// one like its owner's.
QSize FrameSize(const QWidget* window, const QWidget* owner) {
    const QSize frame = window->frameGeometry().size();
    if (frame != window->size())
        return frame;
    return window->size() + owner->frameGeometry().size() - owner->size();
}

} // namespace

QWidget* ScrolledContent(QWidget* window, QSize contentSize, QMenuBar* menuBar) {
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (menuBar)
        layout->setMenuBar(menuBar);

    auto* content = new QWidget;
    content->setFixedSize(contentSize);
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(content);
    layout->addWidget(scroll);

    // At its largest the window shows the whole content beside room for the scroll bars, so
    // that a scroll bar for one direction never forces one for the other.
    const int scrollBar = scroll->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scroll);
    window->setMaximumSize(contentSize + QSize(scrollBar, scrollBar + BarHeight(menuBar)));
    return content;
}

void FitToScreen(QWidget* window) {
    const QSize room = window->screen()->availableGeometry().size() - kFrameAllowance;
    window->resize(window->maximumSize().boundedTo(room));
}

void SetOwner(QWidget* window, QWidget* owner) {
    window->setParent(owner, window->windowFlags() | Qt::Dialog);
}

void ShowOverOwner(QWidget* window) {
    if (!window->testAttribute(Qt::WA_Resized))
        window->adjustSize();
    if (QWidget* owner = window->parentWidget()) {
        owner = owner->window();
        const QRect over = owner->frameGeometry();
        const QRect screen = owner->screen()->availableGeometry();
        QRect place(QPoint(0, 0), FrameSize(window, owner));
        place.moveCenter(over.center());
        // Kept on the screen: a popup larger than the room left below or right of the
        // owner's centre moves up or left rather than off the screen.
        place.moveRight(qMin(place.right(), screen.right()));
        place.moveBottom(qMin(place.bottom(), screen.bottom()));
        place.moveLeft(qMax(place.left(), screen.left()));
        place.moveTop(qMax(place.top(), screen.top()));
        window->move(place.topLeft());
    }
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace orvix
