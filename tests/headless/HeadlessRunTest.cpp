// The recording run without windows against three simulated sensors, in process and on the
// virtual clock: what it records, what it prints, what makes it refuse to start.
#include "headless/HeadlessRun.h"
#include "base/Clock.h"
#include "link/TcpLink.h"
#include "monitor/RecordingRun.h"
#include "tests/config/FileSizeLimit.h"
#include "tests/headless/HeadlessFixture.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <limits>
#include <optional>

namespace orvix {
namespace {

// Command code that slot 1's simulator receives while the run is still connecting, before any data
// request; the stop test uses it to try a stop too early.
constexpr u16 kCmdIdentify = 7;
// Command code of a data request. The tests count these per simulator to learn how many passes a
// sensor was asked for, and to time a stop or a fault at a given pass.
constexpr u16 kCmdData = 5;

// Faults for a simulator that takes frames but never answers, so its slot fails at the start of a
// run.
SimFaults NoReply() {
    SimFaults faults;
    faults.noReply = true;
    return faults;
}

// Each test gets its own home folder and virtual clock. It also gets a line of three simulated
// sensors: slots 1 and 2 over TCP (tcp[0], tcp[1]) and slot 3 on a serial pty. The configuration
// is built from that line, and tests change conf before calling Run.
class HeadlessRunTest : public ::testing::Test {
protected:
    HeadlessRunTest() : conf(line.configuration(home.path())) {}
    // Runs after every test, including those refused before any connection was made.
    ~HeadlessRunTest() override { DisconnectTcpIp(); }

    QString ConfigFile() const { return home.file(QStringLiteral("line.cfg")); }

    // Writes conf and the asked values to line.cfg on every call, so changes to conf between two
    // runs take effect. An empty options.configFile is pointed at that file. out and err collect
    // across runs unless a test clears them, and terminal selects the in-place progress form.
    // Returns RunHeadless's exit status.
    int Run(HeadlessOptions options = {}, const QMap<int, QString>& asked = {},
            bool terminal = false) {
        WriteConfiguration(ConfigFile(), conf, asked);
        if (options.configFile.isEmpty())
            options.configFile = ConfigFile();
        HeadlessConsole console{outStream, errStream, terminal};
        return RunHeadless(options, console);
    }

    // Record file path when no product parameter is part of the name: slot 2 gives _Line2.dat in
    // the home folder.
    QString RecordFile(int slot) const {
        return home.file(QStringLiteral("_Line%1.dat").arg(slot));
    }
    qsizetype Rows(int slot) const { return RecordRows(FileBytes(RecordFile(slot))).size(); }
    // Every .dat file in the home folder, sorted by name, for checking which record files a run
    // created.
    QStringList RecordFiles() const {
        return QDir(home.path()).entryList({QStringLiteral("*.dat")}, QDir::Files, QDir::Name);
    }

    // Order matters: line is built from home's path and conf from line in the constructor, so home
    // must come before line and line before conf.
    HomeDir home;
    VirtualClock clock;
    SensorLine line{home.path()};
    Configuration conf;
    // Everything the runs print, captured through outStream and errStream.
    QString out, err;
    QTextStream outStream{&out}, errStream{&err};
};

TEST_F(HeadlessRunTest, RecordsEverySensorAndPrintsItsLinesAndASummary) {
    // The unchanged configuration ends by itself after three passes, which the summary reports as
    // 0:00:03.
    EXPECT_EQ(Run(), kExitDone) << err.toStdString();
    // Each slot has exactly three whole rows and got exactly three data requests, so no request
    // goes out after the last row.
    for (int slot = 1; slot <= SensorLine::kSlots; ++slot) {
        bool whole = false;
        EXPECT_EQ(RecordRows(FileBytes(RecordFile(slot)), &whole).size(), 3) << slot;
        EXPECT_TRUE(whole) << slot;
        EXPECT_EQ(line.sim(slot).commands().count(kCmdData), 3) << slot;
    }
    // The simulator's port is known only once it listens, so the expected identification line is
    // built from it.
    const QString port1 = QString::number(line.tcp[0].tcpPort());
    EXPECT_TRUE(out.contains(QStringLiteral("slot 1 \"Line1\" TCP 127.0.0.1:%1: ORVIX SENSOR "
                                            "SIMULATOR V4.4\n")
                                 .arg(port1)))
        << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("slot 3 \"Line3\" COM7 (%1): ORVIX SENSOR SIMULATOR")
                                 .arg(line.serial.ptyPath())))
        << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("Recording ended after 0:00:03.\n")))
        << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("slot 2 \"Line2\": 3 rows, 100.0% out of tolerance, "
                                            "mean 60.")))
        << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("_Line3.dat; recorded to the end\n")))
        << out.toStdString();
    EXPECT_TRUE(err.isEmpty()) << err.toStdString();
}

