/*
 * Runs a Mosquitto broker as a child process, configured by a file written into a temporary
 * directory, and a libmosquitto subscriber whose network thread records what arrives. The
 * constructor writes the plain-listener configuration; addTlsListener appends to that file, so it
 * must come before start. start then polls the plain port until the broker accepts. Subscriber
 * callbacks run on the library's loop thread and change received_ and subscriptions_ under mutex_,
 * signalling changed_ so that the waiting methods wake.
 */
#include "tests/publish/BrokerFixture.h"

#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <chrono>
#include <mosquitto.h>

namespace orvix {

namespace {

// Listening on port 0 lets the operating system pick an unused port. The server closes when it
// goes out of scope, so the port is only likely to stay free until the broker binds it.
int FreePort() {
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    return server.serverPort();
}

bool Accepts(int port) {
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    // A probe with a 200 ms timeout. The socket is destroyed on return, which closes the probe
    // connection again.
    return socket.waitForConnected(200);
}

constexpr int kStartTries = 50; // of 200 ms each

// `arguments` separated by blanks.
bool OpenSsl(const QString& dir, const char* arguments) {
    // The arguments are split at single blanks, so no argument may itself contain one. Success
    // needs a normal exit with code 0; a missing openssl binary makes waitForFinished return
    // false.
    QProcess openssl;
    openssl.setWorkingDirectory(dir);
    openssl.start(QStringLiteral("openssl"),
                  QString::fromLatin1(arguments).split(QLatin1Char(' ')));
    return openssl.waitForFinished() && openssl.exitStatus() == QProcess::NormalExit &&
           openssl.exitCode() == 0;
}

} // namespace

// port_ is taken in the initialiser list, before the body writes it into the configuration. The
// listener binds to loopback only, accepts anonymous clients and logs nothing, and any persistence
// file goes into the temporary directory.
MosquittoBroker::MosquittoBroker(bool persistent) : port_(FreePort()) {
    QFile config(dir_.filePath(QStringLiteral("mosquitto.conf")));
    config.open(QIODevice::WriteOnly);
    // Started by root, the broker would save its state and read its key as the user
    // "mosquitto", to whom the temporary directory is closed; "user root" keeps it root
    // (without effect for others).
    config.write(
        QStringLiteral("user root\nlistener %1 127.0.0.1\nallow_anonymous true\nlog_dest none\n"
                       "persistence %2\npersistence_location %3/\n")
            .arg(port_)
            .arg(persistent ? QStringLiteral("true") : QStringLiteral("false"), dir_.path())
            .toUtf8());
}

// Builds the TLS material in the broker's directory: an extension file carrying the IP subject
// name, a self-signed CA, a key and signing request for the broker, and finally the broker
// certificate signed by that CA with the extension applied.
bool MosquittoBroker::addTlsListener() {
    const QString dir = dir_.path();
    QFile extensions(dir_.filePath(QStringLiteral("server.ext")));
    if (!extensions.open(QIODevice::WriteOnly) ||
        extensions.write("subjectAltName=IP:127.0.0.1\n") < 0)
        return false;
    extensions.close();
    // A CA of the test's own, and the broker's certificate for 127.0.0.1 signed by it.
    if (!OpenSsl(dir, "req -x509 -newkey rsa:2048 -nodes -keyout ca.key -out ca.crt -days 1 "
                      "-subj /CN=ORVIX-test-CA") ||
        !OpenSsl(dir, "req -newkey rsa:2048 -nodes -keyout server.key -out server.csr "
                      "-subj /CN=127.0.0.1") ||
        !OpenSsl(dir, "x509 -req -in server.csr -CA ca.crt -CAkey ca.key -CAcreateserial "
                      "-out server.crt -days 1 -extfile server.ext"))
        return false;
    // The TLS listener gets a second free port, distinct from the plain one.
    tlsPort_ = FreePort();
    QFile config(dir_.filePath(QStringLiteral("mosquitto.conf")));
    // Append keeps the plain listener; the cafile, certfile and keyfile lines follow the new
    // listener line, so they configure that listener.
    if (!config.open(QIODevice::Append))
        return false;
    return config.write(QStringLiteral("listener %1 127.0.0.1\ncafile %2/ca.crt\n"
                                       "certfile %2/server.crt\nkeyfile %2/server.key\n")
                            .arg(tlsPort_)
                            .arg(dir)
                            .toUtf8()) > 0;
}

MosquittoBroker::~MosquittoBroker() {
    stop();
}

bool MosquittoBroker::start() {
    // ORVIX_MOSQUITTO_BROKER is a build-time macro that names the broker executable.
    process_.start(QStringLiteral(ORVIX_MOSQUITTO_BROKER),
                   {QStringLiteral("-c"), dir_.filePath(QStringLiteral("mosquitto.conf"))});
    if (!process_.waitForStarted())
        return false;
    // At most 50 tries, each an up-to-200 ms connection attempt plus a 50 ms pause. A broker that
    // exits, for example on a bad configuration, ends the wait early. Only the plain port is
    // probed.
    for (int i = 0; i < kStartTries; ++i) {
        if (Accepts(port_))
            return true;
        if (process_.state() == QProcess::NotRunning)
            return false;
        QThread::msleep(50);
    }
    return false;
}

void MosquittoBroker::stop() {
    if (process_.state() == QProcess::NotRunning)
        return;
    // terminate asks the broker to shut down in an orderly way, so a persistent broker can save
    // its state. kill is used only if that does not finish within waitForFinished's default
    // timeout, and the last wait reaps the process.
    process_.terminate();
    if (!process_.waitForFinished())
        process_.kill();
    process_.waitForFinished();
}

bool Eventually(const std::function<bool()>& done, double seconds) {
    // A steady clock deadline, so changes to the wall clock cannot stretch or shorten the wait.
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // done is checked before the deadline, so a condition that already holds returns true even
    // with zero seconds. Polling happens every 10 ms.
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        QThread::msleep(10);
    }
    return true;
}

