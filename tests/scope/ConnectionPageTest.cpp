// The connection page and the Tools item against the simulated sensor: a try opens the
// link, identifies the sensor and reads its parameters; only then may the settings be kept.
#include "app/ToolMainPanel.h"
#include "calib/CalibPanel1.h"
#include "link/InterfacePanel.h"
#include "link/TcpLink.h"
#include "monitor/MainPanel.h"
#include "protocol/Commands.h"
#include "protocol/Exchange.h"
#include "protocol/FrameCodec.h"
#include "protocol/ParameterBlock.h"
#include "scope/ConnectionCallbacks.h"
#include "scope/DataPanel.h"
#include "scope/GfPanel.h"
#include "scope/ParaPanel.h"
#include "scope/TeachTablePanel.h"
#include "scope/VecPanel.h"
#include "tests/scope/ScopeToolFixture.h"
#include "toolkit/Panels.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>

using namespace orvix;

namespace {

// The identification the simulator answers with, shown as the status after a good try.
const QString kSimId = QStringLiteral("ORVIX SENSOR SIMULATOR V4.4");

// Visible within the tool window, whether or not the tool window itself is on screen.
bool ShownInTool(QWidget* widget) {
    return widget->isVisibleTo(panels().toolmainpanel);
}

// Each test runs once over TCP and once over the serial link.
class ConnectionPageTest : public ScopeToolTest, public ::testing::WithParamInterface<Link> {};

INSTANTIATE_TEST_SUITE_P(Links, ConnectionPageTest, ::testing::Values(Link::Tcp, Link::Serial),
                         ::testing::PrintToStringParamName());

TEST_P(ConnectionPageTest, ATryIdentifiesTheSensorFillsThePagesAndAllowsAccepting) {
    // The simulator's RAM is set before the try so the pages must show these values after reading
    // them.
    SimBlock& ram = sim.model().ram();
    ram[kPower] = 640;
    ram[kEvalmode] = 1;
    ram[kMaxno] = 3;
    ram[kTrigger] = 4; // EXT3
    // Start of teach-table row 2; its words 453 and 20 appear as 45.3 and 2.0 with one decimal.
    const int row2 = kHeadWords + 2 * kTeachColumns;
    ram[row2] = 453;
    ram[row2 + 1] = 20;
    ASSERT_NO_FATAL_FAILURE(pointAt(GetParam()));

    panels().interfacepanel->buttonTryToConnect->click();

    // The try switches auto-send, identifies, reads the parameters, then reads every teach-table
    // row.
    QList<u16> expected{kCmdAutoSend, kCmdIdentify, kCmdReadParameters};
    expected += Repeated(kCmdReadVector, kTeachRows);
    EXPECT_EQ(sim.commands(), expected);
    EXPECT_EQ(panels().interfacepanel->status->text(), kSimId);
    EXPECT_EQ(panels().datapanel->status->text(), kSimId);
    EXPECT_TRUE(panels().interfacepanel->buttonAccept->isEnabled());
    EXPECT_TRUE(panels().interfacepanel->buttonTryToConnect->isEnabled());
    EXPECT_TRUE(panels().toolmainpanel->buttonSend->isEnabled());
    EXPECT_EQ(panels().parapanel->power->value(), 640);
    EXPECT_EQ(panels().parapanel->evalmode->currentData().toInt(), 1);
    EXPECT_EQ(panels().parapanel->trigger->currentText(), "EXT3");
    EXPECT_EQ(panels().parapanel->maxno->value(), 3);
    EXPECT_DOUBLE_EQ(panels().ttpanel->cellValue(2, 0), 45.3);
    EXPECT_DOUBLE_EQ(panels().ttpanel->cellValue(2, 1), 2.0);
    EXPECT_EQ(panels().ttpanel->cellDecimals(), 1);
    EXPECT_TRUE(ShownInTool(panels().toolmainpanel->buttonCalibration));
    // The data page shows the COM port only for the serial link and the host only for TCP.
    const bool serial = GetParam() == Link::Serial;
    EXPECT_EQ(ShownInTool(panels().datapanel->dispComPort), serial);
    EXPECT_EQ(ShownInTool(panels().datapanel->dispHost), !serial);

    // Accepting moves from the connection page to the parameters page.
    panels().interfacepanel->buttonAccept->click();
    EXPECT_TRUE(ShownInTool(panels().parapanel));
    EXPECT_FALSE(ShownInTool(panels().interfacepanel));
}

// The status fields say "TIMEOUT"; their detail (tooltip and what a screen reader reads)
// says why, until the next try replaces it.
TEST_F(ScopeToolTest, ATryToADeadPortEndsWithTimeoutAndAcceptDimmed) {
    // Pointed at a port nobody listens on.
    ASSERT_NO_FATAL_FAILURE(pointAtDeadPort());
    panels().toolmainpanel->buttonConnect->click();
    panels().interfacepanel->buttonTryToConnect->click();
    EXPECT_EQ(panels().interfacepanel->status->text(), "TIMEOUT");
    EXPECT_EQ(panels().datapanel->status->text(), "TIMEOUT");
    // The detail names the address and port that refused, taken from the port field.
    const QString refused = QStringLiteral("127.0.0.1:%1: connection refused")
                                .arg(panels().interfacepanel->portNumber->text());
    for (QLineEdit* status : {panels().interfacepanel->status, panels().datapanel->status}) {
        EXPECT_EQ(status->toolTip(), refused);
        EXPECT_EQ(status->accessibleDescription(), refused);
    }
    EXPECT_FALSE(panels().interfacepanel->buttonAccept->isEnabled());
    EXPECT_TRUE(ShownInTool(panels().interfacepanel));
    // The failed try leaves no TCP link open.
    EXPECT_FALSE(Links().scope().tcpOpen);

    // A later good try clears the detail in both fields.
    ASSERT_NO_FATAL_FAILURE(pointAt(Link::Tcp));
    panels().interfacepanel->buttonTryToConnect->click();
    EXPECT_EQ(panels().interfacepanel->status->text(), kSimId);
    EXPECT_TRUE(panels().interfacepanel->status->toolTip().isEmpty());
    EXPECT_TRUE(panels().datapanel->status->accessibleDescription().isEmpty());
}

// Identification answered but the parameter read fails, or no identification at all: the
// settings cannot be accepted, and the page shows the parameters it showed before.
TEST_F(ScopeToolTest, ATryWhoseIdentificationOrParameterReadFailsEndsWithTimeout) {
    ASSERT_NO_FATAL_FAILURE(pointAt(Link::Tcp));
    struct Case {
        int answered;
        const char* cause;
    };
    // The identification of the scope connection waits 5 s, every other reply 3 s.
    for (const Case& c : {Case{1, "no answer within 5 s"}, Case{2, "no answer within 3 s"},
                          Case{9, "no answer within 3 s"}}) {
        const int answered = c.answered;
        SCOPED_TRACE(answered);
        // The parameters page as it stood, to show that a failed try leaves it unchanged.
        const QStringList before = ParaPageState();
        SimFaults faults;
        faults.silentAfter = answered; // frames: auto-send off, identify, parameters, rows
        sim.setFaults(faults);
        panels().interfacepanel->buttonTryToConnect->click();
        EXPECT_EQ(panels().interfacepanel->status->text(), "TIMEOUT");
        EXPECT_EQ(panels().datapanel->status->text(), "TIMEOUT");
        EXPECT_EQ(panels().datapanel->status->toolTip(), c.cause);
        EXPECT_FALSE(panels().interfacepanel->buttonAccept->isEnabled());
        EXPECT_EQ(ParaPageState(), before);
    }
}

// A sensor whose data frames take longer to leave than its trigger period streamed for a
// while, the program reading and dropping what came: the next try hears the identification and
// the parameters, not frames measured before the stop.
TEST_F(ScopeToolTest, ATryAfterASensorStreamedSlowFramesIdentifiesIt) {
    ASSERT_NO_FATAL_FAILURE(pointAt(Link::Serial));
    panels().interfacepanel->buttonTryToConnect->click();
    ASSERT_EQ(panels().interfacepanel->status->text(), kSimId);
    // Data frames answer after 100 ms while the trigger comes every 20 ms, so the sensor falls
    // behind.
    SimFaults slow;
    slow.replyDelayMs = 100;
    slow.onlyCommand = kCmdDataFrame;
    sim.setFaults(slow);
    sim.setTriggerPeriod(20);
    // Auto-send is switched on directly over the link, then 0.3 s lets frames stream.
    FillTxBuf(kCmdAutoSend, kAutoSendOn, 0, 0);
    ASSERT_EQ(WriteFrame(Links().scope()).result, ExchangeResult::Done);
    ASSERT_EQ(Delay(0.3), WaitResult::Done);
    ASSERT_TRUE(sim.model().autoSend());

    // The new try must pass over the streamed frames and still find the identification.
    panels().interfacepanel->buttonTryToConnect->click();
    EXPECT_EQ(panels().interfacepanel->status->text(), kSimId);
    EXPECT_TRUE(panels().interfacepanel->buttonAccept->isEnabled());
}

TEST_F(ScopeToolTest, DiscardPutsTheRememberedSettingsBackAndTriesThemAtOnce) {
    ASSERT_NO_FATAL_FAILURE(pointAt(Link::Tcp));
    panels().toolmainpanel->buttonConnect->click(); // remembers the settings
    panels().interfacepanel->buttonTryToConnect->click();
    ASSERT_TRUE(panels().interfacepanel->buttonAccept->isEnabled());

    // Switching to RS232 dims Accept and swaps the host field for the COM port selector.
    panels().interfacepanel->linkSelector->setCurrentIndex(kLinkRS232);
    EXPECT_FALSE(panels().interfacepanel->buttonAccept->isEnabled());
    EXPECT_TRUE(ShownInTool(panels().interfacepanel->comPortSelector));
    EXPECT_FALSE(ShownInTool(panels().interfacepanel->hostField));
    // The host is edited while hidden, to show that Discard restores it too.
    panels().interfacepanel->hostField->setEditText(QStringLiteral("elsewhere"));
    // The log is cleared so the commands of the try that Discard starts are seen alone.
    sim.clearReceived();

    panels().interfacepanel->buttonDiscard->click();
    EXPECT_EQ(panels().interfacepanel->linkSelector->currentIndex(), kLinkTcpIp);
    EXPECT_EQ(panels().interfacepanel->hostField->currentText(), "127.0.0.1");
    EXPECT_TRUE(ShownInTool(panels().interfacepanel->hostField));
    EXPECT_FALSE(ShownInTool(panels().interfacepanel->comPortSelector));
    // Discard starts a try at once: auto-send, then identification.
    EXPECT_EQ(sim.commands().mid(0, 2), (QList<u16>{kCmdAutoSend, kCmdIdentify}));
    EXPECT_EQ(panels().interfacepanel->status->text(), kSimId);
    EXPECT_TRUE(panels().interfacepanel->buttonAccept->isEnabled());
    EXPECT_TRUE(ShownInTool(panels().interfacepanel));
}

TEST_F(ScopeToolTest, AChangedSettingDimsAccept) {
    ASSERT_NO_FATAL_FAILURE(pointAt(Link::Tcp));
    panels().interfacepanel->buttonTryToConnect->click();
    ASSERT_TRUE(panels().interfacepanel->buttonAccept->isEnabled());
    // Typing a new port into the field counts as a changed setting.
    panels().interfacepanel->portNumber->setFocus();
    panels().interfacepanel->portNumber->selectAll();
    panels().interfacepanel->portNumber->insert(QStringLiteral("10002"));
    EXPECT_FALSE(panels().interfacepanel->buttonAccept->isEnabled());
}

TEST_F(ScopeToolTest, TheToolsItemSwapsTheWindowsAndConnects) {
    ASSERT_NO_FATAL_FAILURE(pointAt(Link::Tcp));
    bool dimmedWhileTrying = false;
    // Samples GET's state when identification arrives, that is, while the try runs.
    QObject::connect(&sim, &SensorSim::frameReceived, &sim, [&](u16 command) {
        if (command == kCmdIdentify)
            dimmedWhileTrying = !panels().toolmainpanel->buttonGet->isEnabled();
    });
    // The Tools item hides the main window, shows the tool window and tries the link.
    panels().mainpanel->itemScopeTool->trigger();
    EXPECT_TRUE(panels().toolmainpanel->isVisible());
    EXPECT_FALSE(panels().mainpanel->isVisible());
    EXPECT_TRUE(dimmedWhileTrying);
    EXPECT_TRUE(panels().toolmainpanel->buttonGet->isEnabled());
    EXPECT_EQ(panels().datapanel->status->text(), kSimId);
    EXPECT_EQ(panels().datapanel->dispHost->text(), "127.0.0.1");
    EXPECT_TRUE(Links().scope().tcpOpen);
}

// The one control of `page` named `name`, as a screen reader or UI automation finds it.
template <typename Control> Control* TheOneNamed(QWidget* page, const QString& name) {
    // Collects every control of the type whose accessible name matches; the test fails unless
    // exactly one does, and value(0) yields nullptr when none does.
    QList<Control*> found;
    for (Control* control : page->findChildren<Control*>())
        if (control->accessibleName() == name)
            found << control;
    EXPECT_EQ(found.size(), 1) << name.toStdString();
    return found.value(0);
}

TEST_F(ScopeToolTest, AnOperatorWorkingByControlNamesConnectsAndReadsTheParameters) {
    // Values set in RAM before connecting, then read back only through named controls.
    sim.model().ram()[kPower] = 321;
    sim.model().ram()[kMaxno] = 4;
    ASSERT_TRUE(sim.listenTcp());
    TheOneNamed<QPushButton>(panels().toolmainpanel, "CONNECT")->click();
    TheOneNamed<QComboBox>(panels().interfacepanel, "link selector")->setCurrentIndex(kLinkTcpIp);
    TheOneNamed<QComboBox>(panels().interfacepanel, "host field")->setEditText("127.0.0.1");
    TheOneNamed<QLineEdit>(panels().interfacepanel, "port number")
        ->setText(QString::number(sim.tcpPort()));
    TheOneNamed<QPushButton>(panels().interfacepanel, "TRY TO CONNECT")->click();
    EXPECT_EQ(TheOneNamed<QLineEdit>(panels().interfacepanel, "status")->text(), kSimId);
    TheOneNamed<QPushButton>(panels().interfacepanel, "ACCEPT")->click();
    EXPECT_EQ(TheOneNamed<QSlider>(panels().parapanel, "power slider")->value(), 321);
    EXPECT_EQ(TheOneNamed<QSpinBox>(panels().parapanel, "power value")->value(), 321);
    EXPECT_EQ(TheOneNamed<QSpinBox>(panels().parapanel, "MAXVEC-No.")->value(), 4);
    EXPECT_EQ(TheOneNamed<QComboBox>(panels().parapanel, "trigger mode")->currentText(), "CONT");
}

TEST_F(ScopeToolTest, AFailedConnectionFromTheToolsItemLeavesTheConnectionPageWithTimeout) {
    ASSERT_NO_FATAL_FAILURE(pointAtDeadPort());
    // From the Tools item a dead port leaves the tool window on the connection page with the
    // parameters page hidden.
    panels().mainpanel->itemScopeTool->trigger();
    EXPECT_TRUE(panels().toolmainpanel->isVisible());
    EXPECT_TRUE(ShownInTool(panels().interfacepanel));
    EXPECT_FALSE(ShownInTool(panels().parapanel));
    EXPECT_EQ(panels().datapanel->status->text(), "TIMEOUT");
    EXPECT_FALSE(panels().interfacepanel->buttonAccept->isEnabled());
    EXPECT_TRUE(panels().interfacepanel->buttonTryToConnect->isEnabled());
}

TEST_F(ScopeToolTest, TheSensorIdentificationGoesToTheBigWindows) {
    panels().interfacepanel->sensorId->setText(QStringLiteral("Line 3 gloss"));
    // setText does not emit editingFinished, so the test emits it as leaving the field after
    // typing would.
    emit panels().interfacepanel->sensorId->editingFinished();
    EXPECT_EQ(panels().gfpanel->identification->text(), "Line 3 gloss");
    EXPECT_EQ(panels().vecpanel->identification->text(), "Line 3 gloss");
}

TEST_F(ScopeToolTest, ThePageButtonsShowTheirPages) {
    const struct {
        // A pointer to the button member, so each case clicks that button of the one tool panel.
        QPushButton* ToolMainPanel::*button;
        QWidget* page;
    } cases[] = {
        {&ToolMainPanel::buttonConnect, panels().interfacepanel},
        {&ToolMainPanel::buttonPara, panels().parapanel},
        {&ToolMainPanel::buttonTeachTable, panels().ttpanel},
        {&ToolMainPanel::buttonCalibration, panels().calibpanel1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(qPrintable((panels().toolmainpanel->*c.button)->text()));
        // poll is set before every click to tell which page button clears it.
        poll = 1;
        (panels().toolmainpanel->*c.button)->click();
        EXPECT_TRUE(ShownInTool(c.page));
        for (const auto& other : cases) {
            if (other.page != c.page) {
                EXPECT_FALSE(ShownInTool(other.page));
            }
        }
    }
    EXPECT_EQ(poll, 1); // only the connection page button stops a continuous read
    panels().toolmainpanel->buttonConnect->click();
    EXPECT_EQ(poll, 0);
}

} // namespace
