#include "publish/RunPublishing.h"

#include "link/SensorSlots.h"

#include <array>
#include <memory>
#include <optional>

namespace orvix {

namespace {

// Each slot's state is published when it changes, not with every value.
class SlotStates {
public:
    SlotStates(StationPublisher& publisher, const RunSettings& settings)
        : publisher_(publisher), settings_(settings) {}
    void set(int n, SlotState state) {
        if (last_[n] == state)
            return;
        last_[n] = state;
        publisher_.slotState(n, settings_.slot[n].name, state);
    }

private:
    StationPublisher& publisher_;
    RunSettings settings_;
    std::array<std::optional<SlotState>, kSensorSlots + 1> last_{};
};

} // namespace

RunCallbacks PublishingCallbacks(RunCallbacks callbacks, StationPublisher& publisher,
                                 const RunSettings& settings) {
    auto states = std::make_shared<SlotStates>(publisher, settings);
    RunCallbacks c = callbacks;
    c.showStatus = [states, inner = callbacks.showStatus](int n, const QString& text) {
        if (text == kStatusConnectionFailure || text == kStatusDisconnected)
            states->set(n, SlotState::Disconnected);
        inner(n, text);
    };
    c.showMissingData = [states, inner = callbacks.showMissingData](int n, bool missing) {
        // A slot that has left the run stays disconnected.
        if (enableSensor[n] == 1)
            states->set(n, missing ? SlotState::NoData : SlotState::Connected);
        inner(n, missing);
    };
    c.slotLost = [states, inner = callbacks.slotLost](int n, SlotLoss loss) {
        states->set(n, SlotState::Disconnected);
        inner(n, loss);
    };
    c.recordingStarted = [states, &publisher,
                          inner = callbacks.recordingStarted](const ProdParaBuf& values) {
        for (int n = 1; n <= kSensorSlots; ++n)
            if (enableSensor[n] == 1)
                states->set(n, SlotState::Connected);
        publisher.runState(RunState::Running, values);
        inner(values);
    };
    c.rowTaken = [&publisher, settings, inner = callbacks.rowTaken](const TakenRow& row) {
        publisher.rowWritten({row.slot, settings.slot[row.slot].name, row.when, row.values,
                              row.limits.setvalue, row.limits.tolerance, row.inTolerance});
        inner(row);
    };
    return c;
}

} // namespace orvix
