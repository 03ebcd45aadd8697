// A station's connection to an MQTT broker, served by a network thread of its own that runs
// libmosquitto's loop: publishing only hands a message over and returns, so a broker that is
// down or slow never holds up a recording. Readings wait in a bounded queue while the broker
// cannot take them (libmosquitto itself refuses messages while it is not connected); what
// does not fit is dropped and counted. The thread connects, and after every loss connects
// again, with back-off: libmosquitto's own threaded loop gives up when the very first
// connection is refused, and a station may well start before its broker. The retained states (a
// slot's status, the run) are kept apart: only the latest of each topic matters, and it is
// published again on every connection, since a restarted broker may have lost it. The broker
// announces the station offline (the last will) when the connection is lost without a goodbye.
#pragma once

#include "publish/BrokerSettings.h"

#include <QByteArray>
#include <QString>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <unordered_set>

struct mosquitto;

namespace orvix {

// Readings held while the broker does not acknowledge them: eight sensors at 100 rows a
// second fill it in about 12 s, enough to ride out a broker's restart, and at a few hundred
// bytes a reading it costs a few MB at most.
constexpr int kPublishQueueCapacity = 10000;

class MqttPublisher {
public:
    explicit MqttPublisher(const BrokerTarget& target, int capacity = kPublishQueueCapacity);
    ~MqttPublisher(); // stop(0) when still running
    MqttPublisher(const MqttPublisher&) = delete;
    MqttPublisher& operator=(const MqttPublisher&) = delete;

    // Starts the network thread, which connects in the background and again after every loss,
    // with back-off. Empty when started, otherwise the reason.
    QString start();

    // A reading, QoS 1. False when the queue is full and the reading was dropped.
    bool publishReading(const QByteArray& topic, const QByteArray& payload);
    // The latest state of `topic`, QoS 1 and retained; never dropped.
    void publishState(const QByteArray& topic, const QByteArray& payload);

    // Says goodbye: the station offline, the queue given up to `drainSeconds` (real time) to
    // reach the broker, then disconnected. Readings still queued then count as dropped.
    void stop(double drainSeconds);

    quint64 published() const { return published_; } // readings the broker acknowledged
    quint64 dropped() const { return dropped_; }

private:
    struct Message {
        QByteArray topic;
        QByteArray payload;
    };
    struct InFlight {
        int mid = 0;
        Message message;
    };

    static void OnConnect(mosquitto*, void* self, int rc);
    static void OnDisconnect(mosquitto*, void* self, int rc);
    static void OnPublish(mosquitto*, void* self, int mid);
    QString configure();
    void networkLoop();
    bool serve();
    bool pauseBeforeRetry(double seconds);
    bool stopping();
    void connectedNow();
    void disconnectedNow();
    void acknowledged(int mid);
    // The following run with mutex_ held.
    void pump();
    void sendState(const QByteArray& topic, const QByteArray& payload);
    bool drained() const { return queue_.empty() && inFlight_.empty() && stateMids_.empty(); }

    BrokerTarget target_;
    size_t capacity_;
    mosquitto* mosq_ = nullptr;
    std::thread network_;

    std::mutex mutex_; // guards what follows; the network thread's callbacks take it too
    std::condition_variable changed_;
    std::deque<Message> queue_;               // readings not yet handed to the connection
    std::deque<InFlight> inFlight_;           // readings sent, not yet acknowledged
    std::unordered_set<int> stateMids_;       // states sent, not yet acknowledged
    std::map<QByteArray, QByteArray> states_; // the latest of each retained topic
    bool closing_ = false;                    // no more readings; the station says goodbye
    bool stopping_ = false;                   // the network thread ends

    std::atomic<quint64> published_{0};
    std::atomic<quint64> dropped_{0};
    std::atomic<bool> connected_{false};
};

} // namespace orvix
