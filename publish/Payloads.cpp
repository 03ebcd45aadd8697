/*
 * Builds the compact JSON payloads that are published: one per reading, a slot's status, the run's
 * state, and the station's online or offline state. Every object except the station's carries a
 * "time" from IsoTime. The reading and status payloads also carry the sensor's name and its slot.
 */
#include "publish/Payloads.h"

#include "record/RecordFile.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <cstdlib>

namespace orvix {

namespace {

// The offset is given in hours and minutes with a sign. -19800 s is 330 minutes and gives
// "-05:30", 3600 gives "+01:00", and 0 gives "+00:00".
QString OffsetText(int seconds) {
    const int minutes = std::abs(seconds) / 60;
    return QStringLiteral("%1%2:%3")
        .arg(seconds < 0 ? QLatin1Char('-') : QLatin1Char('+'))
        .arg(minutes / 60, 2, 10, QLatin1Char('0'))
        .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

QJsonObject Stamped(const QDateTime& when) {
    return QJsonObject{{QStringLiteral("time"), IsoTime(when)}};
}

QJsonObject SensorStamped(const QDateTime& when, int slot, const QString& sensorName) {
    QJsonObject object = Stamped(when);
    object.insert(QStringLiteral("sensor"), sensorName);
    object.insert(QStringLiteral("slot"), slot);
    return object;
}

QByteArray Compact(const QJsonObject& object) {
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// Any status other than the two named ones is published as "no data".
QString SlotStatusText(SlotStatus status) {
    switch (status) {
    case SlotStatus::Connected:
        return QStringLiteral("connected");
    case SlotStatus::Disconnected:
        return QStringLiteral("disconnected");
    default:
        return QStringLiteral("no data");
    }
}

// Any state other than running or paused is published as "stopped".
QString RunStateText(RunState state) {
    switch (state) {
    case RunState::Running:
        return QStringLiteral("running");
    case RunState::Paused:
        return QStringLiteral("paused");
    default:
        return QStringLiteral("stopped");
    }
}

} // namespace

// Local time to the millisecond, followed by its UTC offset, for example "…T14:03:07.250+01:00".
QString IsoTime(const QDateTime& when) {
    return when.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) +
           OffsetText(when.offsetFromUtc());
}

QByteArray ReadingPayload(const PublishedRow& row) {
    QJsonObject object = SensorStamped(row.when, row.slot, row.sensorName);
    const Reading& v = row.reading;
    // Each position in the array is the column number given to RecordColumnName, and position 0 is
    // unused. gf and pp go out in their units, not in tenths. gfRaw and trigger are not published.
    const double columns[kRecordColumnCount + 1] = {0.0,
                                                    double(v.chRef),
                                                    double(v.chDir),
                                                    double(v.chDif),
                                                    double(v.norm),
                                                    double(v.intensity),
                                                    v.gf,
                                                    v.pp,
                                                    double(v.vec),
                                                    double(v.temp)};
    for (int column = 1; column <= kRecordColumnCount; ++column)
        object.insert(QLatin1String(RecordColumnName(column)), columns[column]);
    object.insert(QStringLiteral("setvalue"), row.setvalue);
    object.insert(QStringLiteral("tolerance"), row.tolerance);
    object.insert(QStringLiteral("inTolerance"), row.inTolerance);
    return Compact(object);
}

QByteArray StatusPayload(const QDateTime& when, int slot, const QString& sensorName,
                         SlotStatus status) {
    QJsonObject object = SensorStamped(when, slot, sensorName);
    object.insert(QStringLiteral("status"), SlotStatusText(status));
    return Compact(object);
}

// Product parameters are keyed by their number as text, counted from 1, and empty ones are left
// out. If only parameter 2 is set, the result is {"2": …}.
QByteArray RunPayload(const QDateTime& when, RunState state, const ProdParaBuf& values) {
    QJsonObject parameters;
    for (int k = 1; k <= kProdParaCount; ++k)
        if (!values[k].isEmpty())
            parameters.insert(QString::number(k), values[k]);
    QJsonObject object = Stamped(when);
    object.insert(QStringLiteral("state"), RunStateText(state));
    object.insert(QStringLiteral("productParameters"), parameters);
    return Compact(object);
}

// This object is the station's retained state and, with online false, the last will the publisher
// registers.
QByteArray StationPayload(bool online) {
    return Compact(QJsonObject{
        {QStringLiteral("state"), online ? QStringLiteral("online") : QStringLiteral("offline")}});
}

} // namespace orvix
