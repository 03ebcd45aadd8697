/*
 * Builds the station's MQTT topics as UTF-8 bytes. Each topic is the prefix, then for sensor
 * topics the name encoded as one level, then a fixed leaf. TopicPrefixError checks a configured
 * prefix, which goes into topics as it is, without encoding.
 */
#include "publish/TopicNames.h"

#include <QSysInfo>

namespace orvix {

namespace {

bool Escaped(QChar c) {
    return c == u'%' || c == u'/' || c == u'+' || c == u'#' || c.unicode() < 0x20 ||
           c.unicode() == 0x7F;
}

QByteArray SensorTopic(const QString& prefix, const QString& sensorName, const char* leaf) {
    return (prefix + u'/' + TopicLevel(sensorName) + u'/' + QLatin1String(leaf)).toUtf8();
}

} // namespace

QString TopicLevel(const QString& name) {
    QString level;
    level.reserve(name.size());
    for (const QChar c : name) {
        if (Escaped(c))
            level +=
                u'%' + QStringLiteral("%1").arg(c.unicode(), 2, 16, QLatin1Char('0')).toUpper();
        else
            level += c;
    }
    return level;
}

QString DefaultTopicPrefix() {
    // The host name is encoded so that a name with '/' or a wildcard stays one level after
    // "orvix/".
    return QStringLiteral("orvix/") + TopicLevel(QSysInfo::machineHostName());
}

QString TopicPrefixError(const QString& prefix) {
    const QString quoted = QStringLiteral("Topic prefix \"%1\": ").arg(prefix);
    if (prefix.contains(u'+') || prefix.contains(u'#'))
        return quoted + QStringLiteral("+ and # are wildcards and cannot be part of a topic.");
    // An empty part after splitting marks a leading, trailing or double slash; "a//b" splits into
    // "a", "", "b".
    if (prefix.isEmpty() || prefix.split(u'/').contains(QString()))
        return quoted + QStringLiteral("no level may be empty (no leading, trailing or double /).");
    if (prefix.contains(QChar(0)))
        return quoted + QStringLiteral("a topic cannot hold a NUL character.");
    return {};
}

QByteArray ReadingTopic(const QString& prefix, const QString& sensorName) {
    return SensorTopic(prefix, sensorName, "reading");
}

QByteArray StatusTopic(const QString& prefix, const QString& sensorName) {
    return SensorTopic(prefix, sensorName, "status");
}

QByteArray RunTopic(const QString& prefix) {
    return (prefix + QStringLiteral("/run")).toUtf8();
}

QByteArray StationTopic(const QString& prefix) {
    return (prefix + QStringLiteral("/station")).toUtf8();
}

} // namespace orvix