TEST_F(HeadlessRunTest, TakesTheAskedProductParameterFromTheFile) {
    // Parameter 6 is enabled and part of the file name, so its asked value B17 leads the record
    // file name and appears in the file's header.
    conf.prodPara.enable[6] = 1;
    conf.prodPara.parameter[6] = QStringLiteral("Batch");
    conf.outputFile.nameParameter[6] = 1;
    ASSERT_EQ(Run({}, {{6, QStringLiteral("B17")}}), kExitDone) << err.toStdString();
    const QByteArray file = FileBytes(home.file(QStringLiteral("B17_Line1.dat")));
    EXPECT_TRUE(file.contains("\r\nParameter 6:\tBatch = B17\r\n")) << file.constData();
}

TEST_F(HeadlessRunTest, RefusesToStartWhenAnAskedParameterHasNoValueInTheFile) {
    // Parameter 7 is enabled and asked, but the file only gives a value for 6, which is not
    // enabled. The run stops before any sensor is contacted.
    conf.prodPara.enable[7] = 1;
    conf.prodPara.parameter[7] = QStringLiteral("Operator");
    EXPECT_EQ(Run({}, {{6, QStringLiteral("not enabled, not enough")}}), kExitNotStarted);
    EXPECT_TRUE(err.contains(QStringLiteral("Product parameter 7 (\"Operator\") is asked at every "
                                            "start. Give its value in the configuration file as "
                                            "\"Value Parameter 7\" in the section [Product "
                                            "Parameters].")))
        << err.toStdString();
    for (int slot = 1; slot <= SensorLine::kSlots; ++slot)
        EXPECT_TRUE(line.sim(slot).received().isEmpty()) << slot; // nobody was contacted
    EXPECT_TRUE(RecordFiles().isEmpty());
}

TEST_F(HeadlessRunTest, AnAskedValueWithAForbiddenSignIsRefusedOnce) {
    conf.prodPara.enable[6] = 1;
    conf.prodPara.parameter[6] = QStringLiteral("Batch");
    EXPECT_EQ(Run({}, {{6, QStringLiteral("B/17")}}), kExitNotStarted);
    // The forbidden sign is reported exactly once, not once per check or per sensor.
    EXPECT_EQ(err.count(QStringLiteral("forParameter 6")), 1) << err.toStdString();
    EXPECT_TRUE(err.contains(QStringLiteral("The value of product parameter 6")));
    EXPECT_TRUE(RecordFiles().isEmpty());
}

TEST_F(HeadlessRunTest, RefusesAStartThatCannotSucceedWithTheReason) {
    const struct {
        const char* what;
        std::function<void(Configuration&)> change;
        const char* reason;
    } cases[] = {
        {"manual names", [](Configuration& c) { c.outputFile.filenameManually = 1; },
         "needs automatic file names"},
        {"no output folder",
         [this](Configuration& c) { c.outputFile.directory = home.file(QStringLiteral("none")); },
         "is not a folder that can be written"},
        {"forbidden sign in a fixed parameter",
         [](Configuration& c) {
             // A slash in a fixed parameter's text is refused just as in an asked value.
             c.prodPara.enable[1] = 1;
             c.prodPara.parameter[1] = QStringLiteral("a/b");
         },
         "forParameter 1"},
        {"no sensor",
         [](Configuration& c) {
             // Disabling every slot leaves nothing to record.
             for (int slot = 1; slot <= SensorLine::kSlots; ++slot)
                 c.sensor[slot].enable = 0;
         },
         "enables no sensor"},
    };
    // Each case changes one setting of an otherwise good configuration. conf is reset from this
    // copy before each case so the changes don't add up, and err is cleared so each reason is
    // looked for in that case's output only.
    const Configuration original = conf;
    for (const auto& c : cases) {
        conf = original;
        c.change(conf);
        err.clear();
        EXPECT_EQ(Run(), kExitNotStarted) << c.what;
        EXPECT_TRUE(err.contains(QLatin1String(c.reason))) << c.what << ": " << err.toStdString();
    }
    EXPECT_TRUE(RecordFiles().isEmpty());
}

