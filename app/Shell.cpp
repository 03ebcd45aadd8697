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

const QColor kPageUnselected(224, 224, 224);
const QColor kPageSelected(192, 192, 192);

// Positions (top, left) of the panels drawn inside the tool window and the main window.
// The main window's content begins below its menu bar, so the views that sit right below
// the menu bar are at its top.
constexpr int kPageTop = 119, kPageLeft = 8;
constexpr int kDataTop = 63, kDataLeft = 288;
constexpr int kViewTop = 0, kViewLeft = 0;
// The pages reach down, the live-data area down and right, to this far from the tool
// window's edges; the sensor views down to the slot lines of the main window.
const QSize kToolMargin(8, 8);

void place(QWidget* panel, int top, int left) {
    panel->move(left, top);
}

ToolWindowParts ToolWindowPartsOfPanels() {
    ToolWindowParts parts;
    parts.pageButtons = {toolmainpanel->buttonConnect, toolmainpanel->buttonPara,
                         toolmainpanel->buttonTeachTable, toolmainpanel->buttonCalibration};
    parts.pages = {interfacepanel, parapanel, ttpanel, calibpanel1};
    parts.furtherPages = {calibpanel2, calibpanel3};
    parts.markPageButton = [](QPushButton* button, bool selected) {
        toolmainpanel->setPageButtonColour(button, selected ? kPageSelected : kPageUnselected);
    };
    // The connection page always opens with its accept button dimmed: only a successful try
    // makes the settings worth keeping.
    parts.pageShown = [](int page) {
        if (page == 1)
            interfacepanel->buttonAccept->setEnabled(false);
    };
    parts.exchangeControls = {toolmainpanel->buttonGo,
                              toolmainpanel->buttonSend,
                              toolmainpanel->buttonGet,
                              toolmainpanel->selectRAM,
                              toolmainpanel->selectEEPROM,
                              toolmainpanel->selectFILE,
                              datapanel->buttonProfile,
                              interfacepanel->buttonTryToConnect,
                              interfacepanel->buttonDiscard,
                              calibpanel1->buttonStart,
                              calibpanel1->buttonCalibToOtherSystem,
                              calibpanel3->buttonSend};
    parts.timeoutFields = {datapanel->status, interfacepanel->status};
    parts.transferStatus = toolmainpanel->transferStatus;
    parts.pagesTransferred = AcceptParameterPages;
    return parts;
}

SensorViewPanel::SlotGroup& SlotView(int slot) {
    return (slot <= SensorViewPanel::kSlotsPerView ? sens1234panel : sens5678panel)
        ->slotGroup(slot);
}

// What the core reports outside any call of the panels' making.
void InstallReporters() {
    sensorDisconnected.install([](int slot) {
        if (!recordingSession->slotDisconnected(slot))
            SlotView(slot).status->setText(QStringLiteral("Sensor is Disconnected."));
        ShowSlotNoData(slot);
    });
    gfRawShown.install([](double gfRaw) { ShowValue(calibpanel2->gfRaw, gfRaw); });
}

void UninstallReporters() {
    sensorDisconnected.install(nullptr);
    gfRawShown.install(nullptr);
}

bool EveryReportReceived() {
    const QStringList missing = ReporterBase::Missing();
    if (!missing.isEmpty())
        qCritical("No receiver for: %s", qPrintable(missing.join(QStringLiteral(", "))));
    return missing.isEmpty();
}

// Each popup and side window opens over the window it belongs to. A window goes with its
// owner, so the owned ones are deleted first (UnloadPanels deletes in reverse order).
void OwnWindows() {
    for (QWidget* popup :
         {static_cast<QWidget*>(sensconfpanel), static_cast<QWidget*>(prodparaconfpanel),
          static_cast<QWidget*>(outputpathconfpanel), static_cast<QWidget*>(recordconfpanel),
          static_cast<QWidget*>(publishconfpanel), static_cast<QWidget*>(passwordpanel),
          static_cast<QWidget*>(changepwpanel)})
        SetOwner(popup, mainpanel);
    SetOwner(comconfpanel, sensconfpanel);
    for (QWidget* window : {static_cast<QWidget*>(gfpanel), static_cast<QWidget*>(vecpanel),
                            static_cast<QWidget*>(scaleaxispanel)})
        SetOwner(window, toolmainpanel);
}

// Delete in reverse order of creation: children before the windows that hold them.
template <typename T> void discard(T*& panel) {
    delete panel;
    panel = nullptr;
}

} // namespace

