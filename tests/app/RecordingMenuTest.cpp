// The run items of the main menu driving a recording against simulated sensors on loopback
// TCP, with the settings in the configuration model.
#include "app/Shell.h"
#include "base/Clock.h"
#include "config/ConfigurationModel.h"
#include "config/SensorConfiguration.h"
#include "link/TcpLink.h"
#include "monitor/MainPanel.h"
#include "monitor/SensorViewPanel.h"
#include "protocol/Exchange.h"
#include "sim/SensorSim.h"
#include "tests/publish/BrokerFixture.h"
#include "tests/support/TempHome.h"
#include "toolkit/ChartLibrary.h"
#include "toolkit/PanelWidgets.h"
#include "toolkit/Panels.h"

#include <QAccessible>
#include <QJsonDocument>
#include <QJsonObject>

#include <QAction>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>

using namespace orvix;

namespace {

// Command code of a data order as the simulated sensors receive it; the tests count frames with
// this code and hook their mid-run actions on them.
constexpr u16 kCmdData = 5;

class RecordingMenuTest : public OrvixTest {
protected:
    // Two simulated sensors listen on loopback. Port 0 lets the system pick a free port, which is
    // read back and written into sensor n's configuration as text. The sensors are named Line1 and
    // Line2, with set value 50 and tolerance 5.
    void SetUp() override {
        ASSERT_EQ(StartProgram(), 0);
        for (int n = 1; n <= 2; ++n) {
            ASSERT_TRUE(sim[n - 1].listenTcp(0));
            const quint16 port = sim[n - 1].tcpPort();
            configurationModel->editSensor(n, [n, port](SensorConf& conf) {
                conf.enable = 1;
                conf.name = QStringLiteral("Line%1").arg(n);
                conf.comProtocol = kLinkTcpIp;
                conf.ipAddress = QStringLiteral("127.0.0.1");
                conf.portNumber = QString::number(port);
                conf.setvalue = 50.0;
                conf.tolerance = 5.0;
            });
        }
        // Saving goes into the temporary home with automatic names, so sensor n writes
        // "_LineN.dat" there, the file LinesOf reads back; every record column is saved.
        configurationModel->editOutputFile([this](OutputFileConf& output) {
            output.saveData = 1;
            output.directory = home.path();
            output.extension = QStringLiteral("dat");
            output.filenameAutomatically = 1;
            output.filenameManually = 0;
            for (int column = 1; column <= kRecordColumns; ++column)
                output.saveColumn[column] = 1;
        });
        // Mode 0, a 1 s interval and two values, so each run below takes two data orders per
        // sensor, writes two rows and stops by itself.
        configurationModel->setRecMode({0, 1, 2});
        InitConfigurationPanel(); // the views show the slots as configured
        // With Password dimmed beforehand, restoring `before` shows that a run gives each menu
        // back its own earlier state rather than enabling every menu.
        panels().mainpanel->menuPassword->menuAction()->setEnabled(false); // locked before the run
    }
    void TearDown() override {
        DisconnectTcpIp();
        UnloadPanels();
    }

    static bool Dimmed(QMenu* menu) { return !menu->menuAction()->isEnabled(); }

    // The menus' dimmed states: File, Configuration, Tools, Password, Print.
    static QList<bool> MenuStates() {
        // True means the menu is dimmed.
        return {Dimmed(panels().mainpanel->menuFile), Dimmed(panels().mainpanel->menuConfiguration),
                Dimmed(panels().mainpanel->menuTools), Dimmed(panels().mainpanel->menuPassword),
                Dimmed(panels().mainpanel->menuPrint)};
    }
    // Unlike MenuStates, true here means the item is enabled. The order is Start, Pause, Continue,
    // Stop.
    static QList<bool> RunItems() {
        return {panels().mainpanel->itemRunStart->isEnabled(),
                panels().mainpanel->itemRunPause->isEnabled(),
                panels().mainpanel->itemRunContinue->isEnabled(),
                panels().mainpanel->itemRunStop->isEnabled()};
    }

    qsizetype LinesOf(int n) const {
        QFile file(home.file(QStringLiteral("_Line%1.dat").arg(n)));
        // Counts CRLF line ends; -1 means the file was never written, which the refusal tests rely
        // on.
        return file.open(QIODevice::ReadOnly) ? file.readAll().count("\r\n") : -1;
    }

