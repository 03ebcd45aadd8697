#include "tests/config/PanelsFixture.h"
#include "tests/support/PanelControls.h"
#include "toolkit/InfoText.h"

using namespace orvix;

using PanelLayoutTest = ConfigurationPanelsTest;

TEST_F(PanelLayoutTest, EveryControlHasAnAccessibleName) {
    const QWidget* panels[] = {sensconfpanel, prodparaconfpanel, outputpathconfpanel,
                               recordconfpanel, comconfpanel};
    for (const QWidget* panel : panels) {
        EXPECT_FALSE(PanelControls(panel).isEmpty()) << panel->windowTitle().toStdString();
        EXPECT_EQ(UnnamedControls(panel), QStringList()) << panel->windowTitle().toStdString();
    }
}

TEST_F(PanelLayoutTest, ConnectionPopupControlsExplainThemselvesOnARightClick) {
    const struct {
        QWidget* control;
        const char* text;
    } cases[] = {
        {comconfpanel->linkKind, " Select RS232 or TCP/IP Interface. "},
        {comconfpanel->comPort, " Select a serial COM-PORT."},
        {comconfpanel->address, " Select a Server by name or IP address."},
        {comconfpanel->portNumber, " Select a port number."},
        {comconfpanel->tryToConnect, " Try to connect sensor."},
        {comconfpanel->assign, " Accept settings and close panel."},
    };
    for (const auto& c : cases) {
        popups.clear();
        popups.expect("INFO!");
        RightClick(c.control);
        ASSERT_EQ(popups.shown().size(), 1) << c.text;
        EXPECT_EQ(popups.shown()[0].text, QString::fromLatin1(c.text));
    }
    EXPECT_TRUE(InfoOf(Fields(1).selectCom).isEmpty());
    EXPECT_TRUE(InfoOf(Fields(1).name).isEmpty());
}
