// The demonstration line in the windows: its own program directory with three simulated
// sensors that answer, a start-up configuration that records them, and titles that say it
// is a demo.
#include "app/Shell.h"
#include "app/ToolMainPanel.h"
#include "base/AppState.h"
#include "base/Clock.h"
#include "calib/CalibPanel1.h"
#include "calib/RefCalibration.h"
#include "config/ConfigurationModel.h"
#include "config/SensorConfiguration.h"
#include "demo/DemoLine.h"
#include "link/InterfacePanel.h"
#include "link/TcpLink.h"
#include "monitor/MainPanel.h"
#include "monitor/SensorViewPanel.h"
#include "protocol/Commands.h"
#include "protocol/ParameterBlock.h"
#include "scope/ConnectionCallbacks.h"
#include "scope/DataPanel.h"
#include "scope/ParaPanel.h"
#include "sim/SensorSim.h"
#include "tests/support/TempHome.h"
#include "toolkit/ChartLibrary.h"
#include "toolkit/Panels.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>

namespace orvix {
namespace {

// Members are constructed before the body runs, but the demo is started only after TMPDIR points
// at the test's home, so the demo directory lands inside it. ORVIX_HOME then points at the demo
// directory, so StartProgram loads the demo's start-up configuration. The destructor puts the
// TMPDIR value read before the change back.
class DemoTest : public OrvixTest {
protected:
    DemoTest() : previousTmp(qgetenv("TMPDIR")) {
        qputenv("TMPDIR", QFile::encodeName(home.path())); // the demo directory goes below it
        QString error;
        EXPECT_TRUE(demo.start(&error)) << error.toStdString();
        qputenv("ORVIX_HOME", QFile::encodeName(demo.home()));
    }
    ~DemoTest() override { qputenv("TMPDIR", previousTmp); }

