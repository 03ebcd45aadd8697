// Recording runs against three simulated sensors: two over loopback TCP and one on a pty
// mapped to a COM port, in virtual time: intervals, pauses and time limits cost no waiting.
#include "monitor/RecordingRun.h"
#include "base/Clock.h"
#include "base/EventWait.h"
#include "config/ConfigurationModel.h"
#include "link/SerialLink.h"
#include "link/TcpLink.h"
#include "monitor/RecordingSession.h"
#include "monitor/RunConfiguration.h"
#include "protocol/Exchange.h"
#include "sim/SensorSim.h"
#include "tests/support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTimer>
#include <deque>

namespace orvix {
namespace {

// COM number that the constructor maps to the serial simulator's pty in ComPorts.cfg; the serial
// slot opens it by this number, and the destructor closes it.
constexpr u16 kSerialPort = 7;
// Slots 1 and 2 talk TCP to tcp[0] and tcp[1]; this slot uses the serial simulator.
constexpr int kSerialSlot = 3;
constexpr u16 kCmdData = 5;
constexpr u16 kCmdAutoSend = 50;
// ExpectWholeFrames compares field 10 of every row with this value, so bytes from a misaligned
// frame show up there.
constexpr u16 kTemperature = 234; // every simulated sensor's, so that a shifted row shows

// Fixture with three simulators and settings for a count run of three rows at 0.05 s. Every
// callback and session signal is recorded into arrays indexed by slot number; index 0 is unused.
class RecordingRunTest : public OrvixTest {
protected:
    RecordingRunTest() {
        // The TCP servers must listen before the slots are set up below, since each slot copies
        // its simulator's tcpPort().
        EXPECT_TRUE(tcp[0].listenTcp());
        EXPECT_TRUE(tcp[1].listenTcp());
        EXPECT_TRUE(serial.openPty()) << serial.errorString().toStdString();
        // Written in the test's home as the COM map, sending kSerialPort to the serial simulator's
        // pty.
        QFile map(home.file(QStringLiteral("ComPorts.cfg")));
        EXPECT_TRUE(map.open(QIODevice::WriteOnly));
        map.write(QStringLiteral("COM%1 = %2\n").arg(kSerialPort).arg(serial.ptyPath()).toUtf8());
        map.close();
        settings.recordMode = kRecordCount;
        settings.recordInterval = 0.05;
        settings.recordValues = 3;
        // Slot n gets the port of tcp[n - 1]: slot 1 goes to tcp[0], slot 2 to tcp[1].
        for (int n = 1; n <= 2; ++n)
            settings.slot[n] = {1, QStringLiteral("Line%1").arg(n), kLinkTcpIp,
                                1, QStringLiteral("127.0.0.1"),     tcp[n - 1].tcpPort()};
        settings.slot[kSerialSlot] = {1, QStringLiteral("Line3"), kLinkRS232, kSerialPort, {}, 0};
        // Every slot is judged against 50 with tolerance 5, so a gloss from 45 to 55 is in
        // tolerance. One test swaps in limits read from a ConfigurationModel.
        settings.limits = [](int) { return SlotLimits{50.0, 5.0}; };
        for (SensorSim* sim : {&tcp[0], &tcp[1], &serial})
            sim->model().setTemperature(kTemperature);
        settings.format.saveData = 1;
        // Every column is saved; kRow and the eleven fields that ExpectWholeFrames expects depend
        // on it.
        settings.format.saveColumns.fill(1);
        settings.output.saveData = 1;
        settings.output.directory = home.path();
        settings.output.extension = QStringLiteral("dat");
        // Built once here, so a test that replaces one callback, as the no-reply test does with
        // slotLost, must do so before Run.
        callbacks = Recorders();
        ListenToSession();
        // What the shell does with a sensor closing a slot's connection.
        sensorDisconnected.install([this](int n) { session.slotDisconnected(n); });
    }
    ~RecordingRunTest() override {
        // The hook captures this, so it is removed before the fixture goes; then the TCP and
        // serial connections are closed.
        sensorDisconnected.install(nullptr);
        DisconnectTcpIp();
        CloseCom(kSerialPort);
    }