    // itemRunStart->trigger() returns only once a counted run has stopped, so each test checks the
    // finished run right after it.
    VirtualClock clock; // the runs' intervals pass in virtual time
    SensorSim sim[2];
};

TEST_F(RecordingMenuTest, ACountedRunDimsTheMenusPausesContinuesAndRestoresThem) {
    const QList<bool> before = MenuStates();
    QList<bool> during, paused, resumed, itemsDuring, itemsPaused;
    // Runs once, at the first data order of sensor 1: it samples the running state, then pauses
    // and continues from inside the run.
    QObject::connect(&sim[0], &SensorSim::frameReceived, [&](u16 command) {
        if (command != kCmdData || !during.isEmpty())
            return;
        during = MenuStates();
        itemsDuring = RunItems();
        panels().mainpanel->itemRunPause->trigger();
        paused = MenuStates();
        itemsPaused = RunItems();
        panels().mainpanel->itemRunContinue->trigger();
        resumed = MenuStates();
    });
    panels().mainpanel->itemRunStart->trigger();
    // While running, all five menus are dimmed; Start and Continue are off, Pause and Stop are on.
    EXPECT_EQ(during, QList<bool>(5, true));
    EXPECT_EQ(itemsDuring, (QList<bool>{false, true, false, true}));
    // Pausing enables Print alone and swaps Pause for Continue; Stop stays available.
    EXPECT_EQ(paused, (QList<bool>{true, true, true, true, false}));
    EXPECT_EQ(itemsPaused, (QList<bool>{false, false, true, true}));
    EXPECT_EQ(resumed, QList<bool>(5, true));
    EXPECT_EQ(MenuStates(), before);
    // Afterwards only Start is enabled again.
    EXPECT_EQ(RunItems(), (QList<bool>{true, false, false, false}));
    for (int n = 1; n <= 2; ++n) {
        EXPECT_EQ(LinesOf(n), 5 + 2) << n; // header of five lines, two rows
        EXPECT_EQ(panels().sens1234panel->slotGroup(n).status->text().left(5),
                  QStringLiteral("ORVIX"));
    }
    // Pausing and continuing neither lose nor repeat a data order: still two, as the record mode
    // asks.
    EXPECT_EQ(sim[0].commands().count(kCmdData), 2);
}

// The main window says what the run is doing and how long it has been at it, and each slot's
// line counts the rows written; "NOT SAVING" when the run writes no files.
TEST_F(RecordingMenuTest, TheMainWindowShowsTheRunStateItsTimeAndTheRowsOfEachSlot) {
    QStringList during;
    // Same hook as above, but it takes the status text after each step; all three are read at the
    // first data order, so the time is still 0:00:00.
    QObject::connect(&sim[0], &SensorSim::frameReceived, [&](u16 command) {
        if (command != kCmdData || !during.isEmpty())
            return;
        during << panels().mainpanel->runStatus->text();
        panels().mainpanel->itemRunPause->trigger();
        during << panels().mainpanel->runStatus->text();
        panels().mainpanel->itemRunContinue->trigger();
        during << panels().mainpanel->runStatus->text();
    });
    EXPECT_FALSE(panels().mainpanel->runStatus->isVisible())
        << "nothing to say before the first run";
    panels().mainpanel->itemRunStart->trigger();
    EXPECT_EQ(during, (QStringList{"RUNNING 0:00:00", "PAUSED 0:00:00", "RUNNING 0:00:00"}));
    EXPECT_EQ(panels().mainpanel->runStatus->text(),
              QStringLiteral("STOPPED 0:00:02")); // two 1 s intervals
    for (int n = 1; n <= 2; ++n)
        EXPECT_EQ(panels().mainpanel->slot[n].rows->text(), QStringLiteral("2 rows")) << n;

    // With saving off, a second run writes no files. Its row count starts again at 0 instead of
    // adding to the first run's two.
    configurationModel->editOutputFile([](OutputFileConf& output) { output.saveData = 0; });
    panels().mainpanel->itemRunStart->trigger();
    EXPECT_TRUE(panels().mainpanel->runStatus->text().endsWith(QStringLiteral(" NOT SAVING")))
        << panels().mainpanel->runStatus->text().toStdString();
    EXPECT_EQ(panels().mainpanel->slot[1].rows->text(), QStringLiteral("0 rows"));
}

// The Base palette colour is where the views paint their evaluation: red for out of tolerance,
// green for in, grey for no data.
QColor Base(const QWidget* widget) {
    return widget->palette().color(QPalette::Base);
}

TEST_F(RecordingMenuTest, TheViewsShowEachEvaluationAndTheResetButtonClearsIt) {
    // Set value and tolerance 0 put every reading out of tolerance, so the slot turns red and
    // reads 100 out of tolerance.
    configurationModel->editSensor(1, [](SensorConf& conf) {
        conf.setvalue = 0.0; // every gloss factor of the simulated sensor lies above 0 + 0
        conf.tolerance = 0.0;
        conf.enableReset = 1;
    });
    InitConfigurationPanel();
    panels().mainpanel->itemRunStart->trigger();
    SensorViewPanel::SlotGroup& g = panels().sens1234panel->slotGroup(1);
    const double gf = g.gf->value();
    ASSERT_GT(gf, 0.0);
    EXPECT_EQ(panels().mainpanel->slot[1].gf->value(), gf);
    EXPECT_EQ(g.outOfTolerance->value(), 100.0);
    EXPECT_EQ(Base(g.gf), QColor(0xFF, 0x00, 0x00));
    EXPECT_EQ(Base(panels().mainpanel->slot[1].gf), QColor(0xFF, 0x00, 0x00));
    EXPECT_EQ(Base(g.mean), QColor(0xFF, 0x00, 0x00));
    EXPECT_EQ(g.chart->axisRect()->backgroundBrush().color(), QColor(0xFF, 0x00, 0x00));
    // The two values recorded span the chart; no zero-filled history before them.
    for (int trace = 0; trace < 3; ++trace)
        EXPECT_EQ(g.chart->graph(trace)->dataCount(), 2);
    EXPECT_GT(g.chart->graph(0)->data()->at(0)->value, 0.0);
    // Two points sit at x 0 and 1, so the x axis spans exactly those two indices.
    EXPECT_EQ(g.chart->xAxis->range().lower, 0.0);
    EXPECT_EQ(g.chart->xAxis->range().upper, 1.0);
    EXPECT_EQ(g.chart->yAxis->range().lower, -2.0); // the lower limit 0 is in the scan
    // The top must reach the latest value plus the 2 margin; 0.05 leaves room for rounding.
    EXPECT_GE(g.chart->yAxis->range().upper, gf + 2.0 - 0.05);

    ASSERT_TRUE(g.reset->isEnabled());
    // The reset button is enabled only because enableReset was set above. Clicking it zeroes the
    // figures, turns the fields green, greys the chart background and empties its history.
    g.reset->click();
    EXPECT_EQ(g.gf->value(), 0.0);
    EXPECT_EQ(g.mean->value(), 0.0);
    EXPECT_EQ(g.outOfTolerance->value(), 0.0);
    EXPECT_EQ(Base(g.gf), QColor(0x00, 0xFF, 0x00));
    EXPECT_EQ(Base(g.mean), QColor(0x00, 0xFF, 0x00));
    EXPECT_EQ(g.chart->axisRect()->backgroundBrush().color(), QColor(0xE0, 0xE0, 0xE0));
    EXPECT_EQ(g.chart->graph(0)->dataCount(), 0) << "an empty history draws nothing";
}

TEST_F(RecordingMenuTest, ASlotWithoutAFreshReadingShowsNoDataInsteadOfItsLastValue) {
    SimFaults falling;
    // Sensor 2 answers two frames and then stops.
    falling.silentAfter = 2; // the identification and the first order are answered
    sim[1].setFaults(falling);
    // Three values per run, so sensor 2's later orders go unanswered and its slot has no fresh
    // reading at the end.
    configurationModel->setRecMode({0, 1, 3});
    panels().mainpanel->itemRunStart->trigger();

    for (QDoubleSpinBox* gf :
         {panels().sens1234panel->slotGroup(2).gf, panels().mainpanel->slot[2].gf}) {
        SCOPED_TRACE(gf->accessibleName().toStdString());
        EXPECT_TRUE(ShowsNoData(gf));
        EXPECT_EQ(gf->text(), "NO DATA");
        // The accessible description says NO DATA too, so a screen reader does not announce the
        // last number.
        EXPECT_EQ(QAccessible::queryAccessibleInterface(gf)->text(QAccessible::Description),
                  "NO DATA");
        EXPECT_EQ(Base(gf), QColor(0xC0, 0xC0, 0xC0));
    }
    EXPECT_TRUE(
        panels().sens1234panel->slotGroup(2).missingData->isVisibleTo(panels().sens1234panel));
    for (QDoubleSpinBox* gf :
         {panels().sens1234panel->slotGroup(1).gf, panels().mainpanel->slot[1].gf}) {
        // Sensor 1 answered throughout, so its slot still shows a real value.
        EXPECT_FALSE(ShowsNoData(gf));
        EXPECT_GT(gf->value(), 0.0);
    }
}

TEST_F(RecordingMenuTest, AToleranceTypedOnTheViewDuringARunJudgesTheNextValue) {
    SensorViewPanel::SlotGroup& g = panels().sens1234panel->slotGroup(1);
    double outAfterFirst = -1.0;
    QObject::connect(&sim[0], &SensorSim::frameReceived, [&](u16 command) {
        // Commands() already holds the second data order when this fires. The first value is thus
        // judged and the second not yet.
        if (command != kCmdData || sim[0].commands().count(kCmdData) != 2)
            return;
        outAfterFirst = g.outOfTolerance->value();
        g.tolerance->setValue(60.0); // typed over by the operator between two values
    });
    panels().mainpanel->itemRunStart->trigger();
    EXPECT_EQ(outAfterFirst, 100.0); // the simulated gloss lies far above 50 + 5
    // Tolerance 60 puts 50 ± 60 around the reading, so the second value is judged in tolerance
    // with the newly typed limit.
    EXPECT_EQ(g.outOfTolerance->value(), 0.0);
    EXPECT_EQ(Base(g.mean), QColor(0x00, 0xFF, 0x00));
    // Slot 2 keeps tolerance 5 and stays at 100, so the typed value changed only slot 1.
    EXPECT_EQ(panels().sens1234panel->slotGroup(2).outOfTolerance->value(), 100.0);
}

TEST_F(RecordingMenuTest, DecliningAfterAFailedSlotWritesNothingAndRestoresTheMenus) {
    SimFaults silent;
    // Sensor 2 never answers, so the run fails its connection check before recording.
    silent.noReply = true;
    sim[1].setFaults(silent);
    const QList<bool> before = MenuStates();
    // Answer 0 declines the proceed question; the INFO popup then reports the abort.
    popups.expect("ATTENTION!", 0).expect("INFO!");
    panels().mainpanel->itemRunStart->trigger();
    ASSERT_EQ(popups.shown().size(), 2);
    EXPECT_EQ(popups.shown()[0].text,
              QStringLiteral("Can not establish connection to Sensor:\nLine2\nPlease check "
                             "connection or disable sensor.\n\nDo you want to proceed anyway?"));
    EXPECT_EQ(popups.shown()[1].text, QStringLiteral("Recording aborted."));
    EXPECT_EQ(panels().sens1234panel->slotGroup(2).status->text(),
              QStringLiteral("CONNECTION FAILURE"));
    EXPECT_EQ(panels().sens1234panel->slotGroup(2).status->toolTip(),
              QStringLiteral("no answer within 3 s"));
    // The failure reason also reaches the main window's slot name through its accessible
    // description.
    EXPECT_EQ(panels().mainpanel->slot[2].name->accessibleDescription(),
              QStringLiteral("no answer within 3 s"));
    EXPECT_TRUE(
        panels().sens1234panel->slotGroup(2).missingData->isVisibleTo(panels().sens1234panel));
    // Even working sensor 1 gets no file: declining ends the whole run before anything is written.
    EXPECT_EQ(LinesOf(1), -1);
    EXPECT_EQ(MenuStates(), before);
    EXPECT_EQ(RunItems(), (QList<bool>{true, false, false, false}));
}

TEST_F(RecordingMenuTest, TwoSensorsWithOneNameAreRefusedNamingBothAndNothingIsWritten) {
    // Sensor 2 takes sensor 1's name, so both would write _Line1.dat.
    configurationModel->editSensor(2,
                                   [](SensorConf& conf) { conf.name = QStringLiteral("Line1"); });
    InitConfigurationPanel();
    const QList<bool> before = MenuStates();
    popups.expect("ATTENTION!");
    panels().mainpanel->itemRunStart->trigger();
    ASSERT_EQ(popups.shown().size(), 1);
    EXPECT_EQ(popups.shown()[0].text,
              "Sensor 1 (\"Line1\") and sensor 2 (\"Line1\") would write into the same record "
              "file:\n" +
                  home.file(QStringLiteral("_Line1.dat")) +
                  "\nPlease give every sensor a name of its own.\nRecording will not be done.");
    EXPECT_EQ(LinesOf(1), -1);
    // The refusal comes before any sensor is asked for data.
    EXPECT_EQ(sim[0].commands().count(kCmdData), 0);
    EXPECT_EQ(MenuStates(), before);
}

} // namespace

