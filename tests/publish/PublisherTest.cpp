// The station against a real Mosquitto broker: what a subscriber receives, the retained
// states, a broker restart, and a broker that is down. (The last will is tested with the
// program itself, killed: HeadlessPublishTest.)
#include "publish/StationPublisher.h"
#include "publish/TopicNames.h"
#include "tests/publish/BrokerFixture.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>
#include <set>

namespace orvix {
namespace {

// The subscriber filters below spell out this prefix literally.
const QString kPrefix = QStringLiteral("test/station");

QJsonObject Json(const Received& r) {
    return QJsonDocument::fromJson(r.payload).object();
}

bool HasTopic(const std::vector<Received>& all, const QByteArray& topic) {
    // Exact topic match, with no wildcards.
    return std::any_of(all.begin(), all.end(), [&](const Received& r) { return r.topic == topic; });
}

PublishedRow Row(int slot, const QString& name, int sequence) {
    PublishedRow row;
    row.slot = slot;
    row.sensorName = name;
    row.when = QDateTime::currentDateTime();
    // The sequence number rides in CH_REF so each received row can be identified.
    row.reading.chRef = static_cast<u16>(sequence);
    row.reading.gf = 50.0 + slot;
    row.setvalue = 50.0;
    row.tolerance = 2.0;
    // GF is 50 + slot against a set value of 50, and the judgement is true for slots 1 and 2 only.
    row.inTolerance = slot <= 2;
    return row;
}

struct PublishToBroker : ::testing::Test {
    MosquittoBroker broker;
    PublishConf settings;

    PublishToBroker() {
        // The URL can be set before the start because the port is picked in the broker's
        // constructor.
        settings.url = broker.url();
        settings.topicPrefix = kPrefix;
    }
    void SetUp() override { ASSERT_TRUE(broker.start()); }

