// Test main of the widget-free libraries: a QCoreApplication, no display.
#include "tests/support/FreshLinks.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    orvix::UseFreshLinksPerTest();
    return RUN_ALL_TESTS();
}
