// Where a station publishes its recordings: the broker, the topic prefix and the credentials.
// The configuration keeps the password's source (a file or an environment variable), never
// the password itself.
#pragma once

#include <QString>

namespace orvix {

constexpr int kMqttPort = 1883;
constexpr int kMqttsPort = 8883;

// What the configuration names. An empty URL leaves publishing off.
struct PublishSettings {
    QString url;              // mqtt://host[:port] or mqtts://host[:port]
    QString topicPrefix;      // empty: DefaultTopicPrefix()
    QString caFile;           // mqtts only; empty: the system's CA store
    QString user;             // empty: no user name is sent
    QString passwordFile;     // the password is the file's first line
    QString passwordVariable; // or the value of this environment variable
    bool enabled() const { return !url.isEmpty(); }
};

// The settings resolved into what a connection needs, or the reason they cannot be used.
struct BrokerTarget {
    QString host;
    int port = kMqttPort;
    bool tls = false;
    QString caFile;
    QString user;
    QString password;
    QString topicPrefix;
    QString error; // not empty: nothing else is valid
};

// Checks the URL, the prefix and the password source and reads the password.
BrokerTarget ResolveBroker(const PublishSettings& settings);

} // namespace orvix
