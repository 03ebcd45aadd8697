#include "app/ScopeLive.h"

#include "app/ToolMainPanel.h"
#include "scope/LiveData.h"
#include "scope/TeachTableCallbacks.h"
#include "toolkit/Panels.h"

#include <QPushButton>

namespace orvix {

void ConnectScopeLiveCallbacks() {
    QObject::connect(toolmainpanel->buttonGo, &QPushButton::clicked, toolmainpanel, CBF_ButtonGo);
    QObject::connect(toolmainpanel->buttonStop, &QPushButton::clicked, toolmainpanel,
                     CBF_ButtonStop);
    ConnectLiveDataCallbacks();
    ConnectTeachTableCallbacks();
}

} // namespace orvix