    QByteArray previousTmp;
    // Declared before `demo`, so the clock is constructed before it and destroyed after it.
    VirtualClock clock;
    DemoLine demo;
};

TEST_F(DemoTest, ThreeSimulatedSensorsAnswerAndARunWritesThreeFiles) {
    // The demo directory must lie below the test's home because TMPDIR pointed there, and the
    // program must take it as proj_dir.
    EXPECT_TRUE(demo.home().startsWith(home.path()));
    ASSERT_EQ(StartProgram(), 0);
    EXPECT_EQ(proj_dir, demo.home());
    // The start-up configuration of the demo is loaded; a run of a few values only.
    configurationModel->editRecMode([](RecModeConf& mode) {
        mode.mode = 0;
        mode.values = 3;
    });
    mainpanel->itemRunStart->trigger();
    for (int n = 1; n <= DemoLine::kSensors; ++n)
        EXPECT_TRUE(sens1234panel->slotGroup(n).status->text().startsWith(
            QStringLiteral("ORVIX DEMO SENSOR")))
            << n;
    // Sorted by name, so the list can be compared with the expected order directly.
    const QStringList files =
        QDir(demo.records()).entryList({QStringLiteral("*.dat")}, QDir::Files, QDir::Name);
    EXPECT_EQ(files,
              (QStringList{QStringLiteral("Demo_Line A.dat"), QStringLiteral("Demo_Line B.dat"),
                           QStringLiteral("Demo_Line C.dat")}));
    for (const QString& name : files) {
        QFile file(QDir(demo.records()).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // Each file has 6 header lines and 3 data rows, so 9 CR LF line ends.
        EXPECT_EQ(file.readAll().count("\r\n"), 6 + 3) << name.toStdString(); // header, 3 rows
    }
    DisconnectTcpIp();
    UnloadPanels();
}

TEST_F(DemoTest, OneSensorDriftsOutOfToleranceNowAndThen) {
    ASSERT_EQ(StartProgram(), 0);
    configurationModel->editRecMode([](RecModeConf& mode) {
        mode.mode = 0;
        // Over this many values, sensors 1 and 2 must stay fully within tolerance, while sensor
        // 3's out-of-tolerance value must end strictly between 5 and 50.
        mode.values = 40; // one drift cycle
    });
    mainpanel->itemRunStart->trigger();
    const auto out = [](int n) { return sens1234panel->slotGroup(n).outOfTolerance->value(); };
    EXPECT_EQ(out(1), 0.0);
    EXPECT_EQ(out(2), 0.0);
    EXPECT_GT(out(3), 5.0);
    EXPECT_LT(out(3), 50.0);
    DisconnectTcpIp();
    UnloadPanels();
}

TEST_F(DemoTest, TheTitlesSayItIsADemoAndTheToolWindowIsSetToTheFirstSensor) {
    ASSERT_EQ(StartProgram(), 0);
    ShowAsDemo(demo.sim(1).tcpPort());
    EXPECT_EQ(mainpanel->windowTitle(),
              QStringLiteral("ORVIX-Monitoring V4.4 - DEMO with simulated sensors"));
    EXPECT_EQ(toolmainpanel->windowTitle(),
              QStringLiteral("ORVIX-Scope V4.4 - DEMO with simulated sensors"));
    EXPECT_EQ(interfacepanel->linkSelector->currentIndex(), 1); // TCP/IP
    EXPECT_EQ(interfacepanel->hostField->currentText(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(interfacepanel->portNumber->text(), QString::number(demo.sim(1).tcpPort()));
    EXPECT_TRUE(interfacepanel->hostField->isVisibleTo(interfacepanel));
    EXPECT_EQ(Links().scope().settings.protocol, kLinkTcpIp);
    EXPECT_EQ(connectSettingsOld.host, QStringLiteral("127.0.0.1")); // what Discard goes back to
    EXPECT_EQ(connectSettingsOld.portText, QString::number(demo.sim(1).tcpPort()));
    UnloadPanels();
}

// What an engineer meeting the program tries in the scope tool: it connects to the first
// sensor of the line, shows live data and a profile, and calibrates on it.
TEST_F(DemoTest, TheScopeToolConnectsShowsLiveDataAndAProfileAndCalibrates) {
    ASSERT_EQ(StartProgram(), 0);
    ShowAsDemo(demo.sim(1).tcpPort());
    mainpanel->itemScopeTool->trigger();
    EXPECT_TRUE(interfacepanel->status->text().startsWith(QStringLiteral("ORVIX DEMO SENSOR A")));
    ASSERT_TRUE(interfacepanel->buttonAccept->isEnabled());
    interfacepanel->buttonAccept->click();

    // Counts the data frames the first simulator receives and clicks Stop on the third, so the Go
    // click returns after exactly three requests. The connection is removed afterwards so that
    // later frames cannot reach `requests`, which lives on this stack frame.
    int requests = 0;
    const auto stopAfterThree =
        QObject::connect(&demo.sim(1), &SensorSim::frameReceived, [&](u16 command) {
            if (command == kCmdDataFrame && ++requests == 3)
                toolmainpanel->buttonStop->click();
        });
    toolmainpanel->buttonGo->click();
    QObject::disconnect(stopAfterThree);
    EXPECT_EQ(requests, 3);
    // A positive display value after the run shows that live data arrived.
    EXPECT_GT(datapanel->dispInt->value(), 0);

    datapanel->buttonProfile->click();
    ASSERT_GT(datapanel->graphProfile->graphCount(), 0);
    EXPECT_GT(datapanel->graphProfile->graph(0)->data()->size(), 0);

    // The calibration page belongs to evaluation on GF.
    parapanel->evalmode->setCurrentIndex(parapanel->evalmode->findData(1));
    // Send passes the chosen evaluation mode (item data 1) to the sensor; only after that must the
    // Calibration button be visible.
    toolmainpanel->buttonSend->click();
    ASSERT_TRUE(toolmainpanel->buttonCalibration->isVisibleTo(toolmainpanel));
    toolmainpanel->buttonCalibration->click();
    popups.expect(QStringLiteral("START CALIBRATION!"), 1).expect(QStringLiteral("ATTENTION!"));
    calibpanel1->buttonStart->click();
    // No pending popups means both expected popups were shown. The last one must carry the success
    // text, and the simulator's stored calibration power must equal the parameter panel's value.
    ASSERT_EQ(popups.pending(), 0);
    EXPECT_EQ(popups.shown().last().text, kCalibSuccessText);
    EXPECT_EQ(demo.sim(1).model().calibration().power, parapanel->power->value());
    DisconnectTcpIp();
    UnloadPanels();
}

} // namespace
} // namespace orvix
