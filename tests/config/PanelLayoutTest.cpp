/*
 * Checks, on the panels as start-up leaves them, that each of the five popup configuration panels
 * holds controls and that none of them lacks an accessible name. It also checks that a right click
 * on each connection popup control shows exactly one INFO! popup with that control's text. The
 * popup recorder is cleared and primed before each click, so each case sees only its own popup.
 */
#include "tests/config/PanelsFixture.h"
#include "tests/support/PanelControls.h"
#include "toolkit/InfoText.h"

using namespace orvix;

using PanelLayoutTest = ConfigurationPanelsTest;

TEST_F(PanelLayoutTest, EveryControlHasAnAccessibleName) {
    const QWidget* popupPanels[] = {panels().sensconfpanel, panels().prodparaconfpanel,
                                    panels().outputpathconfpanel, panels().recordconfpanel,
                                    panels().comconfpanel};
    for (const QWidget* panel : popupPanels) {
        // An empty control list would let the unnamed check below pass without testing anything.
        EXPECT_FALSE(PanelControls(panel).isEmpty()) << panel->windowTitle().toStdString();
        // Comparing with an empty list makes a failure print the names of the unnamed controls.
        EXPECT_EQ(UnnamedControls(panel), QStringList()) << panel->windowTitle().toStdString();
    }
}

TEST_F(PanelLayoutTest, ConnectionPopupControlsExplainThemselvesOnARightClick) {
    const struct {
        QWidget* control;
        const char* text;
    } cases[] = {
        {panels().comconfpanel->linkKind, " Select RS232 or TCP/IP Interface. "},
        {panels().comconfpanel->comPort, " Select a serial COM-PORT."},
        {panels().comconfpanel->address, " Select a Server by name or IP address."},
        {panels().comconfpanel->portNumber, " Select a port number."},
        {panels().comconfpanel->tryToConnect, " Try to connect sensor."},
        {panels().comconfpanel->assign, " Accept settings and close panel."},
    };
    for (const auto& c : cases) {
        popups.clear();
        popups.expect("INFO!");
        RightClick(c.control);
        // ASSERT ends the test rather than reading shown()[0] from an empty list.
        ASSERT_EQ(popups.shown().size(), 1) << c.text;
        // The expected texts keep their leading and trailing spaces, so they must match exactly.
        EXPECT_EQ(popups.shown()[0].text, QString::fromLatin1(c.text));
    }
    EXPECT_TRUE(InfoOf(Fields(1).selectCom).isEmpty());
    EXPECT_TRUE(InfoOf(Fields(1).name).isEmpty());
}
