// The run items of the main menu driving a recording against simulated sensors on loopback
// TCP, with the settings as the configuration panels hold them.
#include "app/Shell.h"
#include "config/ConfigurationTransfer.h"
#include "link/TcpLink.h"
#include "monitor/MainPanel.h"
#include "monitor/SensorViewPanel.h"
#include "protocol/Exchange.h"
#include "sim/SensorSim.h"
#include "tests/support/TempHome.h"
#include "toolkit/Panels.h"

#include <QAction>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLineEdit>
#include <QMenu>

using namespace orvix;

namespace {

constexpr u16 kCmdData = 5;

class RecordingMenuTest : public OrvixTest {
protected:
    void SetUp() override {
        ASSERT_EQ(StartProgram(), 0);
        for (int n = 1; n <= 2; ++n) {
            ASSERT_TRUE(sim[n - 1].listenTcp(0));
            SensorConf conf = GetSensorConf(n);
            conf.enable = 1;
            conf.name = QStringLiteral("Line%1").arg(n);
            conf.comProtocol = kLinkTcpIp;
            conf.ipAddress = QStringLiteral("127.0.0.1");
            conf.portNumber = QString::number(sim[n - 1].tcpPort());
            conf.setvalue = 50.0;
            conf.tolerance = 5.0;
            SetSensorConf(n, conf);
        }
        OutputFileConf output = GetOutputFileConf();
        output.saveData = 1;
        output.directory = home.path();
        output.extension = QStringLiteral("dat");
        output.filenameAutomatically = 1;
        output.filenameManually = 0;
        for (int column = 1; column <= kRecordColumns; ++column)
            output.saveColumn[column] = 1;
        SetOutputFileConf(output);
        SetRecModeConf({0, 1, 2});
        mainpanel->menuPassword->menuAction()->setEnabled(false); // locked before the run
    }
    void TearDown() override {
        DisconnectTcpIp();
        UnloadPanels();
    }

    static bool Dimmed(QMenu* menu) { return !menu->menuAction()->isEnabled(); }

    // The menus' dimmed states: File, Configuration, Tools, Password, Print.
    static QList<bool> MenuStates() {
        return {Dimmed(mainpanel->menuFile), Dimmed(mainpanel->menuConfiguration),
                Dimmed(mainpanel->menuTools), Dimmed(mainpanel->menuPassword),
                Dimmed(mainpanel->menuPrint)};
    }
    static QList<bool> RunItems() {
        return {mainpanel->itemRunStart->isEnabled(), mainpanel->itemRunPause->isEnabled(),
                mainpanel->itemRunContinue->isEnabled(), mainpanel->itemRunStop->isEnabled()};
    }

    qsizetype LinesOf(int n) const {
        QFile file(home.file(QStringLiteral("_Line%1.dat").arg(n)));
        return file.open(QIODevice::ReadOnly) ? file.readAll().count("\r\n") : -1;
    }

    SensorSim sim[2];
};

TEST_F(RecordingMenuTest, ACountedRunDimsTheMenusPausesContinuesAndRestoresThem) {
    const QList<bool> before = MenuStates();
    QList<bool> during, paused, resumed, itemsDuring, itemsPaused;
    QObject::connect(&sim[0], &SensorSim::frameReceived, [&](u16 command) {
        if (command != kCmdData || !during.isEmpty())
            return;
        during = MenuStates();
        itemsDuring = RunItems();
        mainpanel->itemRunPause->trigger();
        paused = MenuStates();
        itemsPaused = RunItems();
        mainpanel->itemRunContinue->trigger();
        resumed = MenuStates();
    });
    mainpanel->itemRunStart->trigger();
    EXPECT_EQ(during, QList<bool>(5, true));
    EXPECT_EQ(itemsDuring, (QList<bool>{false, true, false, true}));
    EXPECT_EQ(paused, (QList<bool>{true, true, true, true, false}));
    EXPECT_EQ(itemsPaused, (QList<bool>{false, false, true, true}));
    EXPECT_EQ(resumed, QList<bool>(5, true));
    EXPECT_EQ(MenuStates(), before);
    EXPECT_EQ(RunItems(), (QList<bool>{true, false, false, false}));
    for (int n = 1; n <= 2; ++n) {
        EXPECT_EQ(LinesOf(n), 5 + 2) << n; // header of five lines, two rows
        EXPECT_EQ(sens1234panel->slotGroup(n).status->text().left(5), QStringLiteral("ORVIX"));
    }
    EXPECT_EQ(sim[0].commands().count(kCmdData), 2);
}

TEST_F(RecordingMenuTest, DecliningAfterAFailedSlotWritesNothingAndRestoresTheMenus) {
    SimFaults silent;
    silent.noReply = true;
    sim[1].setFaults(silent);
    const QList<bool> before = MenuStates();
    popups.expect("ATTENTION!", 0).expect("INFO!");
    mainpanel->itemRunStart->trigger();
    ASSERT_EQ(popups.shown().size(), 2);
    EXPECT_EQ(popups.shown()[0].text,
              QStringLiteral("Can not establish connection to Sensor:\nLine2\nPlease check "
                             "connection or disable sensor.\n\nDo you want to proceed anyway?"));
    EXPECT_EQ(popups.shown()[1].text, QStringLiteral("Recording aborted."));
    EXPECT_EQ(sens1234panel->slotGroup(2).status->text(), QStringLiteral("CONNECTION FAILURE"));
    EXPECT_TRUE(sens1234panel->slotGroup(2).missingData->isVisibleTo(sens1234panel));
    EXPECT_EQ(LinesOf(1), -1);
    EXPECT_EQ(MenuStates(), before);
    EXPECT_EQ(RunItems(), (QList<bool>{true, false, false, false}));
}

} // namespace