    RunCallbacks Recorders() {
        RunCallbacks c;
        c.showStatus = [this](int n, const QString& text) { status[n] << text; };
        c.showMissingData = [this](int n, bool visible) { missing[n] = visible; };
        c.showDisplay = [this](int n, const SensorDisplay& display) {
            ++displays[n];
            shown[n] = display;
            // Called after the count is raised, so a test hook that reads displays[n] sees this
            // display included: on the second display it reads 2.
            if (onDisplay)
                onDisplay(n);
        };
        c.slotLost = [this](int n, SlotLoss loss) {
            // The loss text also goes into status, so status[n].last() shows how the slot was
            // lost.
            status[n] << LossStatus(loss);
            losses[n] << loss;
        };
        c.chartsReset = [this] { ++chartResets; };
        c.proceedWithout = [this](const QString& question) {
            questions << question;
            // Answers are taken in order, and with none left the answer is no. With answers =
            // {true}, the first question gets yes and any later one gets no.
            const bool answer = !answers.empty() && answers.front();
            if (!answers.empty())
                answers.pop_front();
            return answer;
        };
        c.askProductParameter = [](int, const QString&) { return std::optional<QString>(); };
        c.warn = [this](const QString& text) { warnings << text; };
        c.info = [this](const QString& text) { infos << text; };
        // No output file is chosen by dialog, and replacing an existing file is always answered
        // yes, as the second run of EveryRunStartsWithEmptyHistories needs.
        c.outputQuestions.chooseOutputFile = [] { return std::optional<QString>(); };
        c.outputQuestions.replaceExisting = [](const QString&) { return true; };
        return c;
    }

    // What a publisher hears of the session.
    void ListenToSession() {
        // Rows are kept per slot in the order written, for comparison with the rows of the file.
        QObject::connect(&session, &RecordingSession::rowWritten,
                         [this](int n, const Reading& reading, const QDateTime& when,
                                double setvalue, double tolerance, bool inTolerance) {
                             told[n].append({reading, when, setvalue, tolerance, inTolerance});
                         });
        QObject::connect(&session, &RecordingSession::slotStatusChanged,
                         [this](int n, SlotStatus s) { slotStatus[n] << s; });
        QObject::connect(&session, &RecordingSession::runStateChanged,
                         [this](RunState state, const ProdParaBuf&) { states << state; });
    }

    QString fileOf(int n) const { return home.file(QStringLiteral("_Line%1.dat").arg(n)); }

    QByteArray header(int n) const {
        // Built from the same name, product parameters and columns as the run, with an empty
        // product parameter buffer.
        return RecordHeader(settings.slot[n].name, settings.productParameters, ProdParaBuf{},
                            settings.format.saveColumns);
    }

    // The rows of slot n's file after its exact header.
    QList<QByteArray> rows(int n) const {
        QFile file(fileOf(n));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        const QByteArray all = file.readAll();
        EXPECT_TRUE(all.startsWith(header(n))) << n;
        // Each row keeps its trailing carriage return, which kRow expects; only the '\n' ends are
        // removed by the split.
        QList<QByteArray> lines = all.mid(header(n).size()).split('\n');
        // Split leaves an empty piece after the final line end. Two rows give three pieces, the
        // third empty, and a header alone gives one empty piece, so dropping the last piece leaves
        // exactly the rows, or none.
        lines.removeLast(); // after the last line end
        return lines;
    }

    int commands(const SensorSim& sim, u16 command) const {
        return static_cast<int>(sim.commands().count(command));
    }

    // The tests read 1 as a run that went through, and 0 as one that was refused or aborted before
    // recording.
    int Run() { return session.RunDataRec(settings, callbacks); }