bool LoadPanels() {
    configurationModel = new ConfigurationModel();
    recordingSession = new RecordingSession();
    mainpanel = new MainPanel();
    sens1234panel = new SensorViewPanel(1, mainpanel->content);
    sens5678panel = new SensorViewPanel(5, mainpanel->content);
    sensconfpanel = new SensConfPanel();
    prodparaconfpanel = new ProdParaConfPanel();
    outputpathconfpanel = new OutputPathConfPanel();
    recordconfpanel = new RecordConfPanel();
    publishconfpanel = new PublishConfPanel();
    comconfpanel = new ComConfPanel();
    toolmainpanel = new ToolMainPanel();
    parapanel = new ParaPanel(toolmainpanel->content);
    ttpanel = new TeachTablePanel(toolmainpanel->content);
    datapanel = new DataPanel(toolmainpanel->content);
    interfacepanel = new InterfacePanel(toolmainpanel->content);
    calibpanel1 = new CalibPanel1(toolmainpanel->content);
    calibpanel2 = new CalibPanel2(toolmainpanel->content);
    calibpanel3 = new CalibPanel3(toolmainpanel->content);
    gfpanel = new GfPanel();
    vecpanel = new VecPanel();
    scaleaxispanel = new ScaleAxisPanel();
    passwordpanel = new PasswordPanel();
    changepwpanel = new ChangePwPanel();
    OwnWindows();

    // Children are visible with their parent unless hidden; the pages start hidden and
    // are displayed one at a time by ShowChildPanel.
    for (QWidget* child :
         {static_cast<QWidget*>(sens1234panel), static_cast<QWidget*>(sens5678panel),
          static_cast<QWidget*>(parapanel), static_cast<QWidget*>(ttpanel),
          static_cast<QWidget*>(datapanel), static_cast<QWidget*>(interfacepanel),
          static_cast<QWidget*>(calibpanel1), static_cast<QWidget*>(calibpanel2),
          static_cast<QWidget*>(calibpanel3)})
        child->hide();

    for (QWidget* page : {static_cast<QWidget*>(parapanel), static_cast<QWidget*>(ttpanel),
                          static_cast<QWidget*>(interfacepanel), static_cast<QWidget*>(calibpanel1),
                          static_cast<QWidget*>(calibpanel2)})
        Stretch(page, Qt::Vertical, kToolMargin);
    for (QWidget* area : {static_cast<QWidget*>(datapanel), static_cast<QWidget*>(calibpanel3)})
        Stretch(area, Qt::Horizontal | Qt::Vertical, kToolMargin);
    for (QWidget* view :
         {static_cast<QWidget*>(sens1234panel), static_cast<QWidget*>(sens5678panel)})
        Stretch(view, Qt::Horizontal | Qt::Vertical, QSize(0, MainPanel::kSlotBandRoom));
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
    return EveryReportReceived();
}

void UnloadPanels() {
    UninstallReporters();
    UninstallToolWindow();
    discard(changepwpanel);
    discard(passwordpanel);
    discard(scaleaxispanel);
    discard(vecpanel);
    discard(gfpanel);
    // The tool pages and the sensor views belong to their windows.
    calibpanel3 = nullptr;
    calibpanel2 = nullptr;
    calibpanel1 = nullptr;
    interfacepanel = nullptr;
    datapanel = nullptr;
    ttpanel = nullptr;
    parapanel = nullptr;
    discard(toolmainpanel);
    discard(comconfpanel);
    discard(publishconfpanel);
    discard(recordconfpanel);
    discard(outputpathconfpanel);
    discard(prodparaconfpanel);
    discard(sensconfpanel);
    sens5678panel = nullptr;
    sens1234panel = nullptr;
    discard(mainpanel);
    discard(recordingSession);
    discard(configurationModel);
}

int StartProgram() {
    if (!LoadPanels())
        return -1;
    for (QWidget* page : {static_cast<QWidget*>(parapanel), static_cast<QWidget*>(ttpanel),
                          static_cast<QWidget*>(interfacepanel), static_cast<QWidget*>(calibpanel1),
                          static_cast<QWidget*>(calibpanel2)})
        place(page, kPageTop, kPageLeft);
    place(calibpanel3, kDataTop, kDataLeft);
    place(datapanel, kDataTop, kDataLeft);
    ShowChildPanel(2);
    datapanel->show();
    InitAll();
    place(sens1234panel, kViewTop, kViewLeft);
    place(sens5678panel, kViewTop, kViewLeft);
    sens1234panel->show();
    mainpanel->show();
    sens1234panel->show();
    return 0;
}

int WinMain(const std::function<void()>& started) {
    if (StartProgram() < 0)
        return -1;
    if (started)
        started();
    QApplication::exec();
    UnloadPanels();
    return 0;
}

void ShowAsDemo(quint16 scopePort) {
    for (QWidget* window : {static_cast<QWidget*>(mainpanel), static_cast<QWidget*>(toolmainpanel)})
        window->setWindowTitle(window->windowTitle() +
                               QStringLiteral(" - DEMO with simulated sensors"));
    interfacepanel->linkSelector->setCurrentIndex(kLinkTcpIp);
    interfacepanel->hostField->setEditText(QStringLiteral("127.0.0.1"));
    interfacepanel->portNumber->setText(QString::number(scopePort));
    InitConnectPanel();
    // Discard goes back to the demo sensor, not to the settings the page started with.
    RememberConnectSettings();
}

void InitAll() {
    anzpara = 140;
    anzframe = 18;
    anzVec = 31;
    anzOut = 5;
    Links().scope().settings.comPort = 1;
    for (int slot = 0; slot <= kSensorSlots; ++slot)
        Links()[slot].tcpOpen = false;
    sync = 85;
    order = kCmdWriteParameters;
    target = RAM;
    poll = 0;

    proj_dir = ProjectDirectory();
    datapanel->status->setText(QStringLiteral("NO CONNECTION SELECTED"));

    ShowLogo(0);
    const QString historyProblem = InitIpComboBox();
    if (!historyProblem.isEmpty())
        MessagePopup(QStringLiteral("ATTENTION!"),
                     QStringLiteral("The address history file\n%1\ncannot be used. %2.\n"
                                    "The address lists start empty.")
                         .arg(ipComboBoxFileName, historyProblem));
    InitPasswordPanel();
    InitConnectPanel();
    // Discard before the page was ever opened goes back to the start settings.
    RememberConnectSettings();

    file_name = ProjectFile(QStringLiteral("StartupFile.cfg"));
    if (QFileInfo::exists(file_name))
        LoadConfigurationFileFromDisk();
    InitConfigurationPanel();
}

} // namespace orvix