TEST_F(HeadlessRunTest, ExistingRecordFilesAreNotReplaced) {
    QFile existing(RecordFile(2));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("earlier run");
    existing.close();
    // Only slot 2's file existed, yet no other record file is created: every slot is checked
    // before any file is opened.
    EXPECT_EQ(Run(), kExitNotStarted);
    EXPECT_TRUE(err.contains(RecordFile(2))) << err.toStdString();
    EXPECT_EQ(FileBytes(RecordFile(2)), QByteArray("earlier run"));
    EXPECT_EQ(RecordFiles(), QStringList{QStringLiteral("_Line2.dat")});
}

TEST_F(HeadlessRunTest, ReplaceEmptiesTheRecordFilesOfAnEarlierRun) {
    QFile existing(RecordFile(2));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("earlier run");
    existing.close();
    HeadlessOptions options;
    options.replace = true;
    // With replace and two values, slot 2's file holds exactly this run's two rows and nothing of
    // the earlier content.
    options.values = 2;
    EXPECT_EQ(Run(options), kExitDone) << err.toStdString();
    EXPECT_FALSE(FileBytes(RecordFile(2)).contains("earlier run"));
    EXPECT_EQ(Rows(2), 2);
}

TEST_F(HeadlessRunTest, TwoSensorsWithOneNameAreRefusedNamingBoth) {
    // Sensor 3 takes sensor 1's name. The error names both sensors and the shared path, and no
    // file is created.
    conf.sensor[3].name = QStringLiteral("Line1");
    EXPECT_EQ(Run(), kExitNotStarted);
    EXPECT_TRUE(err.contains(QStringLiteral("Sensor 1 (\"Line1\") and sensor 3 (\"Line1\") would "
                                            "write into the same record file:\n") +
                             RecordFile(1)))
        << err.toStdString();
    EXPECT_TRUE(RecordFiles().isEmpty());
}

TEST_F(HeadlessRunTest, ASensorNameWithALineBreakIsRefused) {
    conf.sensor[2].name = QStringLiteral("Line\n2");
    EXPECT_EQ(Run(), kExitNotStarted);
    EXPECT_TRUE(err.contains(QStringLiteral("The name of sensor 2, \"Line\\n2\", can not be part "
                                            "of a file name.\nDon't use line breaks, tabs or "
                                            "other control characters")))
        << err.toStdString();
    // The pattern also matches names that go on past .dat, so no file of any kind with that stem
    // was left behind.
    EXPECT_TRUE(QDir(home.path()).entryList({QStringLiteral("*.dat*")}).isEmpty());
}

// With --replace too: a link is not followed, whether it leads anywhere or not.
TEST_F(HeadlessRunTest, ALinkAtARecordFilePathIsRefusedEvenWithReplace) {
    // Both link targets lie outside the home folder. created does not exist, and outside holds
    // content.
    QTemporaryDir elsewhere;
    const QString outside = elsewhere.filePath(QStringLiteral("precious.txt"));
    {
        QFile file(outside);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("precious");
    }
    const QString created = elsewhere.filePath(QStringLiteral("created.txt"));
    HeadlessOptions options;
    options.replace = true;
    options.values = 1;
    // Each pass puts a symbolic link at slot 2's record path, first to a missing file and then to
    // an existing one.
    for (const QString& target : {created, outside}) {
        ASSERT_TRUE(QFile::link(target, RecordFile(2)));
        err.clear();
        EXPECT_EQ(Run(options), kExitNotStarted);
        EXPECT_TRUE(err.contains(QStringLiteral("The record file of sensor 2 can not be "
                                                "written:\n") +
                                 RecordFile(2)))
            << err.toStdString();
        // Slot 1's file is not created either, so the link is found before any record file is
        // opened.
        EXPECT_FALSE(QFileInfo::exists(RecordFile(1)));
        // The link is removed so the next pass can place its own.
        ASSERT_TRUE(QFile::remove(RecordFile(2)));
    }
    // Nothing was written through either link, and the missing target was not created.
    EXPECT_EQ(FileBytes(outside), QByteArray("precious"));
    EXPECT_FALSE(QFile::exists(created));
}

