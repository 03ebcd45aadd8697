// The publishing popup: the MQTT broker a recording is published to, the topic prefix, and
// where the broker's password comes from (a file or an environment variable; the password
// itself is never typed here, so it never lands in the configuration file).
#pragma once

#include "toolkit/Panel.h"

class QLineEdit;

namespace orvix {

class PublishConfPanel : public Panel {
    Q_OBJECT
public:
    explicit PublishConfPanel(QWidget* parent = nullptr);

    QLineEdit* broker;           // mqtt://host:port or mqtts://host:port; empty: off
    QLineEdit* topicPrefix;      // empty: orvix/<host name>
    QLineEdit* caFile;           // mqtts only; empty: the system's CA store
    QLineEdit* user;             // empty: no user name
    QLineEdit* passwordFile;     // the password is the file's first line
    QLineEdit* passwordVariable; // or this environment variable's value
};

} // namespace orvix
