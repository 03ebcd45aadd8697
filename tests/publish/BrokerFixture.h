// A real Mosquitto broker on a free loopback port, and a subscriber that keeps what it
// receives. Deliveries come from the broker's own process, so they are awaited in real time,
// bounded, on a condition.
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QTemporaryDir>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>

struct mosquitto;
struct mosquitto_message;

namespace orvix {

// Long enough for the reconnection back-off to find a restarted broker on a loaded machine.
constexpr double kDeliveryWait = 20.0;

class MosquittoBroker {
public:
    // Picks a free port; not started. A persistent broker keeps its sessions and retained
    // messages across a stop and a start.
    explicit MosquittoBroker(bool persistent = false);
    // Adds a TLS listener on a port of its own, with a certificate for 127.0.0.1 that a CA made
    // for this broker signed (caFile()); false when the certificates could not be made.
    bool addTlsListener();
    ~MosquittoBroker();
    bool start(); // true once it accepts connections
    void stop();  // as a shutdown: a persistent broker saves its state
    int port() const { return port_; }
    QString url() const { return QStringLiteral("mqtt://127.0.0.1:%1").arg(port_); }
    QString tlsUrl() const { return QStringLiteral("mqtts://127.0.0.1:%1").arg(tlsPort_); }
    QString caFile() const { return dir_.filePath(QStringLiteral("ca.crt")); }

private:
    QTemporaryDir dir_;
    QProcess process_;
    int port_ = 0;
    int tlsPort_ = 0;
};

// Polls `done` until it holds, at most `seconds` of real time.
bool Eventually(const std::function<bool()>& done, double seconds = kDeliveryWait);

struct Received {
    QByteArray topic;
    QByteArray payload;
    bool retained = false;
};

// The messages of `all` on `topic`, in arrival order.
std::vector<Received> OnTopic(const std::vector<Received>& all, const QByteArray& topic);

class Subscriber {
public:
    // Subscribes again after every connection. With a client id, the broker keeps the session
    // and queues messages while the subscriber is away.
    Subscriber(int port, const QByteArray& filter, const char* durableId = nullptr);
    ~Subscriber();
    Subscriber(const Subscriber&) = delete;
    Subscriber& operator=(const Subscriber&) = delete;

    // True once `done(received)` holds, false after `seconds`. `done` runs with the
    // subscriber locked: it looks at its argument only.
    bool waitFor(const std::function<bool(const std::vector<Received>&)>& done,
                 double seconds = kDeliveryWait);
    bool waitForCount(size_t count, double seconds = kDeliveryWait);
    // True once the broker has acknowledged the `count`th subscription (one per connection).
    bool waitForSubscription(int count = 1, double seconds = kDeliveryWait);
    std::vector<Received> received();
    // The messages on `topic`, in arrival order.
    std::vector<Received> on(const QByteArray& topic);

private:
    static void OnConnect(mosquitto*, void* self, int rc);
    static void OnSubscribe(mosquitto*, void* self, int mid, int count, const int* granted);
    static void OnMessage(mosquitto*, void* self, const mosquitto_message* message);

    QByteArray filter_;
    mosquitto* mosq_ = nullptr;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Received> received_;
    int subscriptions_ = 0;
};

} // namespace orvix