TEST_F(HeadlessRunTest, AFailedSlotEndsTheStartUnlessItIsToBeSkipped) {
    // Slot 2 never answers.
    line.tcp[1].setFaults(NoReply());
    EXPECT_EQ(Run(), kExitNotStarted);
    EXPECT_TRUE(err.contains(QStringLiteral("Slot 2 did not answer"))) << err.toStdString();
    EXPECT_TRUE(err.contains(QStringLiteral("Recording aborted."))) << err.toStdString();
    // Slots are started in order and the first failure aborts, so slot 3 was never sent anything.
    EXPECT_TRUE(line.serial.received().isEmpty()); // slot 3 was not tried
    EXPECT_TRUE(RecordFiles().isEmpty());

    // Second run with skipFailed. out is cleared so only this run's lines are checked. Slot 2 is
    // dropped after its 3 s wait, and slots 1 and 3 record their three rows.
    out.clear();
    HeadlessOptions skip;
    skip.skipFailed = true;
    EXPECT_EQ(Run(skip), kExitDone) << err.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral(": CONNECTION FAILURE (no answer within 3 s)\nslot 2 "
                                            "dropped for this run\n")))
        << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("slot 2 \"Line2\": not recorded, no answer at the "
                                            "start\n")))
        << out.toStdString();
    EXPECT_EQ(RecordFiles(),
              (QStringList{QStringLiteral("_Line1.dat"), QStringLiteral("_Line3.dat")}));
    EXPECT_EQ(Rows(1), 3);
    EXPECT_EQ(Rows(3), 3);
}

TEST_F(HeadlessRunTest, NoSensorAnsweringEndsTheStartEvenWhenFailedSlotsAreSkipped) {
    // Skipping failed slots cannot help when none is left to record.
    for (int slot = 1; slot <= SensorLine::kSlots; ++slot)
        line.sim(slot).setFaults(NoReply());
    HeadlessOptions skip;
    skip.skipFailed = true;
    EXPECT_EQ(Run(skip), kExitNotStarted);
    EXPECT_TRUE(err.contains(QStringLiteral("No sensor answered."))) << err.toStdString();
    EXPECT_TRUE(RecordFiles().isEmpty());
}

TEST_F(HeadlessRunTest, AStopEndsTheRunAfterItsPassWithWholeRows) {
    // Until-stop mode, so only StopHeadlessRun or a limit ends the run.
    conf.recMode.mode = kRecordUntilStop;
    bool stoppedEarly = true;
    // The stop is driven from frames that slot 1 receives. During identification StopHeadlessRun
    // returns false, and at the fourth data request it must accept.
    QObject::connect(&line.tcp[0], &SensorSim::frameReceived, [&](u16 command) {
        if (command == kCmdIdentify)
            stoppedEarly = StopHeadlessRun(); // nothing to stop while connecting
        if (command == kCmdData && line.tcp[0].commands().count(kCmdData) == 4) {
            EXPECT_TRUE(StopHeadlessRun());
        }
    });
    EXPECT_EQ(Run(), kExitDone) << err.toStdString();
    EXPECT_FALSE(stoppedEarly);
    for (int slot = 1; slot <= SensorLine::kSlots; ++slot) {
        // The stop closes the TCP conversations: a reply still on its way is lost, as with
        // the Stop item; a row is either whole or not written.
        bool whole = false;
        const qsizetype rows = RecordRows(FileBytes(RecordFile(slot)), &whole).size();
        // The other slots may or may not have had their fourth reply written before the stop, so
        // each holds 3 or 4 rows.
        EXPECT_TRUE(rows == 3 || rows == 4) << slot << ": " << rows;
        EXPECT_TRUE(whole) << slot;
    }
    // Slot 1 got exactly four data requests: no pass starts after the stop.
    EXPECT_EQ(line.tcp[0].commands().count(kCmdData), 4);
    EXPECT_FALSE(StopHeadlessRun()); // the run is over
}

