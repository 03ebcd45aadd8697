#include "toolkit/WindowPlacement.h"

#include <QEvent>
#include <QFrame>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWidget>

#include <functional>

namespace orvix {

namespace {

// The window frame is known only once the window manager has drawn it; a title bar and
// borders of common desktops take up to this much, so a window sized to the screen's
// available area less this keeps its title bar and borders on the screen.
const QSize kFrameAllowance(16, 40);

// A window may be made this small, with its content scrolling, before it refuses.
const QSize kSmallestWindow(320, 240);

// The icon and the buttons of a title bar, and its margins, on common desktops.
constexpr int kTitleBarButtons = 160;

// Runs `follow` whenever the parent of `child` is resized and whenever the child is moved.
class EdgeFollower : public QObject {
public:
    EdgeFollower(QWidget* child, std::function<void()> follow)
        : QObject(child), child(child), follow(std::move(follow)) {
        child->parentWidget()->installEventFilter(this);
        child->installEventFilter(this);
        this->follow();
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        const bool parentResized = watched != child && event->type() == QEvent::Resize;
        const bool childMoved = watched == child && event->type() == QEvent::Move;
        if (parentResized || childMoved)
            follow();
        return false;
    }

private:
    QWidget* child;
    std::function<void()> follow;
};

// The size of `window` with its frame. A window not yet shown has no frame yet; it will get
// one like its owner's.
QSize FrameSize(const QWidget* window, const QWidget* owner) {
    const QSize frame = window->frameGeometry().size();
    if (frame != window->size())
        return frame;
    return window->size() + owner->frameGeometry().size() - owner->size();
}

} // namespace

QWidget* ScrolledContent(QWidget* window, QSize minimumContentSize, QMenuBar* menuBar) {
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (menuBar)
        layout->setMenuBar(menuBar);

    auto* content = new QWidget;
    content->setMinimumSize(minimumContentSize);
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(content);
    layout->addWidget(scroll);
    window->setMinimumSize(kSmallestWindow);
    return content;
}

void FitToScreen(QWidget* window) {
    window->resize(window->screen()->availableGeometry().size() - kFrameAllowance);
}

void Stretch(QWidget* child, Qt::Orientations directions, QSize margin) {
    new EdgeFollower(child, [child, directions, margin] {
        const QSize room = child->parentWidget()->size() - QSize(child->x(), child->y()) - margin;
        QSize size = child->size();
        if (directions & Qt::Horizontal)
            size.setWidth(room.width());
        if (directions & Qt::Vertical)
            size.setHeight(room.height());
        child->resize(size.expandedTo(child->minimumSize()));
    });
}

void KeepAtBottom(QWidget* child, int margin) {
    new EdgeFollower(child, [child, margin] {
        const QSize parent = child->parentWidget()->size();
        child->setGeometry(0, parent.height() - child->height() - margin, parent.width(),
                           child->height());
    });
}

int TitleWidth(const QWidget* window) {
    return window->fontMetrics().horizontalAdvance(window->windowTitle()) + kTitleBarButtons;
}

void RoomForTitle(QWidget* window) {
    window->setMinimumWidth(qMax(window->minimumWidth(), TitleWidth(window)));
}

void SetOwner(QWidget* window, QWidget* owner) {
    window->setParent(owner, window->windowFlags() | Qt::Dialog);
}

void ShowOverOwner(QWidget* window) {
    RoomForTitle(window);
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
