/*
 * Checks BindInfo: a right click on a bound widget shows its text in an INFO! popup without firing
 * clicked. A right click on the first child widget inside a spin box still finds the text bound to
 * the spin box itself.
 */
#include "tests/support/TempHome.h"
#include "toolkit/InfoText.h"

using namespace orvix;

#include <QPushButton>
#include <QSpinBox>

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
