/*
 * Checks the JSON payload builders: ISO timestamps with milliseconds and offset, reading payloads
 * with every column as a number plus the tolerance judgement, and the status, run and station
 * payloads. Parsed records a parse failure as a non-fatal expectation and returns an empty object,
 * so the later checks fail visibly.
 */
#include "publish/Payloads.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTimeZone>
#include <gtest/gtest.h>

namespace orvix {
namespace {

QJsonObject Parsed(const QByteArray& payload) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(payload, &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << payload.toStdString();
    return document.object();
}

QDateTime At(int offsetSeconds) {
    // A fixed time, 04:05:06.007, with a UTC offset given in seconds.
    return QDateTime(QDate(2026, 12, 17), QTime(4, 5, 6, 7), QTimeZone(offsetSeconds));
}

TEST(Payloads, TimeHasMillisecondsAndOffset) {
    EXPECT_EQ(IsoTime(At(3600)), QStringLiteral("2026-12-17T04:05:06.007+01:00"));
    // -(5 * 3600 + 30 * 60) is -19800 seconds, written as -05:30.
    EXPECT_EQ(IsoTime(At(-(5 * 3600 + 30 * 60))), QStringLiteral("2026-12-17T04:05:06.007-05:30"));
    // A zero offset is written +00:00, not Z.
    EXPECT_EQ(IsoTime(At(0)), QStringLiteral("2026-12-17T04:05:06.007+00:00"));
}

TEST(Payloads, ReadingCarriesEveryColumnAndItsJudgement) {
    PublishedRow row;
    row.slot = 3;
    // Quotes and a slash in the name must come back intact, so the payload has to escape the
    // string properly.
    row.sensorName = QStringLiteral("Line \"4\"/top");
    row.when = At(3600);
    Reading& r = row.reading;
    r.chRef = 1;
    r.chDir = 2;
    r.chDif = 3;
    r.norm = 4;
    r.intensity = 5;
    // gf and pp are set directly; GF and PP come back as 87.25 and 0.5, so the payload uses these
    // values, not the tenths fields.
    r.gf = 87.25;
    r.pp = 0.5;
    r.vec = 8;
    r.temp = 31;
    row.setvalue = 90.0;
    row.tolerance = 2.5;
    row.inTolerance = false;
    const QJsonObject o = Parsed(ReadingPayload(row));
    EXPECT_EQ(o.value(QStringLiteral("time")).toString(),
              QStringLiteral("2026-12-17T04:05:06.007+01:00"));
    EXPECT_EQ(o.value(QStringLiteral("sensor")).toString(), row.sensorName);
    EXPECT_EQ(o.value(QStringLiteral("slot")).toInt(), 3);
    const std::pair<const char*, double> columns[] = {{"CH_REF", 1}, {"CH_DIR", 2}, {"CH_DIF", 3},
                                                      {"NORM", 4},   {"INT", 5},    {"GF", 87.25},
                                                      {"PP", 0.5},   {"VECTOR", 8}, {"TEMP", 31}};
    for (const auto& [name, value] : columns) {
        // isDouble holds for every JSON number in QJsonValue, so this rejects columns sent as
        // strings.
        EXPECT_TRUE(o.value(QLatin1String(name)).isDouble()) << name;
        EXPECT_EQ(o.value(QLatin1String(name)).toDouble(), value) << name;
    }
    EXPECT_EQ(o.value(QStringLiteral("setvalue")).toDouble(), 90.0);
    EXPECT_EQ(o.value(QStringLiteral("tolerance")).toDouble(), 2.5);
    // Compared with QJsonValue(false), so a missing key, which is Undefined, also fails.
    EXPECT_EQ(o.value(QStringLiteral("inTolerance")), QJsonValue(false));
}

TEST(Payloads, StatusRunAndStation) {
    const QJsonObject status =
        Parsed(StatusPayload(At(0), 2, QStringLiteral("S2"), SlotStatus::NoData));
    EXPECT_EQ(status.value(QStringLiteral("status")).toString(), QStringLiteral("no data"));
    EXPECT_EQ(status.value(QStringLiteral("slot")).toInt(), 2);
    ProdParaBuf values;
    values[1] = QStringLiteral("Batch 7");
    // Only the entries that are set appear, keyed by their index as a string; non-ASCII text is
    // kept as written.
    values[6] = QStringLiteral("Ölkanne");
    const QJsonObject run = Parsed(RunPayload(At(0), RunState::Paused, values));
    EXPECT_EQ(run.value(QStringLiteral("state")).toString(), QStringLiteral("paused"));
    EXPECT_EQ(run.value(QStringLiteral("productParameters")).toObject(),
              (QJsonObject{{QStringLiteral("1"), QStringLiteral("Batch 7")},
                           {QStringLiteral("6"), QStringLiteral("Ölkanne")}}));
    EXPECT_EQ(Parsed(StationPayload(false)).value(QStringLiteral("state")).toString(),
              QStringLiteral("offline"));
}

} // namespace
} // namespace orvix
