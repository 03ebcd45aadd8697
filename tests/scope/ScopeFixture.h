// The tool window shown, with the scope connection opened straight to the simulated sensor
// (no connection attempt), and the live-data histories empty. Controls are found by their
// accessible names, as a screen reader or UI automation finds them.
#pragma once

#include "tests/scope/ScopeToolFixture.h"

#include <QWidget>
#include <gtest/gtest.h>

namespace orvix {

// The control of kind T named `name` in `window`; fails the test when there is none.
template <typename T> T* Named(const QWidget* window, const QString& name) {
    for (T* control : window->findChildren<T*>())
        if (control->accessibleName() == name)
            return control;
    ADD_FAILURE() << "no control named " << name.toStdString();
    return nullptr;
}

class ScopeTest : public ScopeToolTest {
protected:
    void SetUp() override;

    // Opens the scope connection to the simulator; use with ASSERT_NO_FATAL_FAILURE.
    void open(Link link);
};

} // namespace orvix
