// A recording without windows that publishes to a real broker: what a subscriber receives
// against what the record files hold, a broker that is down, and the last will when the
// program is killed.
#include "base/Clock.h"
#include "headless/HeadlessRun.h"
#include "link/TcpLink.h"
#include "publish/TopicNames.h"
#include "tests/headless/HeadlessFixture.h"
#include "tests/publish/BrokerFixture.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTimer>
#include <gtest/gtest.h>

#include <csignal>

namespace orvix {
namespace {

QJsonObject Json(const Received& r) {
    // A payload that is not a JSON object yields an empty object, so each field lookup then fails
    // its comparison.
    return QJsonDocument::fromJson(r.payload).object();
}

QString Field(const std::vector<Received>& on, const char* name) {
    // Reads the field from the last message only, giving an empty string when there is no message
    // or the field is not a string. A comparison with a state therefore keeps failing until that
    // state has arrived.
    return on.empty() ? QString() : Json(on.back()).value(QLatin1String(name)).toString();
}

class HeadlessPublishTest : public ::testing::Test {
protected:
    // conf is built from line, which is declared before it, so line already exists when the
    // initialiser runs.
    HeadlessPublishTest() : conf(line.configuration(home.path())) {}
    ~HeadlessPublishTest() override { DisconnectTcpIp(); }

    int Run(const QString& url) {
        const QString config = home.file(QStringLiteral("line.cfg"));
        // The configuration is written at every run, so changes a test makes to conf before
        // calling Run take effect.
        WriteConfiguration(config, conf);
        HeadlessOptions options;
        options.configFile = config;
        // An empty url leaves publishUrl empty; the down-broker test then names its broker through
        // conf.publish.url instead.
        options.publishUrl = url;
        HeadlessConsole console{outStream, errStream, false};
        return RunHeadless(options, console);
    }

    QList<QByteArray> Rows(int slot) const {
        // The record file of a slot is _Line<slot>.dat in the home directory, split into rows by
        // RecordRows.
        return RecordRows(FileBytes(home.file(QStringLiteral("_Line%1.dat").arg(slot))));
    }

    QByteArray Topic(int slot, const char* leaf) const {
        // For example slot 2 and "reading" give "<prefix>/Line2/reading".
        return (prefix + QStringLiteral("/Line%1/").arg(slot) + QLatin1String(leaf)).toUtf8();
    }