    // Declared first, so it is constructed before and destroyed after the session and the
    // simulators.
    VirtualClock clock; // before the simulators, whose timers run on it
    RecordingSession session;
    SensorSim tcp[2];
    SensorSim serial;
    RunSettings settings;
    RunCallbacks callbacks;
    QStringList status[kSensorSlots + 1];
    bool missing[kSensorSlots + 1] = {};
    int displays[kSensorSlots + 1] = {};
    SensorDisplay shown[kSensorSlots + 1];
    QList<SlotLoss> losses[kSensorSlots + 1];
    int chartResets = 0;
    struct ToldRow {
        Reading reading;
        QDateTime when;
        double setvalue = 0.0;
        double tolerance = 0.0;
        bool inTolerance = false;
    };
    QList<ToldRow> told[kSensorSlots + 1];
    QList<SlotStatus> slotStatus[kSensorSlots + 1];
    QList<RunState> states;
    // Per-test hook, run after each display, used to stop, pause or unplug at a chosen point.
    std::function<void(int)> onDisplay;
    std::deque<bool> answers;
    QStringList questions, warnings, infos;
};

// A row holds a date, a time, five integers, two numbers with six decimals, two integers, and a
// closing carriage return.
const QRegularExpression kRow(QStringLiteral(
    "^\\d\\d-\\d\\d-\\d{4}\\t\\d\\d:\\d\\d:\\d\\d\\t(\\d+\\t){5}\\d+\\.\\d{6}\\t\\d+\\.\\d{6}\\t"
    "\\d+\\t\\d+\\r$"));

// With recordValues 3, each slot gets three rows, three displays and three data orders, and the
// charts are reset once for the run.
TEST_F(RecordingRunTest, CountModeWritesOneRowPerCycleToEveryFile) {
    ASSERT_EQ(Run(), 1);
    for (int n = 1; n <= 3; ++n) {
        const QList<QByteArray> r = rows(n);
        ASSERT_EQ(r.size(), 3) << n;
        for (const QByteArray& row : r)
            EXPECT_TRUE(kRow.match(QString::fromLatin1(row)).hasMatch()) << row.toStdString();
        EXPECT_EQ(displays[n], 3);
        EXPECT_FALSE(missing[n]);
        EXPECT_EQ(status[n].first(), kStatusTry);
        EXPECT_TRUE(status[n].last().startsWith(QStringLiteral("ORVIX"))) << n;
    }
    EXPECT_EQ(commands(tcp[0], kCmdData), 3);
    EXPECT_EQ(commands(tcp[1], kCmdData), 3);
    EXPECT_EQ(commands(serial, kCmdData), 3);
    EXPECT_EQ(chartResets, 1);
    EXPECT_FALSE(session.recording());
}

// Each row is told as written, with the reading and the time it carries and the limits it was
// judged against; each slot's status as it changes, and the run's state.
TEST_F(RecordingRunTest, TheSessionTellsEveryRowEverySlotStatusAndTheRunState) {
    ASSERT_EQ(Run(), 1);
    for (int n = 1; n <= 3; ++n) {
        const QList<QByteArray> written = rows(n);
        ASSERT_EQ(told[n].size(), written.size()) << n;
        for (qsizetype i = 0; i < written.size(); ++i) {
            const ToldRow& row = told[n][i];
            // Rebuilding the row from what was told must give the written line; the split removed
            // its '\n', so it is put back.
            EXPECT_EQ(RecordRow(row.when, row.reading, settings.format.saveColumns),
                      written[i] + '\n')
                << n;
            EXPECT_EQ(row.reading.temp, kTemperature);
            EXPECT_EQ(row.setvalue, 50.0);
            EXPECT_EQ(row.tolerance, 5.0);
            // With 50 and 5, the band runs from 45 to 55 inclusive.
            EXPECT_EQ(row.inTolerance, row.reading.gf >= 45.0 && row.reading.gf <= 55.0);
        }
        EXPECT_EQ(slotStatus[n], QList<SlotStatus>{SlotStatus::Connected}) << n;
    }
    EXPECT_EQ(states, (QList<RunState>{RunState::Running, RunState::Stopped}));
}

TEST_F(RecordingRunTest, EveryRunStartsWithEmptyHistories) {
    ASSERT_EQ(Run(), 1);
    ASSERT_EQ(Run(), 1);
    // The count is three, not six, after the second run, so histories do not carry over.
    for (int n = 1; n <= 3; ++n)
        EXPECT_EQ(session.history(n).anzDataSens, 3) << n;
}

TEST_F(RecordingRunTest, SavingOffWritesNoFile) {
    settings.format.saveData = 0;
    settings.output.saveData = 0;
    settings.recordValues = 1;
    ASSERT_EQ(Run(), 1);
    EXPECT_EQ(displays[1], 1);
    EXPECT_EQ(QDir(home.path()).entryList({QStringLiteral("*.dat")}, QDir::Files).size(), 0);
}

TEST_F(RecordingRunTest, StopDuringTheWaitEndsItAtOnceAfterOneMoreRead) {
    // Until-stop with a 20 s interval: the stop at 1 s falls inside the first wait. The run ending
    // before 2 s shows that the wait was cut short rather than served.
    settings.recordMode = kRecordUntilStop;
    settings.recordInterval = 20.0;
    // Stopped far inside the first interval; every answer is in by then, since virtual time
    // moves on only when nothing is left to handle.
    ClockTimer stop([this] {
        EXPECT_TRUE(session.recording());
        session.StopDataRec();
    });
    const double start = Timer();
    stop.start(1.0);
    ASSERT_EQ(Run(), 1);
    EXPECT_LT(Timer() - start, 2.0);
    for (int n = 1; n <= 3; ++n)
        EXPECT_EQ(rows(n).size(), 1) << n;
    // Closing our own connections is not the sensor going away.
    for (int n = 1; n <= 2; ++n)
        EXPECT_FALSE(status[n].contains(kStatusDisconnected)) << n;
}

TEST_F(RecordingRunTest, AnIntervalOf0sRecordsEveryAnsweredOrder) {
    settings.recordInterval = 0.0;
    settings.recordValues = 5;
    SimFaults slow;
    slow.replyDelayMs = 40; // the sensor takes its time; the order goes out at once all the same
    tcp[1].setFaults(slow);
    const double start = Timer();
    ASSERT_EQ(Run(), 1);
    EXPECT_LT(Timer() - start, kReplyWait); // five cycles, none waiting out the reply wait
    for (int n = 1; n <= 3; ++n) {
        EXPECT_EQ(rows(n).size(), 5) << n;
        EXPECT_FALSE(missing[n]) << n;
        EXPECT_TRUE(losses[n].isEmpty()) << n;
    }
    EXPECT_EQ(commands(tcp[0], kCmdData), 5);
    EXPECT_EQ(commands(serial, kCmdData), 5);
}

TEST_F(RecordingRunTest, AnIntervalOf0sStillHearsStop) {
    settings.recordMode = kRecordUntilStop;
    settings.recordInterval = 0.0;
    // Stops after the serial slot's fifth display, so that slot gets exactly five orders and five
    // rows.
    onDisplay = [&](int n) {
        if (n == kSerialSlot && displays[n] == 5)
            session.StopDataRec();
    };
    ClockTimer guard([this] { session.StopDataRec(); }); // a run that records nothing must not hang
    guard.start(60.0);
    ASSERT_EQ(Run(), 1);
    EXPECT_EQ(rows(kSerialSlot).size(), 5);
    EXPECT_EQ(commands(serial, kCmdData), 5);
}

TEST_F(RecordingRunTest, PauseHoldsBeforeReadingAndContinueReadsTheWaitingAnswers) {
    settings.recordMode = kRecordUntilStop;
    settings.recordInterval = 0.05;
    int ordersAtContinue = -1;
    qsizetype rowsAtContinue = -1;
    double pausedAt = 0.0, continuedAt = 0.0;
    ClockTimer resume([&] {
        ordersAtContinue = commands(tcp[0], kCmdData);
        rowsAtContinue = rows(1).size();
        continuedAt = Timer();
        session.ContinueDataRec();
    });
    // Pauses on the first data order that tcp[0] receives, before its answer is read, and
    // continues 300 s later.
    QObject::connect(&tcp[0], &SensorSim::frameReceived, [&](u16 command) {
        if (command != kCmdData || commands(tcp[0], kCmdData) != 1)
            return;
        session.PauseDataRec();
        pausedAt = Timer();
        resume.start(300.0); // the operator is away for five minutes
    });
    onDisplay = [&](int n) {
        if (n == kSerialSlot && displays[n] == 2)
            session.StopDataRec();
    };
    ASSERT_EQ(Run(), 1);
    // The pause lasts the full 300 s of virtual time. At continue, tcp[0] had one order but slot 1
    // had no row, so the answer waited unread until continue.
    EXPECT_NEAR(continuedAt - pausedAt, 300.0, 0.01);
    EXPECT_EQ(states, (QList<RunState>{RunState::Running, RunState::Paused, RunState::Running,
                                       RunState::Stopped}));
    EXPECT_EQ(ordersAtContinue, 1);
    EXPECT_EQ(rowsAtContinue, 0);
    // Stopped at the serial slot's second display, so it has two rows.
    EXPECT_EQ(rows(kSerialSlot).size(), 2);
}

TEST_F(RecordingRunTest, ASlotThatDoesNotAnswerAbortsOnNoBeforeAnyFile) {
    SimFaults silent;
    silent.noReply = true;
    tcp[1].setFaults(silent);
    // The one question is answered no, so the run ends with 0.
    answers = {false};
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(questions, QStringList{ProceedWithoutQuestion(QStringLiteral("Line2"))});
    EXPECT_EQ(infos, QStringList{QStringLiteral("Recording aborted.")});
    EXPECT_EQ(status[2].last(), kStatusConnectionFailure);
    EXPECT_EQ(session.statusCause(2), "no answer within 3 s");
    EXPECT_TRUE(missing[2]);
    EXPECT_TRUE(serial.commands().isEmpty()); // later slots are not tried
    EXPECT_TRUE(QDir(home.path()).entryList({QStringLiteral("*.dat")}, QDir::Files).isEmpty());
}

TEST_F(RecordingRunTest, ASlotThatDoesNotAnswerIsLeftOutOnYes) {
    SimFaults silent;
    silent.noReply = true;
    tcp[1].setFaults(silent);
    // Yes leaves slot 2 out: it gets no file and no data orders, and its status is told once, as
    // disconnected, while the other slots record both rows.
    answers = {true};
    settings.recordValues = 2;
    ASSERT_EQ(Run(), 1);
    EXPECT_EQ(rows(1).size(), 2);
    EXPECT_EQ(rows(kSerialSlot).size(), 2);
    EXPECT_FALSE(QFile::exists(fileOf(2)));
    EXPECT_EQ(commands(tcp[1], kCmdData), 0);
    EXPECT_EQ(slotStatus[2], QList<SlotStatus>{SlotStatus::Disconnected});
}

TEST_F(RecordingRunTest, ATcpSensorThatHangsUpIsDroppedAndMarked) {
    // tcp[1] hangs up on every data order it gets; the slot is dropped after the first order, so
    // it only ever gets one.
    QObject::connect(&tcp[1], &SensorSim::frameReceived, [&](u16 command) {
        if (command == kCmdData)
            tcp[1].dropTcpClients();
    });
    ASSERT_EQ(Run(), 1);
    EXPECT_EQ(losses[2], QList<SlotLoss>{SlotLoss::Disconnected});
    EXPECT_EQ(session.tally(2).loss, SlotLoss::Disconnected);
    EXPECT_EQ(slotStatus[2], (QList<SlotStatus>{SlotStatus::Connected, SlotStatus::Disconnected}));
    EXPECT_EQ(status[2].last(), kStatusDisconnected);
    EXPECT_TRUE(missing[2]);
    // The hang-up comes before any answer is recorded, so slot 2 writes no row while slot 1 writes
    // all three.
    EXPECT_EQ(rows(2).size(), 0);
    EXPECT_EQ(rows(1).size(), 3);
    EXPECT_EQ(commands(tcp[1], kCmdData), 1);
}

TEST_F(RecordingRunTest, TriggeredModeRecordsTheFramesTheSensorsSend) {
    settings.recordMode = kRecordTriggered;
    // Every sensor sends a frame by itself every 20 ms; the run stops once each slot has shown
    // five frames.
    for (SensorSim* sim : {&tcp[0], &tcp[1], &serial})
        sim->setTriggerPeriod(20);
    onDisplay = [&](int) {
        if (displays[1] >= 5 && displays[2] >= 5 && displays[kSerialSlot] >= 5)
            session.StopDataRec();
    };
    ASSERT_EQ(Run(), 1);
    for (int n = 1; n <= 3; ++n)
        EXPECT_EQ(rows(n).size(), displays[n]) << n;
    EXPECT_EQ(commands(tcp[0], kCmdAutoSend), 2); // off before the check, on for the run
    EXPECT_EQ(commands(tcp[0], kCmdData), 0);
}

TEST_F(RecordingRunTest, ATcpSlotWithoutReplyIsDroppedAndNamedAtOnce) {
    SimFaults silent;
    silent.silentAfter = 3; // the connection check and the first data request
    tcp[1].setFaults(silent);
    int ordersWhenLost = -1;
    // Replaces the recorder so that it notes how many data orders tcp[0] had at the moment slot 2
    // is lost.
    callbacks.slotLost = [&](int n, SlotLoss loss) {
        losses[n] << loss;
        status[n] << LossStatus(loss);
        ordersWhenLost = commands(tcp[0], kCmdData);
    };
    ASSERT_EQ(Run(), 1);
    EXPECT_EQ(losses[2], QList<SlotLoss>{SlotLoss::NoReply});
    EXPECT_EQ(status[2].last(), QStringLiteral("No reply within the interval; dropped."));
    EXPECT_EQ(ordersWhenLost, 2); // at the reads of the cycle that missed the reply
    EXPECT_EQ(LossText(SlotLoss::NoReply), "dropped, no reply within the interval");
    // Slot 2 keeps the one row it got before it fell silent, while slot 1 records all three.
    EXPECT_EQ(rows(2).size(), 1);
    EXPECT_EQ(rows(1).size(), 3);
    EXPECT_EQ(session.tally(1).loss, SlotLoss::None);
    EXPECT_EQ(session.tally(1).rowsWritten, 3);
}

// Triggered, so that no order written to the vanished device finds out: only the device's
// own report can.
TEST_F(RecordingRunTest, ASerialDeviceThatVanishesIsLostAtOnceAndARunWithoutSensorsEnds) {
    // Only the serial slot is enabled, and it sends a frame every 100 ms.
    settings.recordMode = kRecordTriggered;
    settings.slot[1].enable = 0;
    settings.slot[2].enable = 0;
    serial.setTriggerPeriod(100);
    double unpluggedAt = 0.0;
    onDisplay = [&](int n) {
        if (displays[n] != 2)
            return;
        // The unplug runs from the event loop after the callback for the second display has
        // returned.
        QTimer::singleShot(0, [&] {
            unpluggedAt = Timer();
            serial.unplugSerial();
        });
    };
    ClockTimer guard([this] { session.StopDataRec(); }); // a run that does not end by itself
    guard.start(60.0);
    ASSERT_EQ(Run(), 1);
    // The run ends within 0.1 s of the unplug; with no sensor left, it does not wait for the guard
    // at 60 s.
    EXPECT_LT(Timer() - unpluggedAt, 0.1);
    EXPECT_EQ(losses[kSerialSlot], QList<SlotLoss>{SlotLoss::DeviceGone});
    EXPECT_EQ(status[kSerialSlot].last(), kStatusDisconnected);
    EXPECT_TRUE(missing[kSerialSlot]);
    EXPECT_EQ(rows(kSerialSlot).size(), 2);
}

TEST_F(RecordingRunTest, TheLimitsOfAValueAreThoseTheSlotShowsAtThatValue) {
    ConfigurationModel model;
    // Every slot shows 50 with tolerance 5 at first, and the run's limits are then read from this
    // model rather than fixed.
    for (int n = 1; n <= 3; ++n)
        model.setSlotDisplay(n, {settings.slot[n].name, 50.0, 5.0});
    settings.limits = RunSettingsFrom(model).limits;
    double firstOut = -1.0;
    // After slot 1's first display the tolerance is widened to 50, so its second value is judged
    // against 50 plus or minus 50.
    onDisplay = [&](int n) {
        if (n != 1 || displays[n] != 1)
            return;
        firstOut = shown[1].percentOut;
        // The operator widens the tolerance on the sensor view during the run.
        model.editSlotDisplay(1, [](SlotDisplay& d) { d.tolerance = 50.0; });
    };
    settings.recordValues = 2;
    ASSERT_EQ(Run(), 1);
    EXPECT_EQ(firstOut, 100.0); // the simulated gloss lies far above 50 + 5
    EXPECT_EQ(shown[1].percentOut, 0.0);
    EXPECT_EQ(shown[1].gfColour, kGreen);
    EXPECT_EQ(shown[2].percentOut, 100.0);
    std::vector<std::pair<double, bool>> slot1; // tolerance and judgement handed on
    for (const ToldRow& row : told[1])
        slot1.emplace_back(row.tolerance, row.inTolerance);
    // The told tolerance and judgement follow the limits in force at each value: 5 and out at
    // first, then 50 and in after the edit.
    EXPECT_EQ(slot1, (std::vector<std::pair<double, bool>>{{5.0, false}, {50.0, true}}));
}

// Every row of slot n's file holds the values of a whole data frame: the temperature all
// sensors report, and a gloss factor near the simulated one.
void ExpectWholeFrames(const QList<QByteArray>& rows, int n) {
    for (const QByteArray& row : rows) {
        const QList<QByteArray> fields = row.trimmed().split('\t');
        ASSERT_EQ(fields.size(), 11) << n << ": " << row.toStdString();
        EXPECT_EQ(fields[10].toInt(), kTemperature) << n << ": " << row.toStdString();
        EXPECT_NEAR(fields[7].toDouble(), 85.5, 5.0) << n << ": " << row.toStdString();
    }
}

TEST_F(RecordingRunTest, ATriggeredRunRecordsNoGarbageFromASensorThatSendsSurplusBytes) {
    constexpr int kFrames = 8;
    settings.recordMode = kRecordTriggered;
    SimFaults surplus;
    surplus.surplusBytes = 4;
    // The four extra bytes follow only replies to kCmdData.
    surplus.onlyCommand = kCmdData;
    for (SensorSim* sim : {&tcp[0], &tcp[1], &serial}) {
        sim->setFaults(surplus);
        // Frames come every 300 ms. The run stops once each slot has shown eight, or at the 60 s
        // guard otherwise.
        sim->setTriggerPeriod(300);
    }
    onDisplay = [&](int) {
        if (displays[1] >= kFrames && displays[2] >= kFrames && displays[kSerialSlot] >= kFrames)
            session.StopDataRec();
    };
    ClockTimer guard([this] { session.StopDataRec(); });
    guard.start(60.0);
    ASSERT_EQ(Run(), 1);
    for (int n = 1; n <= 3; ++n) {
        const QList<QByteArray> r = rows(n);
        // At least eight rows per slot, each of them a whole frame, so the surplus bytes never
        // shift a row.
        EXPECT_GE(r.size(), kFrames) << n;
        ExpectWholeFrames(r, n);
    }
    // TCP keeps every byte: the surplus is found, discarded and said.
    for (int n = 1; n <= 2; ++n) {
        EXPECT_TRUE(status[n].contains(kStatusBytesDiscarded)) << n;
        EXPECT_GT(session.tally(n).bytesDiscarded, 0) << n;
    }
}

TEST_F(RecordingRunTest, ATriggeredRunRealignsOnTheNextWholeFrame) {
    constexpr int kShort = 14;
    constexpr int kWhole = 3;
    settings.recordMode = kRecordTriggered;
    settings.slot[2].enable = 0;
    const QList<SensorSim*> sims = {&tcp[0], &serial};
    // Half a frame, then whole ones, each read on its own.
    int sent = 0;
    // Triggers both sensors. With sent at 0 it sends the 14-byte piece, and ++sent gives 1, so the
    // timer restarts. With sent at 1, 2 and 3 it sends whole frames; after the third, ++sent gives
    // 4 and the timer stops, for one short piece and three whole frames.
    ClockTimer next([&] {
        SimFaults cut;
        cut.shortReply = kShort;
        for (SensorSim* sim : sims) {
            sim->setFaults(sent == 0 ? cut : SimFaults{});
            sim->trigger();
        }
        if (++sent <= kWhole)
            next.start(0.3);
    });
    for (SensorSim* sim : sims)
        sim->setTriggerPeriod(1000000); // triggered by the test only
    QObject::connect(&serial, &SensorSim::frameReceived, [&](u16 command) {
        // The sequence begins 0.3 s after the serial sensor gets its second auto-send order.
        if (command == kCmdAutoSend && commands(serial, kCmdAutoSend) == 2) // on, for the run
            next.start(0.3);
    });
    onDisplay = [&](int) {
        if (displays[1] == kWhole && displays[kSerialSlot] == kWhole)
            session.StopDataRec();
    };
    ClockTimer guard([this] { session.StopDataRec(); });
    guard.start(10.0);
    ASSERT_EQ(Run(), 1);
    for (int n : {1, kSerialSlot}) {
        const QList<QByteArray> r = rows(n);
        EXPECT_EQ(r.size(), kWhole) << n;
        ExpectWholeFrames(r, n);
        // Exactly the 14 bytes of the short piece are discarded, and all three whole frames are
        // kept.
        EXPECT_EQ(session.tally(n).bytesDiscarded, kShort) << n;
        EXPECT_TRUE(status[n].contains(kStatusBytesDiscarded)) << n;
    }
}

TEST_F(RecordingRunTest, TriggeredModeKeepsEveryFrameOfABurstOverTcpAndOneOverSerial) {
    constexpr int kBurst = 6;
    settings.recordMode = kRecordTriggered;
    SimFaults pieces;
    pieces.pieces = {10, 20}; // every frame cut across reads
    pieces.pieceGapMs = 0;
    tcp[1].setFaults(pieces);
    for (SensorSim* sim : {&tcp[0], &tcp[1], &serial}) {
        sim->setTriggerPeriod(1000000); // triggered by the test only
        // Each sensor answers an auto-send order with a burst of six frames while sending is on.
        QObject::connect(sim, &SensorSim::frameReceived, [sim](u16 command) {
            if (command != kCmdAutoSend)
                return;
            QTimer::singleShot(0, [sim] { // once the order has been taken
                // autoSend() is checked before each frame, so an order that turns sending off
                // sends none.
                for (int i = 0; i < kBurst && sim->model().autoSend(); ++i)
                    sim->trigger();
            });
        });
    }
    // A serial slot empties its input after a frame: of a burst it keeps the first.
    const int kept[] = {0, kBurst, kBurst, 1};
    onDisplay = [&](int) {
        if (displays[1] == kept[1] && displays[2] == kept[2] && displays[kSerialSlot] >= 1)
            session.StopDataRec();
    };
    ClockTimer guard([this] { session.StopDataRec(); }); // a lost frame must not hang the test
    guard.start(10.0);
    ASSERT_EQ(Run(), 1);
    for (int n = 1; n <= 3; ++n) {
        EXPECT_EQ(displays[n], kept[n]) << n;
        EXPECT_EQ(rows(n).size(), kept[n]) << n;
    }
}

TEST_F(RecordingRunTest, ASlotNameThatWouldLeaveTheFolderIsRefused) {
    // A name that climbs to a parent folder is refused before any data order: Run gives 0, a
    // single warning names sensor 2, and no file is written.
    settings.slot[2].name = QStringLiteral("../Line2");
    EXPECT_EQ(Run(), 0);
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings.first().contains(QStringLiteral("sensor 2")))
        << warnings.first().toStdString();
    EXPECT_TRUE(QDir(home.path()).entryList({QStringLiteral("*.dat")}, QDir::Files).isEmpty());
    EXPECT_EQ(commands(tcp[0], kCmdData), 0);
}

} // namespace
} // namespace orvix
