/*
 * Bridges a recording session's signals to the station's publisher. Each connection's lambda
 * captures raw pointers to both, reads the slot's sensor name from the session when the signal
 * fires, and forwards the event. The destructor cuts every connection, so neither pointer is used
 * after this object ends.
 */
#include "publish/RunPublishing.h"

namespace orvix {

SessionPublishing::SessionPublishing(const RecordingSession& session, StationPublisher& publisher) {
    const RecordingSession* source = &session;
    StationPublisher* target = &publisher;
    // The connections have no context object, so Qt keeps them as long as the session lives. The
    // disconnects in the destructor are therefore what stop calls into a publisher that may be
    // gone.
    connections_ << QObject::connect(
        source, &RecordingSession::rowWritten,
        [source, target](int slot, const Reading& reading, const QDateTime& when, double setvalue,
                         double tolerance, bool inTolerance) {
            target->rowWritten(
                {slot, source->sensorName(slot), when, reading, setvalue, tolerance, inTolerance});
        });
    connections_ << QObject::connect(source, &RecordingSession::slotStatusChanged,
                                     [source, target](int slot, SlotStatus status) {
                                         target->slotStatus(slot, source->sensorName(slot), status);
                                     });
    connections_ << QObject::connect(
        source, &RecordingSession::runStateChanged,
        [target](RunState state, const ProdParaBuf& values) { target->runState(state, values); });
}

SessionPublishing::~SessionPublishing() {
    for (const QMetaObject::Connection& connection : connections_)
        QObject::disconnect(connection);
}

} // namespace orvix