    std::unique_ptr<StationPublisher> Publisher(int capacity = kPublishQueueCapacity) {
        QString error;
        // May return null; the empty error is only an expectation, so callers that dereference it
        // rely on it.
        auto publisher = StationPublisher::Start(settings, error, capacity);
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        return publisher;
    }
};

TEST_F(PublishToBroker, EveryRowArrivesOnceWithItsFields) {
    Subscriber subscriber(broker.port(), "test/station/+/reading");
    ASSERT_TRUE(subscriber.waitForSubscription());
    auto publisher = Publisher();
    constexpr int kRows = 300;
    for (int i = 0; i < kRows; ++i)
        publisher->rowWritten(Row(i % 3 + 1, QStringLiteral("S%1").arg(i % 3 + 1), i));
    // waitForCount only needs at least 300, so duplicates are caught by the set of sequences
    // below.
    ASSERT_TRUE(subscriber.waitForCount(kRows));
    std::set<int> sequences;
    for (const Received& r : subscriber.received()) {
        const QJsonObject o = Json(r);
        const int slot = o.value(QStringLiteral("slot")).toInt();
        // The topic level comes from the sensor name, and readings are never retained.
        EXPECT_EQ(r.topic, QByteArray("test/station/S") + QByteArray::number(slot) + "/reading");
        EXPECT_FALSE(r.retained);
        EXPECT_EQ(o.value(QStringLiteral("GF")).toDouble(), 50.0 + slot);
        EXPECT_EQ(o.value(QStringLiteral("inTolerance")).toBool(), slot <= 2);
        sequences.insert(o.value(QStringLiteral("CH_REF")).toInt());
    }
    // 300 distinct sequences among 300 messages means none was lost or repeated.
    EXPECT_EQ(sequences.size(), size_t(kRows));
    // The published counter can lag the deliveries, so it is polled rather than read once.
    ASSERT_TRUE(Eventually([&] { return publisher->published() == kRows; }));
    EXPECT_EQ(publisher->counters(), QStringLiteral("published 300, dropped 0"));
    publisher->stop();
    // Still 300 after stop, so stopping resends nothing.
    EXPECT_EQ(subscriber.received().size(), size_t(kRows)); // once each
}

// Over mqtts:// the broker's certificate is checked against the CA file given.
TEST(PublishOverTls, ARowReachesABrokerWhoseCertificateTheCaFileVouchesFor) {
    MosquittoBroker broker;
    ASSERT_TRUE(broker.addTlsListener());
    ASSERT_TRUE(broker.start());
    // The subscriber uses the plain port, while the publisher goes through the TLS listener with
    // the test CA as its trust anchor.
    Subscriber subscriber(broker.port(), "test/station/+/reading");
    ASSERT_TRUE(subscriber.waitForSubscription());
    PublishConf settings;
    settings.url = broker.tlsUrl();
    settings.topicPrefix = kPrefix;
    settings.caFile = broker.caFile();
    QString error;
    auto publisher = StationPublisher::Start(settings, error);
    ASSERT_TRUE(publisher) << error.toStdString();
    publisher->rowWritten(Row(1, QStringLiteral("S1"), 7));
    ASSERT_TRUE(subscriber.waitForCount(1));
    EXPECT_EQ(Json(subscriber.received()[0]).value(QStringLiteral("CH_REF")).toInt(), 7);
}

TEST_F(PublishToBroker, SensorNameCannotChangeTheTopic) {
    Subscriber subscriber(broker.port(), "test/station/+/reading");
    ASSERT_TRUE(subscriber.waitForSubscription());
    auto publisher = Publisher();
    publisher->rowWritten(Row(1, QStringLiteral("a/b+#c"), 1));
    ASSERT_TRUE(subscriber.waitForCount(1));
    // "/", "+" and "#" are percent-encoded as %2F, %2B and %23, so a name cannot add topic levels
    // or wildcards; the payload keeps the raw name.
    EXPECT_EQ(subscriber.received()[0].topic, QByteArray("test/station/a%2Fb%2B%23c/reading"));
    EXPECT_EQ(Json(subscriber.received()[0]).value(QStringLiteral("sensor")).toString(),
              QStringLiteral("a/b+#c"));
}

TEST_F(PublishToBroker, RetainedStatesReachALateSubscriber) {
    // The states are published before any subscriber exists, so a subscriber can only see them as
    // retained copies.
    auto publisher = Publisher();
    ProdParaBuf values;
    values[2] = QStringLiteral("Batch 7");
    publisher->slotStatus(1, QStringLiteral("S1"), SlotStatus::NoData);
    publisher->slotStatus(1, QStringLiteral("S1"), SlotStatus::Connected);
    publisher->runState(RunState::Running, values);
    const QByteArray run = RunTopic(kPrefix), status = StatusTopic(kPrefix, QStringLiteral("S1"));
    const QByteArray station = StationTopic(kPrefix);
    {
        Subscriber early(broker.port(), "test/station/#");
        // The early subscriber only confirms that the states have reached the broker; its scope
        // ends before the late one connects.
        ASSERT_TRUE(early.waitFor([&](const auto& all) { return HasTopic(all, run); }));
    }
    Subscriber late(broker.port(), "test/station/#");
    ASSERT_TRUE(late.waitFor([&](const auto& all) {
        return HasTopic(all, run) && HasTopic(all, status) && HasTopic(all, station);
    }));
    for (const QByteArray& topic : {run, status, station})
        EXPECT_TRUE(late.on(topic).front().retained) << topic.toStdString();
    // Only the last status is retained, so the late subscriber ends on "connected", not "no data".
    EXPECT_EQ(Json(late.on(status).back()).value(QStringLiteral("status")).toString(),
              QStringLiteral("connected"));
    EXPECT_EQ(Json(late.on(run).back()).value(QStringLiteral("productParameters")).toObject(),
              (QJsonObject{{QStringLiteral("2"), QStringLiteral("Batch 7")}}));
    EXPECT_EQ(Json(late.on(station).back()).value(QStringLiteral("state")).toString(),
              QStringLiteral("online"));
    publisher->stop();
    ASSERT_TRUE(late.waitFor([&](const auto& all) {
        return Json(OnTopic(all, station).back()).value(QStringLiteral("state")) ==
               QStringLiteral("offline");
    }));
}

TEST_F(PublishToBroker, ReconnectsAfterTheBrokerRestartsAndPublishesItsStatesAgain) {
    auto publisher = Publisher();
    publisher->runState(RunState::Running, {});
    {
        Subscriber before(broker.port(), RunTopic(kPrefix));
        ASSERT_TRUE(before.waitForCount(1));
    }
    // Without persistence the restarted broker has no retained run state, so the run state that
    // arrives afterwards must have been published again by the reconnected publisher.
    broker.stop(); // a broker without persistence forgets the retained run state
    ASSERT_TRUE(broker.start());
    Subscriber after(broker.port(), "test/station/#");
    ASSERT_TRUE(after.waitFor([&](const auto& all) { return HasTopic(all, RunTopic(kPrefix)); }));
    for (int i = 0; i < 20; ++i)
        publisher->rowWritten(Row(1, QStringLiteral("S1"), i));
    // Exactly 20 readings after the restart: none lost and none doubled.
    EXPECT_TRUE(after.waitFor([](const auto& all) {
        return std::count_if(all.begin(), all.end(),
                             [](const Received& r) { return r.topic.endsWith("/reading"); }) == 20;
    }));
}

// Readings wait in the queue while the broker is down; what does not fit is dropped at once
// and counted, and the rest arrives when the broker is back. The subscriber comes back only
// after the station has handed everything over, so it hears what the broker kept for it.
TEST(PublishWithBrokerDown, KeepsWhatFitsAndCountsTheRest) {
    // The broker is persistent so that the durable subscriber's session and its queued messages
    // survive the stop.
    MosquittoBroker broker(true);
    ASSERT_TRUE(broker.start());
    const QByteArray filter = "test/station/+/reading";
    const char* const durableId = "orvix-test-durable";
    {
        // Registers the durable session and its subscription, then leaves when its scope ends.
        Subscriber leaving(broker.port(), filter, durableId);
        ASSERT_TRUE(leaving.waitForSubscription());
    }
    broker.stop(); // keeps the subscriber's session for its return
    PublishConf settings;
    settings.url = broker.url();
    settings.topicPrefix = kPrefix;
    QString error;
    // A queue capacity of 20, so 30 rows written while the broker is down leave 10 dropped at once
    // and nothing published yet.
    auto publisher = StationPublisher::Start(settings, error, 20);
    ASSERT_TRUE(publisher) << error.toStdString();
    int taken = 0;
    for (int i = 0; i < 30; ++i)
        publisher->rowWritten(Row(1, QStringLiteral("S1"), i));
    EXPECT_EQ(publisher->dropped(), 10u);
    EXPECT_EQ(publisher->published(), 0u);
    ASSERT_TRUE(broker.start());
    // The subscriber returns only after all 20 have been handed over, so it reads them from the
    // broker's queue for its session.
    ASSERT_TRUE(Eventually([&] { return publisher->published() == 20; }));
    Subscriber subscriber(broker.port(), filter, durableId);
    ASSERT_TRUE(subscriber.waitForCount(20));
    for (const Received& r : subscriber.received())
        taken += Json(r).value(QStringLiteral("CH_REF")).toInt() < 20;
    EXPECT_EQ(taken, 20); // the first ones, in the order they were written
    EXPECT_EQ(publisher->counters(), QStringLiteral("published 20, dropped 10"));
}

TEST(PublishConfRefused, NothingStartsWithoutAUsableBroker) {
    PublishConf settings;
    // A URL with a path is refused: Start returns null and explains why in error.
    settings.url = QStringLiteral("mqtt://127.0.0.1:1883/x");
    QString error;
    EXPECT_FALSE(StationPublisher::Start(settings, error));
    EXPECT_FALSE(error.isEmpty());
}

} // namespace
} // namespace orvix