TEST_F(HeadlessRunTest, ADurationEndsTheRunAndALogGetsAProgressLineAMinute) {
    conf.recMode.mode = kRecordUntilStop;
    HeadlessOptions options;
    // A duration that ends half a second past a whole interval. It ends a pass already under way,
    // which is where the 126th row comes from.
    options.duration = 125.5;
    EXPECT_EQ(Run(options), kExitDone) << err.toStdString();
    for (int slot = 1; slot <= SensorLine::kSlots; ++slot)
        EXPECT_EQ(Rows(slot), 126) << slot; // 125 full intervals and the pass the stop ended
    // A row falls due at the same moment as each progress line.
    const QRegularExpression minute(
        QStringLiteral("\n0:01:00  Line1: (59|60) rows, \\d+\\.\\d% out  Line2: (59|60) "
                       "rows, 100\\.0% out  "
                       "Line3: (59|60) rows, 100\\.0% out\n"));
    EXPECT_TRUE(minute.match(out).hasMatch()) << out.toStdString();
    EXPECT_TRUE(out.contains(QRegularExpression(QStringLiteral("\n0:02:00  Line1: "))))
        << out.toStdString();
    // Exactly two progress lines start on a new line, at 0:01:00 and 0:02:00. The run ends at
    // 2:05, before any third.
    EXPECT_EQ(out.count(QRegularExpression(QStringLiteral("\\n\\d:\\d\\d:\\d\\d  Line1"))), 2)
        << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("Recording ended after 0:02:05.")));
}

TEST_F(HeadlessRunTest, ARunThatLosesEverySensorEndsAtOnceAndNamesEachLoss) {
    conf.recMode.mode = kRecordUntilStop;
    // Each slot is lost a different way: slot 1's sensor hangs up, slot 2 goes silent, and slot
    // 3's serial device is unplugged after its third data request.
    SimFaults hangUp;
    hangUp.disconnectAfter = 5; // the connection check and a few data requests
    line.tcp[0].setFaults(hangUp);
    SimFaults silent;
    silent.silentAfter = 5;
    line.tcp[1].setFaults(silent);
    // The unplug runs from a zero timer, so it happens after this frame handler has returned.
    QObject::connect(&line.serial, &SensorSim::frameReceived, [this](u16 command) {
        if (command == kCmdData && line.serial.commands().count(kCmdData) == 3)
            QTimer::singleShot(0, [this] { line.serial.unplugSerial(); });
    });
    EXPECT_EQ(Run(), kExitNoSensorLeft);
    EXPECT_TRUE(err.contains(QStringLiteral("Every sensor is lost; the run ends.")))
        << err.toStdString();
    // Ended when the last sensor went, not at the next progress line a minute on.
    EXPECT_TRUE(out.contains(QStringLiteral("Recording ended after 0:00:0"))) << out.toStdString();
    for (const char* loss : {"Slot 1 (Line1): lost, the sensor closed the connection\n",
                             "Slot 2 (Line2): dropped, no reply within the interval\n",
                             "Slot 3 (Line3): lost, the serial device is gone\n"})
        EXPECT_TRUE(out.contains(QLatin1String(loss))) << loss << "\n" << out.toStdString();
    // Slot 2's summary names the same reason as its loss line.
    EXPECT_TRUE(out.contains(QStringLiteral("_Line2.dat; dropped, no reply within the interval\n")))
        << out.toStdString();
    // Each slot wrote at least one whole row before it was lost.
    for (int slot = 1; slot <= SensorLine::kSlots; ++slot) {
        bool whole = false;
        EXPECT_GE(RecordRows(FileBytes(RecordFile(slot)), &whole).size(), 1) << slot;
        EXPECT_TRUE(whole) << slot;
    }
}