    HomeDir home;
    VirtualClock clock;
    SensorLine line{home.path()};
    Configuration conf;
    MosquittoBroker broker;
    const QString prefix = DefaultTopicPrefix();
    QString out, err;
    QTextStream outStream{&out}, errStream{&err};
};

TEST_F(HeadlessPublishTest, EveryRowWrittenArrivesOnceWithTheStatesOfItsRun) {
    ASSERT_TRUE(broker.start());
    Subscriber subscriber(broker.port(), (prefix + QStringLiteral("/#")).toUtf8());
    // Waiting for the acknowledgement before Run makes sure no message published by the run is
    // missed.
    ASSERT_TRUE(subscriber.waitForSubscription());
    ASSERT_EQ(Run(broker.url()), kExitDone) << err.toStdString();
    // Deliveries go on after Run returns; the test takes the "stopped" run state as the sign that
    // the readings have arrived too.
    ASSERT_TRUE(subscriber.waitFor([&](const auto& all) {
        return Field(OnTopic(all, RunTopic(prefix)), "state") == QLatin1String("stopped");
    }));
    for (int slot = 1; slot <= SensorLine::kSlots; ++slot) {
        const QList<QByteArray> rows = Rows(slot);
        const std::vector<Received> readings = subscriber.on(Topic(slot, "reading"));
        // The published count must equal the record rows exactly: each written row arrives once,
        // and three rows in each slot make the nine in the counter line.
        ASSERT_EQ(readings.size(), size_t(rows.size())) << slot;
        ASSERT_EQ(rows.size(), 3) << slot;
        for (int i = 0; i < rows.size(); ++i) {
            const QList<QByteArray> fields = rows[i].split('\t');
            const QJsonObject o = Json(readings[i]);
            EXPECT_EQ(o.value(QStringLiteral("slot")).toInt(), slot);
            EXPECT_EQ(o.value(QStringLiteral("sensor")).toString(),
                      QStringLiteral("Line%1").arg(slot));
            // Record rows are tab-separated; field 2 holds CH_REF, field 7 GF and field 10 TEMP.
            EXPECT_EQ(o.value(QStringLiteral("CH_REF")).toInt(), fields[2].toInt()) << slot;
            EXPECT_NEAR(o.value(QStringLiteral("GF")).toDouble(), fields[7].toDouble(), 1e-6);
            EXPECT_EQ(o.value(QStringLiteral("TEMP")).toInt(), fields[10].toInt()) << slot;
            EXPECT_EQ(o.value(QStringLiteral("setvalue")).toDouble(), 85.5);
            EXPECT_EQ(o.value(QStringLiteral("tolerance")).toDouble(), 0.4);
            const double gf = fields[7].toDouble();
            // A set value of 85.5 with tolerance 0.4 gives the inclusive band 85.1 to 85.9.
            EXPECT_EQ(o.value(QStringLiteral("inTolerance")).toBool(), gf >= 85.1 && gf <= 85.9);
        }
        EXPECT_EQ(Field(subscriber.on(Topic(slot, "status")), "status"),
                  QStringLiteral("connected"));
    }
    const std::vector<Received> runs = subscriber.on(RunTopic(prefix));
    ASSERT_EQ(runs.size(), 2u);
    // The two run messages are "running" first and, as waited for above, "stopped" last.
    EXPECT_EQ(Field({runs.front()}, "state"), QStringLiteral("running"));
    EXPECT_TRUE(
        out.contains(QStringLiteral("Broker %1: published 9, dropped 0\n").arg(broker.url())))
        << out.toStdString();
}

// Nothing waits for a broker that is not there: the run records as it would without one,
// and its readings count as dropped. (The broker named by the configuration this time.)
TEST_F(HeadlessPublishTest, ABrokerThatIsDownDoesNotHoldTheRecordingBack) {
    // The broker is constructed but never started, so nothing listens on its port. Nine readings
    // are dropped: three rows in each of three slots.
    conf.publish.url = broker.url();
    ASSERT_EQ(Run(QString()), kExitDone) << err.toStdString();
    for (int slot = 1; slot <= SensorLine::kSlots; ++slot)
        EXPECT_EQ(Rows(slot).size(), 3) << slot;
    EXPECT_TRUE(
        out.contains(QStringLiteral("Broker %1: published 0, dropped 9\n").arg(broker.url())))
        << out.toStdString();
}

TEST_F(HeadlessPublishTest, AnAddressThatCannotWorkEndsTheStartBeforeAnySensorIsAsked) {
    // An http scheme is refused; the error names the expected form, and no simulator has received
    // anything, so the address check runs before any sensor is contacted.
    EXPECT_EQ(Run(QStringLiteral("http://127.0.0.1:1883")), kExitNotStarted);
    EXPECT_TRUE(err.contains(QStringLiteral("mqtt://host:port"))) << err.toStdString();
    for (int slot = 1; slot <= SensorLine::kSlots; ++slot)
        EXPECT_TRUE(line.sim(slot).received().isEmpty()) << slot;
}

// Handles events (the in-process simulators answer meanwhile) until `done` holds.
bool WaitHandlingEvents(const std::function<bool()>& done) {
    QElapsedTimer elapsed;
    elapsed.start();
    while (!done()) {
        // Bounded by kDeliveryWait, converted to milliseconds (20 000).
        if (elapsed.elapsed() > kDeliveryWait * 1000)
            return false;
        QEventLoop loop;
        // A local event loop running for 10 ms at a time, rather than a sleep, so queued events
        // keep being handled between checks.
        QTimer::singleShot(10, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

TEST(HeadlessPublishProcess, TheLastWillMarksTheStationOfflineWhenTheProgramIsKilled) {
    HomeDir home;
    SensorLine line{home.path()};
    MosquittoBroker broker;
    ASSERT_TRUE(broker.start());
    const QString prefix = DefaultTopicPrefix();
    Subscriber subscriber(broker.port(), (prefix + QStringLiteral("/#")).toUtf8());
    ASSERT_TRUE(subscriber.waitForSubscription());
    Configuration conf = line.configuration(home.path());
    conf.recMode.mode = 1; // until stopped
    const QString config = home.file(QStringLiteral("line.cfg"));
    WriteConfiguration(config, conf);
    QProcess process;
    // Runs the real program binary from the build directory, publishing to the started broker.
    process.start(QStringLiteral(ORVIX_BUILD_DIR "/orvix"),
                  {QStringLiteral("--headless"), QStringLiteral("--config"), config,
                   QStringLiteral("--publish"), broker.url()});
    const QByteArray station = StationTopic(prefix);
    // Two readings on Line1 and an online station show that the program is both recording and
    // connected.
    const bool recording = WaitHandlingEvents([&] {
        return subscriber.on(QByteArray(prefix.toUtf8() + "/Line1/reading")).size() >= 2 &&
               Field(subscriber.on(station), "state") == QLatin1String("online");
    });
    ::kill(static_cast<pid_t>(process.processId()), SIGKILL);
    process.waitForFinished();
    // Asserted only after the kill, so a failing wait does not leave the program running.
    ASSERT_TRUE(recording) << process.readAllStandardError().constData();
    EXPECT_TRUE(WaitHandlingEvents(
        [&] { return Field(subscriber.on(station), "state") == QLatin1String("offline"); }));
    // The run topic still says "running" because the killed program never published "stopped".
    EXPECT_EQ(Field(subscriber.on(RunTopic(prefix)), "state"), QStringLiteral("running"));
}

} // namespace
} // namespace orvix
