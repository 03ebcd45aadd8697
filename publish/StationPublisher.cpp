/*
 * Turns session events into MQTT messages under the station's topic prefix. Start resolves the
 * broker and starts the connection. Each event then pairs a topic with a JSON payload: readings go
 * through publishReading, while slot statuses and run states go through publishState.
 */
#include "publish/StationPublisher.h"

#include "publish/TopicNames.h"

#include <QLocale>

namespace orvix {

StationPublisher::StationPublisher(const BrokerTarget& target, int capacity)
    : prefix_(target.topicPrefix), mqtt_(target, capacity) {}

std::unique_ptr<StationPublisher> StationPublisher::Start(const PublishConf& settings,
                                                          QString& error, int capacity) {
    const BrokerTarget target = ResolveBroker(settings);
    error = target.error;
    if (!error.isEmpty())
        return nullptr;
    auto publisher = std::make_unique<StationPublisher>(target, capacity);
    // The publisher is kept only when start reports no error. Otherwise it is destroyed and null
    // is returned, with the message left in `error`.
    error = publisher->mqtt_.start();
    return error.isEmpty() ? std::move(publisher) : nullptr;
}

void StationPublisher::rowWritten(const PublishedRow& row) {
    mqtt_.publishReading(ReadingTopic(prefix_, row.sensorName), ReadingPayload(row));
}

void StationPublisher::slotStatus(int slot, const QString& sensorName, SlotStatus status) {
    // Status and run messages are stamped with the current time, while readings carry the time of
    // their row.
    mqtt_.publishState(StatusTopic(prefix_, sensorName),
                       StatusPayload(QDateTime::currentDateTime(), slot, sensorName, status));
}

void StationPublisher::runState(RunState state, const ProdParaBuf& values) {
    mqtt_.publishState(RunTopic(prefix_), RunPayload(QDateTime::currentDateTime(), state, values));
}

void StationPublisher::stop(double drainSeconds) {
    mqtt_.stop(drainSeconds);
}

QString StationPublisher::counters() const {
    // A fixed English locale gives a comma as the thousands separator whatever the system locale
    // is, so 12340 reads "12,340".
    const QLocale english(QLocale::English);
    return QStringLiteral("published %1, dropped %2")
        .arg(english.toString(published()), english.toString(dropped()));
}

} // namespace orvix
