// A recording session that also publishes: while a SessionPublishing lives, each row the
// session writes, each slot's status and the run's state reach the station's publisher.
#pragma once

#include "monitor/RecordingSession.h"
#include "publish/StationPublisher.h"

#include <QList>
#include <QMetaObject>

namespace orvix {

class SessionPublishing {
public:
    // `session` and `publisher` must outlive it.
    SessionPublishing(const RecordingSession& session, StationPublisher& publisher);
    ~SessionPublishing();
    SessionPublishing(const SessionPublishing&) = delete;
    SessionPublishing& operator=(const SessionPublishing&) = delete;

private:
    QList<QMetaObject::Connection> connections_;
};

} // namespace orvix
