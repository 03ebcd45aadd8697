// What a recording station tells the broker: each row written, each slot's status, the run's
// state, and its counters for the operator ("published 12,340, dropped 0").
#pragma once

#include "publish/BrokerSettings.h"
#include "publish/MqttPublisher.h"
#include "publish/Payloads.h"

#include <memory>

namespace orvix {

// The queue's last readings get this long to reach the broker when a run ends: long enough
// for a healthy broker to take a full queue, short enough that a stalled one does not keep
// the program from closing.
constexpr double kPublishDrainSeconds = 5.0;

class StationPublisher {
public:
    // Resolves the settings and starts the connection; nothing and `error` set when the
    // settings cannot be used.
    static std::unique_ptr<StationPublisher> Start(const PublishConf& settings, QString& error,
                                                   int capacity = kPublishQueueCapacity);

    void rowWritten(const PublishedRow& row);
    void slotStatus(int slot, const QString& sensorName, SlotStatus status);
    void runState(RunState state, const ProdParaBuf& values);
    void stop(double drainSeconds = kPublishDrainSeconds);

    quint64 published() const { return mqtt_.published(); }
    quint64 dropped() const { return mqtt_.dropped(); }
    QString counters() const; // "published 12,340, dropped 0"

    explicit StationPublisher(const BrokerTarget& target, int capacity);

private:
    QString prefix_;
    MqttPublisher mqtt_;
};

} // namespace orvix
