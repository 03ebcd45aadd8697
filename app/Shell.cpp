/*
 * Builds, starts and tears down the program's windows. LoadPanels creates the configuration model,
 * the recording session and every panel, sets window owners, hides children and stretches them. It
 * then gives the tool window its parts, binds model and session to the panels, connects all
 * callbacks and installs the core's reporters, and it fails if a report has no receiver.
 * StartProgram places the pages and views, runs InitAll (link and state reset, address history,
 * startup configuration) and shows the main window. WinMain runs the event loop between
 * StartProgram and UnloadPanels, which deletes in reverse order of creation and skips the children
 * their windows delete.
 */
#include "app/Shell.h"

#include "access/ChangePwPanel.h"
#include "access/PasswordCallbacks.h"
#include "access/PasswordPanel.h"
#include "app/Branding.h"
#include "app/MainMenu.h"
#include "app/PanelCallbacks.h"
#include "app/ScopeCallbacks.h"
#include "app/ScopeLive.h"
#include "app/ToolMainPanel.h"
#include "base/AppState.h"
#include "base/EventWait.h"
#include "base/Reporter.h"
#include "calib/CalibCallbacks.h"
#include "calib/CalibPanel1.h"
#include "calib/CalibPanel2.h"
#include "calib/CalibPanel3.h"
#include "calib/ScaleAxisPanel.h"
#include "config/AddressHistory.h"
#include "config/ComConfPanel.h"
#include "config/ConfigurationBinding.h"
#include "config/ConfigurationCallbacks.h"
#include "config/ConfigurationMenu.h"
#include "config/ConfigurationModel.h"
#include "config/OutputPathConfPanel.h"
#include "config/ProdParaConfPanel.h"
#include "config/PublishConfPanel.h"
#include "config/RecordConfPanel.h"
#include "config/SensConfPanel.h"
#include "config/SensorConfiguration.h"
#include "link/InterfacePanel.h"
#include "link/TcpLink.h"
#include "monitor/MainPanel.h"
#include "monitor/RecordingSession.h"
#include "monitor/RunStatusBinding.h"
#include "monitor/SensorViewBinding.h"
#include "monitor/SensorViewPanel.h"
#include "protocol/Commands.h"
#include "protocol/Exchange.h"
#include "scope/ConnectionCallbacks.h"
#include "scope/DataPanel.h"
#include "scope/GfPanel.h"
#include "scope/LiveData.h"
#include "scope/ParaCallbacks.h"
#include "scope/ParaPanel.h"
#include "scope/TeachTablePanel.h"
#include "scope/VecPanel.h"
#include "toolkit/ChartLibrary.h"
#include "toolkit/Panels.h"
#include "toolkit/Popups.h"
#include "toolkit/ShowValue.h"
#include "toolkit/ToolWindow.h"
#include "toolkit/WindowPlacement.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

