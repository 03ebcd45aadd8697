// The JSON objects a station publishes. Times are ISO 8601 with milliseconds and the UTC
// offset of the station's clock ("2026-12-17T04:05:06.789+01:00"), so a plant that collects
// from stations in several time zones orders them right.
#pragma once

#include "monitor/RecordingSession.h"
#include "protocol/Reading.h"
#include "record/ProductParameters.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace orvix {

// One row written to a record file, with what it was judged against.
struct PublishedRow {
    int slot = 0;
    QString sensorName;
    QDateTime when;
    Reading reading;
    double setvalue = 0.0;
    double tolerance = 0.0;
    bool inTolerance = false;
};

QString IsoTime(const QDateTime& when);

// {"time", "sensor", "slot", "CH_REF" … "TEMP", "setvalue", "tolerance", "inTolerance"}
QByteArray ReadingPayload(const PublishedRow& row);
// {"time", "sensor", "slot", "status": "connected" | "disconnected" | "no data"}
QByteArray StatusPayload(const QDateTime& when, int slot, const QString& sensorName,
                         SlotStatus status);
// {"time", "state": "running" | "paused" | "stopped", "productParameters": {"1": …, "10": …}},
// the parameters that have a value in this run.
QByteArray RunPayload(const QDateTime& when, RunState state, const ProdParaBuf& values);
// {"state": "online" | "offline"}: without a time, as the offline one is the last will, handed
// to the broker when the station connects.
QByteArray StationPayload(bool online);

} // namespace orvix
