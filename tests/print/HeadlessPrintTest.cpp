// A program without a GUI application cannot lay out a report: the printouts say so and stop.
#include "print/PrintCallbacks.h"
#include "toolkit/Popups.h"

#include <gtest/gtest.h>

using namespace orvix;

namespace {

const QString kError = QStringLiteral("ERROR");
const QString kCannotStart = QStringLiteral("Could not initialize NI Reports...");

class HeadlessPrintTest : public ::testing::Test {
protected:
    // The popup script's callback becomes a non-fatal failure carrying its text, so the remaining
    // checks still run.
    PopupScript popups{[](const QString& what) { ADD_FAILURE() << what.toStdString(); }};
    // An expectation left unanswered means the printout stopped before it reached that popup.
    void TearDown() override { EXPECT_EQ(popups.pending(), 0); }
};

TEST_F(HeadlessPrintTest, TheMonitoringPrintoutReportsThatTheReportCannotStart) {
    popups.expect(kError);
    PrintData();
    ASSERT_EQ(popups.shown().size(), 1);
    EXPECT_EQ(popups.shown()[0].text, kCannotStart);
}

TEST_F(HeadlessPrintTest, TheConfigurationPrintoutReportsItAfterTheFileIsChosen) {
    // The file dialog gets a path that does not exist. The error still comes second, after the
    // choice, so its text is at index 1.
    popups.expect(QStringLiteral("StartupFile.cfg"), 1, QStringLiteral("/nonexistent/a.cfg"))
        .expect(kError);
    PrintConfFile();
    ASSERT_EQ(popups.shown().size(), 2);
    EXPECT_EQ(popups.shown()[1].text, kCannotStart);
}

} // namespace