namespace {

// Collects the "state" field of each message on one topic, in arrival order; a payload that is not
// a JSON object gives an empty string.
QStringList States(const std::vector<Received>& all, const QByteArray& topic) {
    QStringList states;
    for (const Received& r : OnTopic(all, topic))
        states << QJsonDocument::fromJson(r.payload)
                      .object()
                      .value(QStringLiteral("state"))
                      .toString();
    return states;
}

} // namespace

// A run that publishes: every row reaches the broker, the pause and continue items too, and
// the main window shows the counts.
TEST_F(RecordingMenuTest, APublishingRunSendsEveryRowItsStatesAndShowsItsCounts) {
    MosquittoBroker broker;
    ASSERT_TRUE(broker.start());
    // Waiting for the subscription before the run ensures the first published message is not
    // missed.
    Subscriber subscriber(broker.port(), "line/#");
    ASSERT_TRUE(subscriber.waitForSubscription());
    configurationModel->editPublish([&](PublishConf& p) {
        p.url = broker.url();
        p.topicPrefix = QStringLiteral("line");
    });
    bool paused = false;
    QObject::connect(&sim[0], &SensorSim::frameReceived, [&](u16 command) {
        if (command != kCmdData || paused)
            return;
        paused = true;
        panels().mainpanel->itemRunPause->trigger();
        panels().mainpanel->itemRunContinue->trigger();
    });
    EXPECT_TRUE(panels().mainpanel->publishing->isHidden());
    panels().mainpanel->itemRunStart->trigger();
    EXPECT_FALSE(panels().mainpanel->publishing->isHidden());
    // Four published: two rows each from two sensors.
    EXPECT_EQ(panels().mainpanel->publishing->text(), QStringLiteral("published 4, dropped 0"));
    // Delivery to the subscriber is asynchronous, so the test waits until the last run state seen
    // is "stopped".
    ASSERT_TRUE(subscriber.waitFor([](const std::vector<Received>& all) {
        return States(all, "line/run").endsWith(QStringLiteral("stopped"));
    }));
    const std::vector<Received> all = subscriber.received();
    // Pause and continue each publish a state of their own, between the start and the stop.
    EXPECT_EQ(States(all, "line/run"), (QStringList{"running", "paused", "running", "stopped"}));
    for (int n = 1; n <= 2; ++n)
        EXPECT_EQ(OnTopic(all, QStringLiteral("line/Line%1/reading").arg(n).toUtf8()).size(), 2u)
            << n;
}

TEST_F(RecordingMenuTest, PublishingSettingsThatCannotWorkKeepTheRunFromStarting) {
    // The URL lacks the form the check asks for, so the run is refused before any data order or
    // file.
    configurationModel->editPublish([](PublishConf& p) { p.url = QStringLiteral("mqtt://b/x"); });
    popups.expect(QStringLiteral("ATTENTION!"), 1);
    panels().mainpanel->itemRunStart->trigger();
    EXPECT_EQ(sim[0].commands().count(kCmdData), 0);
    EXPECT_EQ(LinesOf(1), -1);
    ASSERT_EQ(popups.shown().size(), 1);
    // The refusal names the expected form of the URL.
    EXPECT_TRUE(popups.shown()[0].text.contains(QStringLiteral("mqtt://host:port")));
}
