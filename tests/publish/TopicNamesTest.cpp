#include "publish/TopicNames.h"
#include "publish/BrokerSettings.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace orvix {
namespace {

TEST(TopicNames, SignsThatWouldChangeTheTopicArePercentEncoded) {
    const struct {
        QString name;
        QString level;
    } cases[] = {
        {QStringLiteral("Line 1"), QStringLiteral("Line 1")},
        {QStringLiteral("a/b"), QStringLiteral("a%2Fb")},
        {QStringLiteral("+#"), QStringLiteral("%2B%23")},
        {QStringLiteral("100%"), QStringLiteral("100%25")},
        {QStringLiteral("%2F"), QStringLiteral("%252F")}, // differs from the name "/"
        {QString(QChar(0)) + QStringLiteral("x\t"), QStringLiteral("%00x%09")},
        {QStringLiteral("Glanz ü"), QStringLiteral("Glanz ü")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TopicLevel(c.name), c.level) << c.name.toStdString();
}

TEST(TopicNames, SensorTopicsKeepTheirLevels) {
    EXPECT_EQ(ReadingTopic(QStringLiteral("orvix/pc1"), QStringLiteral("x/+/#")),
              QByteArray("orvix/pc1/x%2F%2B%2F%23/reading"));
    EXPECT_EQ(StatusTopic(QStringLiteral("plant/line 4"), QStringLiteral("S1")),
              QByteArray("plant/line 4/S1/status"));
    EXPECT_EQ(RunTopic(QStringLiteral("p")), QByteArray("p/run"));
    EXPECT_TRUE(DefaultTopicPrefix().startsWith(QStringLiteral("orvix/")));
    EXPECT_EQ(DefaultTopicPrefix().count(u'/'), 1);
}

TEST(TopicNames, PrefixWithWildcardsOrEmptyLevelsIsRefused) {
    for (const char* bad : {"", "a/+", "#", "a//b", "/a", "a/"})
        EXPECT_FALSE(TopicPrefixError(QString::fromLatin1(bad)).isEmpty()) << bad;
    EXPECT_TRUE(TopicPrefixError(QStringLiteral("plant/hall 2/line-4")).isEmpty());
}

TEST(BrokerSettings, AddressesAreCheckedWithAReason) {
    const struct {
        const char* url;
        const char* host; // nullptr: refused
        int port;
        bool tls;
    } cases[] = {
        {"mqtt://broker.plant:1884", "broker.plant", 1884, false},
        {"mqtt://127.0.0.1", "127.0.0.1", 1883, false},
        {"mqtts://broker", "broker", 8883, true},
        {"MQTT://broker:1", "broker", 1, false},
        {"http://broker:1883", nullptr, 0, false},
        {"mqtt://", nullptr, 0, false},
        {"mqtt://broker:99999", nullptr, 0, false},
        {"mqtt://broker/topic", nullptr, 0, false},
        {"mqtt://user:secret@broker", nullptr, 0, false},
        {"broker:1883", nullptr, 0, false},
    };
    for (const auto& c : cases) {
        PublishConf settings;
        settings.url = QString::fromLatin1(c.url);
        settings.topicPrefix = QStringLiteral("t");
        const BrokerTarget target = ResolveBroker(settings);
        if (!c.host) {
            EXPECT_FALSE(target.error.isEmpty()) << c.url;
            EXPECT_FALSE(target.error.contains(QStringLiteral("secret"))) << c.url;
            continue;
        }
        EXPECT_TRUE(target.error.isEmpty()) << c.url << ": " << target.error.toStdString();
        EXPECT_EQ(target.host, QString::fromLatin1(c.host));
        EXPECT_EQ(target.port, c.port);
        EXPECT_EQ(target.tls, c.tls);
    }
}

struct PasswordSource : ::testing::Test {
    QTemporaryDir dir;
    PublishConf settings;
    PasswordSource() {
        settings.url = QStringLiteral("mqtt://broker");
        settings.user = QStringLiteral("line4");
    }
    QString write(const QByteArray& content) {
        const QString path = dir.filePath(QStringLiteral("password"));
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(content);
        return path;
    }
};

TEST_F(PasswordSource, FirstLineOfTheFileWithoutItsLineEnd) {
    settings.passwordFile = write("s3cret pw\r\nsecond line\n");
    const BrokerTarget target = ResolveBroker(settings);
    EXPECT_TRUE(target.error.isEmpty());
    EXPECT_EQ(target.password, QStringLiteral("s3cret pw"));
    EXPECT_EQ(target.user, QStringLiteral("line4"));
}

TEST_F(PasswordSource, EnvironmentVariable) {
    qputenv("ORVIX_TEST_BROKER_PASSWORD", "from env");
    settings.passwordVariable = QStringLiteral("ORVIX_TEST_BROKER_PASSWORD");
    EXPECT_EQ(ResolveBroker(settings).password, QStringLiteral("from env"));
    qunsetenv("ORVIX_TEST_BROKER_PASSWORD");
    const BrokerTarget unset = ResolveBroker(settings);
    EXPECT_TRUE(unset.error.contains(QStringLiteral("ORVIX_TEST_BROKER_PASSWORD")));
    EXPECT_TRUE(unset.password.isEmpty());
}

TEST_F(PasswordSource, UnusableSourcesAreRefused) {
    settings.passwordFile = dir.filePath(QStringLiteral("missing"));
    EXPECT_FALSE(ResolveBroker(settings).error.isEmpty());
    settings.passwordFile = write("pw\n");
    settings.passwordVariable = QStringLiteral("HOME");
    EXPECT_FALSE(ResolveBroker(settings).error.isEmpty()); // both at once
    settings.passwordVariable.clear();
    settings.user.clear();
    EXPECT_FALSE(ResolveBroker(settings).error.isEmpty()); // a password without a user
}

} // namespace
} // namespace orvix