TEST_F(HeadlessRunTest, ARecordFileThatCannotBeWrittenIsReportedOnceAndTheRunGoesOn) {
    HeadlessOptions options;
    options.values = 5;
    // At slot 1's second data request, its record file is replaced by a folder of the same name,
    // so its later writes fail.
    QObject::connect(&line.tcp[0], &SensorSim::frameReceived, [this](u16 command) {
        if (command != kCmdData || line.tcp[0].commands().count(kCmdData) != 2)
            return;
        // Something that is no file takes the record file's place.
        EXPECT_TRUE(QFile::remove(RecordFile(1)));
        EXPECT_TRUE(QDir(home.path()).mkdir(QStringLiteral("_Line1.dat")));
    });
    EXPECT_EQ(Run(options), kExitRowsLost) << err.toStdString();
    // The write error is printed once, though four rows fail.
    EXPECT_EQ(out.count(QStringLiteral("Can not write Output File.")), 1) << out.toStdString();
    // Slot 1 counts 1 row written and 4 lost, which adds up to the five asked values.
    EXPECT_TRUE(out.contains(QStringLiteral("slot 1 \"Line1\": 1 rows (4 lost), ")))
        << out.toStdString();
    EXPECT_TRUE(
        out.contains(QStringLiteral("; recorded to the end; 4 rows could not be written\n")))
        << out.toStdString();
    // Slot 2 is not touched and keeps all five rows.
    EXPECT_EQ(Rows(2), 5);
}

TEST_F(HeadlessRunTest, AFullDiskLosesRowsThatTheCountsAndTheExitStatusSay) {
    HeadlessOptions options;
    options.values = 5;
    // The size limit holds only while full holds a value. It is set from inside the run and reset
    // right after Run, so it ends with the run.
    std::optional<FileSizeLimit> full;
    QObject::connect(&line.tcp[0], &SensorSim::frameReceived, [&](u16 command) {
        if (command != kCmdData || line.tcp[0].commands().count(kCmdData) != 3)
            return;
        // Two rows are in every file; from here on no file can grow.
        qint64 smallest = std::numeric_limits<qint64>::max();
        for (int slot = 1; slot <= SensorLine::kSlots; ++slot)
            smallest = std::min(smallest, QFileInfo(RecordFile(slot)).size());
        full.emplace(static_cast<rlim_t>(smallest));
    });
    const int status = Run(options);
    full.reset();
    EXPECT_EQ(status, kExitRowsLost) << err.toStdString();
    for (int slot = 1; slot <= SensorLine::kSlots; ++slot) {
        bool whole = false;
        EXPECT_EQ(RecordRows(FileBytes(RecordFile(slot)), &whole).size(), 2) << slot;
        EXPECT_TRUE(whole) << slot;
        EXPECT_TRUE(out.contains(QStringLiteral("slot %1 \"Line%1\": 2 rows (3 lost), ").arg(slot)))
            << out.toStdString();
    }
}

TEST_F(HeadlessRunTest, ATerminalSeesOneProgressLineRewrittenInPlace) {
    HeadlessOptions options;
    options.values = 3;
    // With terminal set, progress is rewritten after a carriage return and an erase-line escape
    // instead of being printed on new lines.
    EXPECT_EQ(Run(options, {}, true), kExitDone) << err.toStdString();
    // The elapsed time is whole seconds, cut: a tick a hair before a full second shows the
    // second before.
    const QRegularExpression progress(QStringLiteral("\r\x1b\\[K0:00:0\\d  Line1: \\d rows, "));
    // At least two rewrites over three values, and none of them starts a new line.
    EXPECT_GE(out.count(progress), 2) << out.toStdString();
    EXPECT_FALSE(out.contains(QStringLiteral("\n0:00:0"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("\r\x1b[KRecording ended after"))) << out.toStdString();
}

TEST_F(HeadlessRunTest, ValuesCountTheOrdersOfAnIntervalRunAndTheFramesOfATriggeredOne) {
    HeadlessOptions options;
    options.values = 5;
    conf.recMode.mode = kRecordUntilStop;
    // In until-stop mode values counts data requests, so each slot gets exactly five rows.
    EXPECT_EQ(Run(options), kExitDone) << err.toStdString();
    for (int slot = 1; slot <= SensorLine::kSlots; ++slot)
        EXPECT_EQ(Rows(slot), 5) << slot;

    // The record files are removed so the second run is not refused for files that already exist.
    for (int slot = 1; slot <= SensorLine::kSlots; ++slot)
        QFile::remove(RecordFile(slot));
    // In triggered mode values counts frames, so each slot has at least five rows and may have
    // more.
    conf.recMode.mode = kRecordTriggered;
    EXPECT_EQ(Run(options), kExitDone) << err.toStdString();
    for (int slot = 1; slot <= SensorLine::kSlots; ++slot)
        EXPECT_GE(Rows(slot), 5) << slot;
}

} // namespace
} // namespace orvix