Subscriber::Subscriber(int port, const QByteArray& filter, const char* durableId)
    : filter_(filter) {
    mosquitto_lib_init();
    // Without a client id the session is clean. With a durable id the broker keeps the session and
    // its subscription across disconnects. `this` becomes the userdata that each static callback
    // casts back.
    mosq_ = mosquitto_new(durableId, durableId == nullptr, this);
    mosquitto_connect_callback_set(mosq_, &Subscriber::OnConnect);
    mosquitto_message_callback_set(mosq_, &Subscriber::OnMessage);
    mosquitto_subscribe_callback_set(mosq_, &Subscriber::OnSubscribe);
    // A fixed 1 s reconnect delay with no exponential back-off, so a restarted broker is found
    // again within about a second.
    mosquitto_reconnect_delay_set(mosq_, 1, 1, false);
    // The connection is asynchronous and loop_start starts the library's thread. The constructor
    // therefore returns before any connection exists; tests wait with waitForSubscription.
    mosquitto_connect_async(mosq_, "127.0.0.1", port, 10);
    mosquitto_loop_start(mosq_);
}

Subscriber::~Subscriber() {
    // disconnect makes the loop thread leave its loop, and loop_stop with force false then joins
    // it. Only after that is the client destroyed, so no callback can touch this object after
    // destruction begins.
    mosquitto_disconnect(mosq_);
    mosquitto_loop_stop(mosq_, false);
    mosquitto_destroy(mosq_);
}

void Subscriber::OnConnect(mosquitto* mosq, void* self, int rc) {
    // A failed attempt is ignored and the library retries. Each successful connect, reconnects
    // included, subscribes again at QoS 1.
    if (rc != 0)
        return;
    auto* subscriber = static_cast<Subscriber*>(self);
    mosquitto_subscribe(mosq, nullptr, subscriber->filter_.constData(), 1);
}

void Subscriber::OnSubscribe(mosquitto*, void* self, int, int, const int*) {
    auto* subscriber = static_cast<Subscriber*>(self);
    std::lock_guard lock(subscriber->mutex_);
    // Counts broker acknowledgements, one per connection, so 2 means the subscription made after
    // one reconnect.
    ++subscriber->subscriptions_;
    subscriber->changed_.notify_all();
}

void Subscriber::OnMessage(mosquitto*, void* self, const mosquitto_message* message) {
    auto* subscriber = static_cast<Subscriber*>(self);
    std::lock_guard lock(subscriber->mutex_);
    // Topic and payload are copied because the message memory belongs to the library after the
    // callback. The payload is copied by payloadlen, so zero bytes survive.
    subscriber->received_.push_back(
        {QByteArray(message->topic),
         QByteArray(static_cast<const char*>(message->payload), message->payloadlen),
         message->retain});
    subscriber->changed_.notify_all();
}

bool Subscriber::waitFor(const std::function<bool(const std::vector<Received>&)>& done,
                         double seconds) {
    std::unique_lock lock(mutex_);
    // With a predicate, wait_for checks it before waiting, so a condition already met returns true
    // at once. At timeout it returns the predicate's final result.
    return changed_.wait_for(lock, std::chrono::duration<double>(seconds),
                             [&] { return done(received_); });
}

bool Subscriber::waitForCount(size_t count, double seconds) {
    return waitFor([count](const std::vector<Received>& all) { return all.size() >= count; },
                   seconds);
}

bool Subscriber::waitForSubscription(int count, double seconds) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::duration<double>(seconds),
                             [&] { return subscriptions_ >= count; });
}

std::vector<Received> Subscriber::received() {
    std::lock_guard lock(mutex_);
    // Returns a copy taken under the lock, so the caller can inspect it while deliveries go on.
    return received_;
}

// Exact byte comparison of topics, with no wildcard matching.
std::vector<Received> OnTopic(const std::vector<Received>& all, const QByteArray& topic) {
    std::vector<Received> matching;
    for (const Received& r : all)
        if (r.topic == topic)
            matching.push_back(r);
    return matching;
}

std::vector<Received> Subscriber::on(const QByteArray& topic) {
    return OnTopic(received(), topic);
}

} // namespace orvix
