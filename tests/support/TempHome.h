// Per-test fixtures: a fresh temporary ORVIX_HOME and a popup script that fails the test on
// any popup it was not told to expect.
#pragma once

#include "toolkit/Popups.h"

#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

class QWidget;

namespace orvix {

// Points ORVIX_HOME and proj_dir at a new temporary directory while it lives.
class TempHome {
public:
    TempHome();
    ~TempHome();
    QString path() const { return dir.path(); }
    QString file(const QString& name) const { return dir.filePath(name); }

private:
    QTemporaryDir dir;
    QByteArray previousHome;
    QString previousProjDir;
};

// A PopupScript that reports unexpected popups as test failures and, when it ends,
// complains about expected popups that never came.
class ScriptedPopups : public PopupScript {
public:
    ScriptedPopups();
    ~ScriptedPopups();
};

// Base fixture for tests that touch files or popups.
class OrvixTest : public ::testing::Test {
protected:
    TempHome home;
    ScriptedPopups popups;
};

// Sends the right click that shows a control's information text.
void RightClick(QWidget* control);

} // namespace orvix