namespace orvix {

namespace {

// Page-button shades: the selected page's button is darker.
const QColor kPageButtonUnselected(224, 224, 224);
const QColor kPageButtonSelected(192, 192, 192);

// Positions (top, left) of the panels drawn inside the tool window and the main window.
// The main window's content begins below its menu bar, so the views that sit right below
// the menu bar are at its top.
constexpr int kPageAreaTop = 119, kPageAreaLeft = 8;
constexpr int kDataTop = 63, kDataLeft = 288;
// The sensor views fill the main window's content from its top-left corner.
constexpr int kViewTop = 0, kViewLeft = 0;
// The pages reach down, the live-data area down and right, to this far from the tool
// window's edges; the sensor views down to the slot lines of the main window.
const QSize kToolMargin(8, 8);

// Takes top before left, the reverse of QWidget::move's (x, y).
void place(QWidget* panel, int top, int left) {
    panel->move(left, top);
}

// The page buttons and pages are listed in the same order: connection, parameter, teach table,
// calibration. Each button therefore lines up with its page, and the two further calibration pages
// have no button of their own.
ToolWindowParts ToolWindowPartsOfPanels() {
    ToolWindowParts parts;
    parts.pageButtons = {panels().toolmainpanel->buttonConnect, panels().toolmainpanel->buttonPara,
                         panels().toolmainpanel->buttonTeachTable,
                         panels().toolmainpanel->buttonCalibration};
    parts.pages = {panels().interfacepanel, panels().parapanel, panels().ttpanel,
                   panels().calibpanel1};
    parts.furtherPages = {panels().calibpanel2, panels().calibpanel3};
    parts.markPageButton = [](QPushButton* button, bool selected) {
        panels().toolmainpanel->setPageButtonColour(button, selected ? kPageButtonSelected
                                                                     : kPageButtonUnselected);
    };
    // The connection page always opens with its accept button dimmed: only a successful try
    // makes the settings worth keeping.
    parts.pageShown = [](int page) {
        if (page == 1)
            panels().interfacepanel->buttonAccept->setEnabled(false);
    };
    parts.exchangeControls = {panels().toolmainpanel->buttonGo,
                              panels().toolmainpanel->buttonSend,
                              panels().toolmainpanel->buttonGet,
                              panels().toolmainpanel->selectRAM,
                              panels().toolmainpanel->selectEEPROM,
                              panels().toolmainpanel->selectFILE,
                              panels().datapanel->buttonProfile,
                              panels().interfacepanel->buttonTryToConnect,
                              panels().interfacepanel->buttonDiscard,
                              panels().calibpanel1->buttonStart,
                              panels().calibpanel1->buttonCalibToOtherSystem,
                              panels().calibpanel3->buttonSend};
    parts.timeoutFields = {panels().datapanel->status, panels().interfacepanel->status};
    parts.transferStatus = panels().toolmainpanel->transferStatus;
    // AcceptParameterPages is handed over as the hook for pages that have been transferred, so the
    // marks of unsent edits get cleared.
    parts.pagesTransferred = AcceptParameterPages;
    return parts;
}

// The slot number is passed on unchanged, so slotGroup works with the overall slot number. Slots
// up to kSlotsPerView belong to the first view and all higher slots to the second.
SensorViewPanel::SlotGroup& SlotView(int slot) {
    return (slot <= SensorViewPanel::kSlotsPerView ? panels().sens1234panel
                                                   : panels().sens5678panel)
        ->slotGroup(slot);
}

// What the core reports outside any call of the panels' making.
void InstallReporters() {
    // The status line is set only when the session's slotDisconnected returns false. The slot is
    // shown without data in either case.
    sensorDisconnected.install([](int slot) {
        if (!recordingSession->slotDisconnected(slot))
            SlotView(slot).status->setText(QStringLiteral("Sensor is Disconnected."));
        ShowSlotNoData(slot);
    });
    gfRawShown.install([](double gfRaw) { ShowValue(panels().calibpanel2->gfRaw, gfRaw); });
}

// Installing nullptr removes the receivers. UnloadPanels does this first, so no report reaches a
// panel once deletion has begun.
void UninstallReporters() {
    sensorDisconnected.install(nullptr);
    gfRawShown.install(nullptr);
}

// Missing lists the reporters that have no receiver. They are logged together, and LoadPanels then
// reports failure.
bool EveryReportReceived() {
    const QStringList missing = ReporterBase::Missing();
    if (!missing.isEmpty())
        qCritical("No receiver for: %s", qPrintable(missing.join(QStringLiteral(", "))));
    return missing.isEmpty();
}

// Each popup and side window opens over the window it belongs to. A window goes with its
// owner, so the owned ones are deleted first (UnloadPanels deletes in reverse order).
void OwnWindows() {
    for (QWidget* popup : {static_cast<QWidget*>(panels().sensconfpanel),
                           static_cast<QWidget*>(panels().prodparaconfpanel),
                           static_cast<QWidget*>(panels().outputpathconfpanel),
                           static_cast<QWidget*>(panels().recordconfpanel),
                           static_cast<QWidget*>(panels().publishconfpanel),
                           static_cast<QWidget*>(panels().passwordpanel),
                           static_cast<QWidget*>(panels().changepwpanel)})
        SetOwner(popup, panels().mainpanel);
    // The connection test popup is owned by the sensor configuration popup, not by the main
    // window, so it opens over that popup.
    SetOwner(panels().comconfpanel, panels().sensconfpanel);
    for (QWidget* window :
         {static_cast<QWidget*>(panels().gfpanel), static_cast<QWidget*>(panels().vecpanel),
          static_cast<QWidget*>(panels().scaleaxispanel)})
        SetOwner(window, panels().toolmainpanel);
}

// Delete in reverse order of creation: children before the windows that hold them.
template <typename T> void discard(T*& panel) {
    // Setting the pointer to null lets later reads through panels() see that the panel is gone
    // instead of a dangling pointer.
    delete panel;
    panel = nullptr;
}

} // namespace

// The model and the session are created first because the Bind calls below take them. OwnWindows
// runs only after every window it names exists.
bool LoadPanels() {
    configurationModel = new ConfigurationModel();
    recordingSession = new RecordingSession();
    panels().mainpanel = new MainPanel();
    panels().sens1234panel = new SensorViewPanel(1, panels().mainpanel->content);
    panels().sens5678panel = new SensorViewPanel(5, panels().mainpanel->content);
    panels().sensconfpanel = new SensConfPanel();
    panels().prodparaconfpanel = new ProdParaConfPanel();
    panels().outputpathconfpanel = new OutputPathConfPanel();
    panels().recordconfpanel = new RecordConfPanel();
    panels().publishconfpanel = new PublishConfPanel();
    panels().comconfpanel = new ComConfPanel();
    panels().toolmainpanel = new ToolMainPanel();
    panels().parapanel = new ParaPanel(panels().toolmainpanel->content);
    panels().ttpanel = new TeachTablePanel(panels().toolmainpanel->content);
    panels().datapanel = new DataPanel(panels().toolmainpanel->content);
    panels().interfacepanel = new InterfacePanel(panels().toolmainpanel->content);
    panels().calibpanel1 = new CalibPanel1(panels().toolmainpanel->content);
    panels().calibpanel2 = new CalibPanel2(panels().toolmainpanel->content);
    panels().calibpanel3 = new CalibPanel3(panels().toolmainpanel->content);
    panels().gfpanel = new GfPanel();
    panels().vecpanel = new VecPanel();
    panels().scaleaxispanel = new ScaleAxisPanel();
    panels().passwordpanel = new PasswordPanel();
    panels().changepwpanel = new ChangePwPanel();
    OwnWindows();

    // Children are visible with their parent unless hidden; the pages start hidden and
    // are displayed one at a time by ShowChildPanel.
    for (QWidget* child :
         {static_cast<QWidget*>(panels().sens1234panel),
          static_cast<QWidget*>(panels().sens5678panel), static_cast<QWidget*>(panels().parapanel),
          static_cast<QWidget*>(panels().ttpanel), static_cast<QWidget*>(panels().datapanel),
          static_cast<QWidget*>(panels().interfacepanel),
          static_cast<QWidget*>(panels().calibpanel1), static_cast<QWidget*>(panels().calibpanel2),
          static_cast<QWidget*>(panels().calibpanel3)})
        child->hide();

    // The pages stretch only downwards. The live-data area and the third calibration page stretch
    // both ways, and the sensor views leave kSlotBandRoom free at the bottom for the slot lines.
    for (QWidget* page :
         {static_cast<QWidget*>(panels().parapanel), static_cast<QWidget*>(panels().ttpanel),
          static_cast<QWidget*>(panels().interfacepanel),
          static_cast<QWidget*>(panels().calibpanel1), static_cast<QWidget*>(panels().calibpanel2)})
        Stretch(page, Qt::Vertical, kToolMargin);
    for (QWidget* area :
         {static_cast<QWidget*>(panels().datapanel), static_cast<QWidget*>(panels().calibpanel3)})
        Stretch(area, Qt::Horizontal | Qt::Vertical, kToolMargin);
    for (QWidget* view : {static_cast<QWidget*>(panels().sens1234panel),
                          static_cast<QWidget*>(panels().sens5678panel)})
        Stretch(view, Qt::Horizontal | Qt::Vertical, QSize(0, MainPanel::kSlotBandRoom));
    // The tool window gets its parts before any callback is connected.
    InstallToolWindow(ToolWindowPartsOfPanels());
    BindConfigurationPanels(*configurationModel);
    BindSensorViews(*configurationModel);
    BindRunStatus(*recordingSession);
    ConnectMenuCallbacks();
    ConnectPanelCallbacks();
    ConnectConfigurationCallbacks();
    ConnectPasswordCallbacks();
    ConnectScopeParaCallbacks();
    // The settings the calibration shows on the parameter page are those it sends.
    ConnectCalibCallbacks(
        {GetPanelValues,
         [](const ParameterSet& set) {
             SetPanelValues(set);
             AcceptParameterPages();
         },
         [](const ChannelReadings& readings) { ShowRawChannels(readings.chRef, readings.chDir); }});
    ConnectScopeLiveCallbacks();
    InstallReporters();
    // On failure the panels stay loaded: StartProgram returns -1, and WinMain returns without
    // running UnloadPanels.
    return EveryReportReceived();
}

// Uninstalling comes first so no report arrives during deletion. Windows are deleted in reverse
// order of creation, with the model and the session last. The tool pages and sensor views are only
// set to null, because their parent windows delete them.
void UnloadPanels() {
    UninstallReporters();
    UninstallToolWindow();
    discard(panels().changepwpanel);
    discard(panels().passwordpanel);
    discard(panels().scaleaxispanel);
    discard(panels().vecpanel);
    discard(panels().gfpanel);
    // The tool pages and the sensor views belong to their windows.
    panels().calibpanel3 = nullptr;
    panels().calibpanel2 = nullptr;
    panels().calibpanel1 = nullptr;
    panels().interfacepanel = nullptr;
    panels().datapanel = nullptr;
    panels().ttpanel = nullptr;
    panels().parapanel = nullptr;
    discard(panels().toolmainpanel);
    discard(panels().comconfpanel);
    discard(panels().publishconfpanel);
    discard(panels().recordconfpanel);
    discard(panels().outputpathconfpanel);
    discard(panels().prodparaconfpanel);
    discard(panels().sensconfpanel);
    panels().sens5678panel = nullptr;
    panels().sens1234panel = nullptr;
    discard(panels().mainpanel);
    discard(recordingSession);
    discard(configurationModel);
}

// The pages are placed before InitAll runs, and the sensor views after it. A failed load returns
// -1 before anything is shown.
int StartProgram() {
    if (!LoadPanels())
        return -1;
    for (QWidget* page :
         {static_cast<QWidget*>(panels().parapanel), static_cast<QWidget*>(panels().ttpanel),
          static_cast<QWidget*>(panels().interfacepanel),
          static_cast<QWidget*>(panels().calibpanel1), static_cast<QWidget*>(panels().calibpanel2)})
        place(page, kPageAreaTop, kPageAreaLeft);
    place(panels().calibpanel3, kDataTop, kDataLeft);
    place(panels().datapanel, kDataTop, kDataLeft);
    ShowChildPanel(2);
    panels().datapanel->show();
    InitAll();
    place(panels().sens1234panel, kViewTop, kViewLeft);
    place(panels().sens5678panel, kViewTop, kViewLeft);
    panels().sens1234panel->show();
    panels().mainpanel->show();
    panels().sens1234panel->show();
    return 0;
}

// started runs once the windows are shown and before the event loop begins; an empty function is
// skipped. UnloadPanels runs after the loop ends.
int WinMain(const std::function<void()>& started) {
    if (StartProgram() < 0)
        return -1;
    if (started)
        started();
    QApplication::exec();
    UnloadPanels();
    return 0;
}

// The title suffix is appended on every call. The connection page is set to TCP/IP on the local
// host at scopePort, and InitConnectPanel then sets up the page from these values.
void ShowAsDemo(quint16 scopePort) {
    for (QWidget* window :
         {static_cast<QWidget*>(panels().mainpanel), static_cast<QWidget*>(panels().toolmainpanel)})
        window->setWindowTitle(window->windowTitle() +
                               QStringLiteral(" - DEMO with simulated sensors"));
    panels().interfacepanel->linkSelector->setCurrentIndex(kLinkTcpIp);
    panels().interfacepanel->hostField->setEditText(QStringLiteral("127.0.0.1"));
    panels().interfacepanel->portNumber->setText(QString::number(scopePort));
    InitConnectPanel();
    // Discard goes back to the demo sensor, not to the settings the page started with.
    RememberConnectSettings();
}

// The loop runs from slot 0 through kSensorSlots inclusive, so it clears kSensorSlots + 1 links.
// The scope's link only gets its COM port set to 1.
void InitAll() {
    Links().scope().settings.comPort = 1;
    for (int slot = 0; slot <= kSensorSlots; ++slot)
        Links()[slot].tcpOpen = false;
    target = RAM;
    poll = 0;

    proj_dir = ProjectDirectory();
    panels().datapanel->status->setText(QStringLiteral("NO CONNECTION SELECTED"));

    ShowLogo(0);
    // An empty string means the address history file could be used. Otherwise the operator is told
    // why not, and the lists start empty.
    const QString historyProblem = InitIpComboBox();
    if (!historyProblem.isEmpty())
        MessagePopup(QStringLiteral("ATTENTION!"),
                     QStringLiteral("The address history file\n%1\ncannot be used. %2.\n"
                                    "The address lists start empty.")
                         .arg(IpComboBoxFileName(), historyProblem));
    InitPasswordPanel();
    InitConnectPanel();
    // Discard before the page was ever opened goes back to the start settings.
    RememberConnectSettings();

    // The startup configuration is loaded only if its file exists in the project directory.
    // InitConfigurationPanel runs in either case.
    file_name = ProjectFile(QStringLiteral("StartupFile.cfg"));
    if (QFileInfo::exists(file_name))
        LoadConfigurationFileFromDisk();
    InitConfigurationPanel();
}

} // namespace orvix
