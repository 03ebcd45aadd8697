#include "base/AppState.h"
#include "base/EventWait.h"
#include "tests/support/TempHome.h"
#include "toolkit/InfoText.h"

using namespace orvix;

#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

class ToolkitTest : public OrvixTest {};

TEST_F(ToolkitTest, RightClickShowsInfoTextOnly) {
    QPushButton button("SEND");
    int clicks = 0;
    QObject::connect(&button, &QPushButton::clicked, [&] { ++clicks; });
    BindInfo(&button, " Try to connect sensor.");
    popups.expect("INFO!");
    RightClick(&button);
    ASSERT_EQ(popups.shown().size(), 1);
    EXPECT_EQ(popups.shown()[0].text, " Try to connect sensor.");
    EXPECT_EQ(clicks, 0);
}

TEST_F(ToolkitTest, RightClickOnTheEditorInsideASpinBoxFindsTheSpinBoxText) {
    QSpinBox spin;
    BindInfo(&spin, " Select a port number.");
    popups.expect("INFO!");
    RightClick(spin.findChild<QWidget*>());
    ASSERT_EQ(popups.shown().size(), 1);
    EXPECT_EQ(popups.shown()[0].text, " Select a port number.");
}

TEST(EventWaitTest, WaitEndsAtTheDeadlineWhenNothingHappens) {
    const double start = Timer();
    EXPECT_FALSE(WaitUntil([] { return false; }, 0.2));
    EXPECT_GE(Timer() - start, 0.2);
    EXPECT_GT(tdiff, 0.2);
}

TEST(EventWaitTest, WaitEndsAsSoonAsAnEventSatisfiesIt) {
    bool done = false;
    QTimer::singleShot(20, [&] { done = true; });
    EXPECT_TRUE(WaitUntil([&] { return done; }, 5.0));
    EXPECT_LT(tdiff, 5.0);
}

TEST(EventWaitTest, ASecondWaitInsideAWaitDoesNotNest) {
    bool innerResult = true;
    bool ran = false;
    QTimer::singleShot(10, [&] {
        innerResult = WaitUntil([] { return false; }, 10.0);
        ran = true;
    });
    WaitUntil([&] { return ran; }, 5.0);
    EXPECT_TRUE(ran);
    EXPECT_FALSE(innerResult);
}
