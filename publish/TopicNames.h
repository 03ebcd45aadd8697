// The topics a station publishes to: <prefix>/<sensor>/reading, <prefix>/<sensor>/status,
// <prefix>/run and <prefix>/station.
#pragma once

#include <QByteArray>
#include <QString>

namespace orvix {

// A name as one topic level. A sensor name is the operator's free text, and in a topic `/`
// separates levels while `+` and `#` are a subscriber's wildcards: they are percent-encoded
// (`%2F`, `%2B`, `%23`), as is `%` itself (`%25`) so that the encoding can be undone and two
// different names never share a level, and every control character (a NUL is forbidden in
// a topic). Percent-encoding is what URLs use, so every plant tool can decode it; every
// other character, spaces and letters beyond ASCII included, stays as it is, readable.
QString TopicLevel(const QString& name);

// `orvix/<host name>`, the host name as one topic level.
QString DefaultTopicPrefix();

// Why `prefix` cannot lead the station's topics, or empty. A prefix may have several levels,
// but no wildcard, no empty level and no NUL.
QString TopicPrefixError(const QString& prefix);

QByteArray ReadingTopic(const QString& prefix, const QString& sensorName);
QByteArray StatusTopic(const QString& prefix, const QString& sensorName);
QByteArray RunTopic(const QString& prefix);
QByteArray StationTopic(const QString& prefix);

} // namespace orvix
