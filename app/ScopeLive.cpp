/*
 * Connects GO and STOP of the tool window to the live-data callbacks, then has the live-data area
 * and the teach table page connect their own controls.
 */
#include "app/ScopeLive.h"

#include "app/ToolMainPanel.h"
#include "scope/LiveData.h"
#include "scope/TeachTableCallbacks.h"
#include "toolkit/Panels.h"

#include <QPushButton>

namespace orvix {

void ConnectScopeLiveCallbacks() {
    QObject::connect(panels().toolmainpanel->buttonGo, &QPushButton::clicked,
                     panels().toolmainpanel, CBF_ButtonGo);
    QObject::connect(panels().toolmainpanel->buttonStop, &QPushButton::clicked,
                     panels().toolmainpanel, CBF_ButtonStop);
    ConnectLiveDataCallbacks();
    ConnectTeachTableCallbacks();
}

} // namespace orvix
