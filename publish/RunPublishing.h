// A recording run that also publishes: the run's callbacks, wrapped so that each row taken, each
// slot's status and the run's start reach the station's publisher as well.
#pragma once

#include "monitor/RecordingRun.h"
#include "publish/StationPublisher.h"

namespace orvix {

// `callbacks` still do all they did; `publisher` must outlive the run. The run's end (stopped)
// and its pauses are published by whoever ends or pauses it.
RunCallbacks PublishingCallbacks(RunCallbacks callbacks, StationPublisher& publisher,
                                 const RunSettings& settings);

} // namespace orvix
