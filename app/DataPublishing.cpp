#include "app/DataPublishing.h"

#include "app/DataRecording.h"
#include "base/EventWait.h"
#include "config/ConfigurationModel.h"
#include "monitor/MainPanel.h"
#include "monitor/RecordingState.h"
#include "publish/RunPublishing.h"
#include "toolkit/Panels.h"
#include "toolkit/Popups.h"

#include <QLineEdit>
#include <memory>

namespace orvix {

namespace {

// The counts are shown at most this often: a triggered run takes hundreds of rows a second.
constexpr double kCountsPeriod = 0.5;

// The publisher of the run in progress, for the pause and continue items; none between runs.
StationPublisher* runPublisher = nullptr;

void ShowCounts(const StationPublisher& publisher) {
    mainpanel->publishing->setText(publisher.counters());
    mainpanel->publishing->setVisible(true);
}

RunCallbacks CountingCallbacks(RunCallbacks callbacks, const StationPublisher& publisher) {
    auto shown = std::make_shared<double>(-kCountsPeriod);
    callbacks.rowTaken = [inner = callbacks.rowTaken, &publisher, shown](const TakenRow& row) {
        inner(row);
        if (Timer() - *shown < kCountsPeriod)
            return;
        *shown = Timer();
        ShowCounts(publisher);
    };
    return callbacks;
}

} // namespace

void RunDataRecPublished() {
    const RunSettings settings = GetDataRecVariables();
    const PublishConf& conf = configurationModel->publish();
    if (conf.url.isEmpty()) {
        RunDataRec(settings, RecordingCallbacks());
        return;
    }
    QString error;
    const std::unique_ptr<StationPublisher> publisher = StationPublisher::Start(conf, error);
    if (!publisher) {
        MessagePopup(QStringLiteral("ATTENTION!"),
                     error + QStringLiteral("\nRecording will not be done."));
        return;
    }
    runPublisher = publisher.get();
    RunDataRec(settings,
               CountingCallbacks(PublishingCallbacks(RecordingCallbacks(), *publisher, settings),
                                 *publisher));
    runPublisher = nullptr;
    publisher->runState(RunState::Stopped, prodParaBuf);
    publisher->stop();
    ShowCounts(*publisher);
}

void PublishRunPaused(bool paused) {
    if (runPublisher)
        runPublisher->runState(paused ? RunState::Paused : RunState::Running, prodParaBuf);
}

} // namespace orvix
