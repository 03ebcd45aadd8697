// Test main of the widget-free libraries: a QCoreApplication, no display.
#include "access/PasswordFile.h"
#include "tests/support/FreshLinks.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    orvix::UseFreshLinksPerTest();
    // The tests save and check passwords hundreds of times; at the station's cost that alone
    // took half a minute. One test checks the station's cost.
    orvix::SetPasswordHashCost(orvix::LeastHashCost());
    return RUN_ALL_TESTS();
}
