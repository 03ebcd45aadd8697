// Reports of the core that the program must receive: which ones lack a receiver, and that
// an installed receiver gets them.
#include "base/Reporter.h"

#include <gtest/gtest.h>

using namespace orvix;

// Constructing a Reporter lists its name as missing. Installing a receiver removes it and calls
// forward their arguments to it; installing nullptr lists the name again.
TEST(ReporterTest, AReportWithoutReceiverIsNamedUntilOneIsInstalled) {
    Reporter<int, const QString&> report("slot status");
    EXPECT_TRUE(ReporterBase::Missing().contains("slot status"));
    QList<QPair<int, QString>> received;
    report.install([&](int slot, const QString& text) { received.append({slot, text}); });
    EXPECT_FALSE(ReporterBase::Missing().contains("slot status"));
    report(3, "TRY");
    EXPECT_EQ(received, (QList<QPair<int, QString>>{{3, "TRY"}}));
    report.install(nullptr);
    EXPECT_TRUE(ReporterBase::Missing().contains("slot status"));
}

TEST(ReporterTest, AReportThatEndsIsNoLongerListed) {
    {
        Reporter<> gone("short-lived report");
        EXPECT_TRUE(ReporterBase::Missing().contains("short-lived report"));
    }
    // Once the Reporter is destroyed at the end of the block, its name is off the list.
    EXPECT_FALSE(ReporterBase::Missing().contains("short-lived report"));
}

TEST(ReporterDeathTest, ReportingWithoutReceiverStopsTheProgram) {
    // The threadsafe style runs the death test in a freshly started child process. The call must
    // end that process with the report's name in its error output.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Reporter<> unheard("unheard report");
    EXPECT_DEATH(unheard(), "unheard report");
}
