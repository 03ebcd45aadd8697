// Test main: the tests drive real widgets offscreen, so one QApplication lives for the run.
#include "access/PasswordFile.h"
#include "tests/support/FreshLinks.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                    : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    orvix::UseFreshLinksPerTest();
    // The tests save and check passwords hundreds of times; at the station's cost that alone
    // took half a minute. One test checks the station's cost.
    orvix::SetPasswordHashCost(orvix::LeastHashCost());
    return RUN_ALL_TESTS();
}
