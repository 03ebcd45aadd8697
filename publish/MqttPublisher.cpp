#include "publish/MqttPublisher.h"

#include "publish/Payloads.h"
#include "publish/TopicNames.h"

#include <mosquitto.h>

#include <algorithm>
#include <chrono>

namespace orvix {

namespace {

constexpr int kQos = 1;
// The broker hears from the station at least this often, so it sends the last will of a
// station whose connection dies without a word within one and a half times this.
constexpr int kKeepAliveSeconds = 10;
// Connecting again waits 1 s after a loss, doubling up to 30 s: a broker that restarts is
// found again at once, one that is down for long is not hammered.
constexpr double kReconnectDelay = 1.0;
constexpr double kReconnectDelayMax = 30.0;
// Readings on their way at once: enough to keep a LAN connection busy at thousands of
// readings a second; the rest waits in the queue.
constexpr size_t kInFlight = 100;
// One pass of the network loop waits at most this long for the socket, so that a stop is
// noticed within it; a message handed over wakes the loop at once.
constexpr int kLoopSliceMs = 100;
// After a stop the loop runs this many more passes to send the goodbye.
constexpr int kGoodbyePasses = 10;

QString MosquittoError(const char* what, int rc) {
    return QStringLiteral("MQTT: %1: %2")
        .arg(QLatin1String(what), QString::fromUtf8(mosquitto_strerror(rc)));
}

} // namespace

MqttPublisher::MqttPublisher(const BrokerTarget& target, int capacity)
    : target_(target), capacity_(static_cast<size_t>(std::max(capacity, 0))) {
    static std::once_flag initialised; // the library is set up once per process
    std::call_once(initialised, [] { mosquitto_lib_init(); });
}

MqttPublisher::~MqttPublisher() {
    stop(0.0);
    if (mosq_)
        mosquitto_destroy(mosq_);
}

QString MqttPublisher::configure() {
    mosq_ = mosquitto_new(nullptr, true, this); // a random client id with a clean session
    if (!mosq_)
        return QStringLiteral("MQTT: the client cannot be created.");
    mosquitto_threaded_set(mosq_, true); // publishing from the program thread wakes the loop
    mosquitto_int_option(mosq_, MOSQ_OPT_PROTOCOL_VERSION, MQTT_PROTOCOL_V311);
    mosquitto_connect_callback_set(mosq_, &MqttPublisher::OnConnect);
    mosquitto_disconnect_callback_set(mosq_, &MqttPublisher::OnDisconnect);
    mosquitto_publish_callback_set(mosq_, &MqttPublisher::OnPublish);
    const QByteArray will = StationPayload(false);
    int rc = mosquitto_will_set(mosq_, StationTopic(target_.topicPrefix).constData(), will.size(),
                                will.constData(), kQos, true);
    if (rc == MOSQ_ERR_SUCCESS && !target_.user.isEmpty())
        rc = mosquitto_username_pw_set(
            mosq_, target_.user.toUtf8().constData(),
            target_.password.isEmpty() ? nullptr : target_.password.toUtf8().constData());
    if (rc != MOSQ_ERR_SUCCESS)
        return MosquittoError("settings", rc);
    if (!target_.tls)
        return {};
    rc = target_.caFile.isEmpty()
             ? mosquitto_int_option(mosq_, MOSQ_OPT_TLS_USE_OS_CERTS, 1)
             : mosquitto_tls_set(mosq_, target_.caFile.toLocal8Bit().constData(), nullptr, nullptr,
                                 nullptr, nullptr);
    return rc == MOSQ_ERR_SUCCESS ? QString() : MosquittoError("TLS", rc);
}

QString MqttPublisher::start() {
    if (const QString error = configure(); !error.isEmpty())
        return error;
    network_ = std::thread([this] { networkLoop(); });
    return {};
}

void MqttPublisher::networkLoop() {
    double delay = kReconnectDelay;
    bool first = true;
    while (!stopping()) {
        const int rc = first ? mosquitto_connect_async(mosq_, target_.host.toUtf8().constData(),
                                                       target_.port, kKeepAliveSeconds)
                             : mosquitto_reconnect_async(mosq_);
        first = false;
        const bool wasConnected = rc == MOSQ_ERR_SUCCESS && serve();
        if (wasConnected)
            delay = kReconnectDelay; // the broker was there: a loss starts the back-off afresh
        if (!pauseBeforeRetry(delay))
            return;
        if (!wasConnected)
            delay = std::min(2 * delay, kReconnectDelayMax);
    }
}

// Runs the connection until it is lost or the station stops; true when it was connected.
bool MqttPublisher::serve() {
    bool wasConnected = false;
    int goodbye = 0;
    while (goodbye < kGoodbyePasses) {
        const int rc = mosquitto_loop(mosq_, kLoopSliceMs, 1);
        wasConnected = wasConnected || connected_;
        if (rc != MOSQ_ERR_SUCCESS)
            break;
        if (stopping())
            ++goodbye;
    }
    disconnectedNow();
    return wasConnected;
}

// False when the station stopped meanwhile.
bool MqttPublisher::pauseBeforeRetry(double seconds) {
    std::unique_lock lock(mutex_);
    return !changed_.wait_for(lock, std::chrono::duration<double>(seconds),
                              [this] { return stopping_; });
}

bool MqttPublisher::stopping() {
    std::lock_guard lock(mutex_);
    return stopping_;
}

bool MqttPublisher::publishReading(const QByteArray& topic, const QByteArray& payload) {
    std::lock_guard lock(mutex_);
    if (!network_.joinable() || closing_ || queue_.size() + inFlight_.size() >= capacity_) {
        ++dropped_;
        return false;
    }
    queue_.push_back({topic, payload});
    pump();
    return true;
}

void MqttPublisher::pump() {
    while (connected_ && !queue_.empty() && inFlight_.size() < kInFlight) {
        const Message& message = queue_.front();
        int mid = 0;
        if (mosquitto_publish(mosq_, &mid, message.topic.constData(), message.payload.size(),
                              message.payload.constData(), kQos, false) != MOSQ_ERR_SUCCESS)
            return; // the connection is going; the reading waits for the next one
        inFlight_.push_back({mid, message});
        queue_.pop_front();
    }
}

void MqttPublisher::publishState(const QByteArray& topic, const QByteArray& payload) {
    std::lock_guard lock(mutex_);
    states_[topic] = payload;
    if (connected_)
        sendState(topic, payload);
}

void MqttPublisher::sendState(const QByteArray& topic, const QByteArray& payload) {
    int mid = 0;
    // A state that cannot be sent now is sent with the others on the next connection.
    if (mosquitto_publish(mosq_, &mid, topic.constData(), payload.size(), payload.constData(), kQos,
                          true) == MOSQ_ERR_SUCCESS)
        stateMids_.insert(mid);
}

void MqttPublisher::stop(double drainSeconds) {
    if (!network_.joinable())
        return;
    {
        std::unique_lock lock(mutex_);
        closing_ = true;
        const QByteArray station = StationTopic(target_.topicPrefix);
        states_[station] = StationPayload(false);
        if (connected_)
            sendState(station, states_[station]);
        changed_.wait_for(lock, std::chrono::duration<double>(drainSeconds),
                          [this] { return drained() || !connected_; });
        dropped_ += queue_.size() + inFlight_.size();
        queue_.clear();
        inFlight_.clear();
        stopping_ = true;
        changed_.notify_all();
    }
    mosquitto_disconnect(mosq_);
    network_.join();
}

void MqttPublisher::connectedNow() {
    std::lock_guard lock(mutex_);
    connected_ = true;
    if (!closing_)
        states_[StationTopic(target_.topicPrefix)] = StationPayload(true);
    for (const auto& [topic, payload] : states_)
        sendState(topic, payload);
    pump();
    changed_.notify_all();
}

// Readings on their way when the connection went are sent again on the next one, first:
// without an acknowledgement nobody knows whether the broker has them (QoS 1 is at least
// once). The states are all sent again anyway.
void MqttPublisher::disconnectedNow() {
    std::lock_guard lock(mutex_);
    connected_ = false;
    for (auto it = inFlight_.rbegin(); it != inFlight_.rend(); ++it)
        queue_.push_front(it->message);
    inFlight_.clear();
    stateMids_.clear();
    changed_.notify_all();
}

void MqttPublisher::acknowledged(int mid) {
    std::lock_guard lock(mutex_);
    const auto sent = std::find_if(inFlight_.begin(), inFlight_.end(),
                                   [mid](const InFlight& f) { return f.mid == mid; });
    if (sent != inFlight_.end()) {
        inFlight_.erase(sent);
        ++published_;
    } else {
        stateMids_.erase(mid);
    }
    pump();
    changed_.notify_all();
}

void MqttPublisher::OnConnect(mosquitto*, void* self, int rc) {
    if (rc == 0)
        static_cast<MqttPublisher*>(self)->connectedNow();
}

void MqttPublisher::OnDisconnect(mosquitto*, void* self, int) {
    static_cast<MqttPublisher*>(self)->disconnectedNow();
}

void MqttPublisher::OnPublish(mosquitto*, void* self, int mid) {
    static_cast<MqttPublisher*>(self)->acknowledged(mid);
}

} // namespace orvix
