/*
 * Per-test environment code: TempHome points ORVIX_HOME and proj_dir at its temporary directory
 * and restores both when destroyed, ScriptedPopups turns popup mismatches into gtest failures, and
 * RightClick sends a mouse context-menu event to a control's centre.
 */
#include "tests/support/TempHome.h"

#include "base/AppState.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QWidget>

namespace orvix {

// The old values are read in the initializer list, before the body overwrites them.
TempHome::TempHome() : previousHome(qgetenv("ORVIX_HOME")), previousProjDir(proj_dir) {
    qputenv("ORVIX_HOME", dir.path().toLocal8Bit());
    proj_dir = dir.path();
}

TempHome::~TempHome() {
    qputenv("ORVIX_HOME", previousHome);
    proj_dir = previousProjDir;
}

ScriptedPopups::ScriptedPopups()
    : PopupScript([](const QString& what) { ADD_FAILURE() << what.toStdString(); }) {}

ScriptedPopups::~ScriptedPopups() {
    EXPECT_EQ(pending(), 0) << "expected popups that were never shown";
}

void RightClick(QWidget* control) {
    const QPoint centre = control->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, centre, control->mapToGlobal(centre));
    QApplication::sendEvent(control, &event);
}

} // namespace orvix
