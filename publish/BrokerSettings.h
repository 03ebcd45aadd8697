// Where a station publishes its recordings: the configuration's broker, topic prefix and
// credentials, checked, with the password read from its source.
#pragma once

#include "config/ConfigurationFile.h"

#include <QString>

namespace orvix {

constexpr int kMqttPort = 1883;
constexpr int kMqttsPort = 8883;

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
BrokerTarget ResolveBroker(const PublishConf& settings);

} // namespace orvix
