// Base of every panel (window, page, popup). A panel holds its controls as typed members
// named by role and no logic. Closing a top-level panel does not hide it by itself: it
// emits closeRequested() and the panel's close callback decides what happens.
#pragma once

#include <QWidget>

namespace orvix {

class Panel : public QWidget {
    Q_OBJECT
public:
    explicit Panel(QWidget* parent = nullptr);

    // A popup that the Escape key closes as its close box does (closeRequested()).
    void setClosesOnEscape(bool closes);

signals:
    void closeRequested();
    void rightClicked(); // a right click on the panel's own background

protected:
    void closeEvent(QCloseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool closesOnEscape = false;
};

} // namespace orvix
