/*
 * Keeps the main panel's run status line and per-slot row counters in step with a recording
 * session's signals. One RunStatusView is shared by both connected handlers. It notes the start
 * time when a run begins, freezes the end time when the run stops, and refreshes the elapsed text
 * about once a second in between.
 */
#include "monitor/RunStatusBinding.h"

#include "base/Clock.h"
#include "base/EventWait.h"
#include "monitor/MainPanel.h"
#include "monitor/RecordingSession.h"
#include "monitor/RunStatus.h"
#include "toolkit/Panels.h"

#include <QLineEdit>
#include <QSpinBox>
#include <memory>

namespace orvix {

namespace {

// The elapsed time moves on once a second while a run is in progress.
constexpr double kRunStatusPeriod = 1.0;

class RunStatusView {
public:
    explicit RunStatusView(RecordingSession& session)
        : session_(session), ticker_([this] { tick(); }) {}

    void stateChanged(RunState state) {
        // Only a start from a stopped state resets the clock and the row counters. A continue
        // after a pause finds running_ still true, so the elapsed time includes the pause.
        if (state == RunState::Running && !running_) {
            running_ = true;
            start_ = Timer();
            for (int n = 1; n <= MainPanel::kSlots; ++n)
                panels().mainpanel->slot[n].rows->setValue(0);
        }
        // Freezing end_ keeps the stopped line showing the run's final length.
        if (state == RunState::Stopped) {
            running_ = false;
            ticker_.stop();
            end_ = Timer();
        } else if (!ticker_.isActive()) {
            ticker_.start(kRunStatusPeriod);
        }
        show(state);
    }

    void rowWritten(int n) {
        panels().mainpanel->slot[n].rows->setValue(session_.tally(n).rowsWritten);
    }

private:
    // Restarted at every tick, so the line refreshes until a stop halts the ticker.
    void tick() {
        ticker_.start(kRunStatusPeriod);
        show(session_.state());
    }
    void show(RunState state) {
        // With start_ 10.0 and Timer() 70.0, elapsed is 60.0, which shows as "RUNNING 0:01:00".
        const double elapsed = (running_ ? Timer() : end_) - start_;
        panels().mainpanel->runStatus->setText(
            RunStatusText(state, elapsed, session_.settings().format.saveData == 1));
        panels().mainpanel->runStatus->setVisible(true);
    }

    RecordingSession& session_;
    ClockTimer ticker_;
    bool running_ = false;
    double start_ = 0.0;
    double end_ = 0.0;
};

} // namespace

void BindRunStatus(RecordingSession& session) {
    // Both handlers hold the view, which keeps it alive. With the main panel as context, the
    // connections end when the panel is destroyed.
    auto view = std::make_shared<RunStatusView>(session);
    QObject::connect(&session, &RecordingSession::runStateChanged, panels().mainpanel,
                     [view](RunState state) { view->stateChanged(state); });
    // The signal's other arguments are dropped; the count shown is read from the session's tally.
    QObject::connect(&session, &RecordingSession::rowWritten, panels().mainpanel,
                     [view](int slot) { view->rowWritten(slot); });
}

} // namespace orvix
