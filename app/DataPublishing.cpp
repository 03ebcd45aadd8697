/*
 * Runs the recording, and publishes it when the configuration has a broker URL. Without a URL it
 * records directly. Otherwise it starts a publisher and ties it to the session for the run. It
 * updates the counts on the main window at most twice a second through the rowWritten signal.
 * After the run it stops the publisher and shows the final counts.
 */
#include "app/DataPublishing.h"

#include "app/DataRecording.h"
#include "base/EventWait.h"
#include "config/ConfigurationModel.h"
#include "monitor/MainPanel.h"
#include "monitor/RecordingSession.h"
#include "publish/RunPublishing.h"
#include "toolkit/Panels.h"
#include "toolkit/Popups.h"

#include <QLineEdit>
#include <memory>

namespace orvix {

namespace {

// The counts are shown at most this often: a triggered run takes hundreds of rows a second.
constexpr double kCountsPeriod = 0.5;

void ShowCounts(const StationPublisher& publisher) {
    panels().mainpanel->publishing->setText(publisher.counters());
    panels().mainpanel->publishing->setVisible(true);
}

} // namespace

void RunDataRecPublished() {
    const RunSettings settings = GetDataRecVariables();
    const PublishConf& conf = configurationModel->publish();
    if (conf.url.isEmpty()) {
        recordingSession->RunDataRec(settings, RecordingCallbacks());
        return;
    }
    QString error;
    const std::unique_ptr<StationPublisher> publisher = StationPublisher::Start(conf, error);
    if (!publisher) {
        MessagePopup(QStringLiteral("ATTENTION!"),
                     error + QStringLiteral("\nRecording will not be done."));
        return;
    }
    const SessionPublishing publishing(*recordingSession, *publisher);
    double shown = -kCountsPeriod;
    const QMetaObject::Connection counting = QObject::connect(
        recordingSession, &RecordingSession::rowWritten, panels().mainpanel->publishing, [&] {
            // A row written less than half a second after the last display is skipped. At 0.2 s
            // nothing updates; at 0.5 s the counts are shown again.
            if (Timer() - shown < kCountsPeriod)
                return;
            shown = Timer();
            ShowCounts(*publisher);
        });
    recordingSession->RunDataRec(settings, RecordingCallbacks());
    // The lambda captures `shown` and `publisher` by reference, so it is disconnected before they
    // go out of scope when the function returns.
    QObject::disconnect(counting);
    publisher->stop();
    // Shows the counts once more after stopping, because the throttle may have skipped the last
    // rows.
    ShowCounts(*publisher);
}

} // namespace orvix
