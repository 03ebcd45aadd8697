#include "calib/CalibCallbacks.h"

#include "base/AppState.h"
#include "base/Clock.h"
#include "base/EventWait.h"
#include "calib/CalibExchanges.h"
#include "calib/CalibPanel1.h"
#include "calib/CalibPanel2.h"
#include "calib/CalibPanel3.h"
#include "calib/CalibTableFile.h"
#include "calib/ScaleAxisPanel.h"
#include "protocol/ParameterBlock.h"
#include "toolkit/Accessibility.h"
#include "toolkit/ChartLibrary.h"
#include "toolkit/PanelWidgets.h"
#include "toolkit/Panels.h"
#include "toolkit/Popups.h"
#include "toolkit/ShowValue.h"
#include "toolkit/ToolWindow.h"
#include "toolkit/WindowPlacement.h"

#include <QDoubleSpinBox>
#include <QEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>

namespace orvix {

namespace {

const QString kInfo = QStringLiteral("INFO!");
const QString kStartQuestion = QStringLiteral(
    " Make sure that the sensor shines \n on the reference target with gloss factor 100 units! ");
const QString kOtherSystemQuestion = QStringLiteral("Was CALIBRATION WITH REF=100 OK?");
const QString kWrongCellText =
    QStringLiteral("Wrong cell selected! \r\nOnly cells in columne ORVIX-VALUE can be selected! "
                   "\r\nBut without cell 0 and cell 2000.0! ");
const QString kCalculatedText =
    QStringLiteral("Calculation successful. \nCalibration data can be saved to EEPROM of sensor.");
const QString kSavedText = QStringLiteral("Calibration data were saved to EE.");
const QString kSaveFailedText = QStringLiteral("Calibration failed.");
const QString kCannotSaveText =
    QStringLiteral("Datas can not be saved. \nCheck grid and repeat calculation.");
const QString kXAxisText = QStringLiteral("X AXIS MIN must be lower than X AXIS MAX");
const QString kYAxisText = QStringLiteral("Y AXIS MIN must be lower than Y AXIS MAX");

const QColor kBusy(0xFF, 0x00, 0x00);
const QColor kIdle(0xE0, 0xE0, 0xE0);
const QColor kCurveColour(0x00, 0x00, 0xFF);
const QColor kIdentityColour(0x00, 0xFF, 0x00);
// The table's value pairs, the points the curve joins, as dots over the curve.
const QColor kTablePointColour(0xC0, 0x00, 0x00);
constexpr double kTablePointSize = 7.0;

// Settings sent when the pages of the calibration to another system are entered: DYN,
// evaluation on GF, continuous.
constexpr CalibSettings kOtherSystemSettings{1, 4096, 1, 0};

constexpr double kXAxisReset = 2100.0, kYAxisReset = 2200.0;

// A page left while an exchange waits (GO on the calibration pages) puts the settings back
// once the exchange has ended; it looks again this often. A tenth of a second is unnoticed
// beside the 3 s an exchange may take.
constexpr double kIdleRetrySeconds = 0.1;

// The first and last rows hold the anchors; only the rows between take the live value.
constexpr int kFirstFreeRow = 1;
constexpr int kLastFreeRow = kCalibRows - 2;

void RestoreWhenIdle();

// What the calibration pages keep while they live: the way to the parameter page, the
// settings they put back, whether the sensor runs on the settings of the calibration to
// another system, and the curve last calculated. A child of the first calibration page, so new
// pages start afresh.
class CalibrationPages : public QObject {
public:
    static constexpr char kName[] = "calibration pages";

    CalibrationPages(CalibPageLinks pageLinks, QObject* page)
        : QObject(page), links(std::move(pageLinks)) {
        setObjectName(QString::fromLatin1(kName));
    }

    CalibPageLinks links;
    CalibSettings saved{};
    // Set while the sensor runs on the settings of the calibration to another system, which
    // CLOSE CALIBRATION puts back to those the calibration page was opened with.
    bool otherSystemSettingsSent = false;
    u16 calibok = 0;                          // see CalibOk
    u16 gridok = 0;                           // see GridOk
    CalibCurve biasBuf{};                     // see BiasBuf
    ClockTimer restoreLater{RestoreWhenIdle}; // a restore waiting for the exchange to end
};

// Found by name: the class has no meta-object of its own to be found by.
CalibrationPages& Pages() {
    QObject* pages = panels().calibpanel1->findChild<QObject*>(
        QString::fromLatin1(CalibrationPages::kName), Qt::FindDirectChildrenOnly);
    return *static_cast<CalibrationPages*>(pages);
}

CalibSettings SettingsOf(const ParameterSet& set) {
    return {set[kPmod], set[kAverage], set[kEvalmode], set[kTrigger]};
}

void ApplySettings(ParameterSet& set, const CalibSettings& settings) {
    set[kPmod] = settings.pmod;
    set[kAverage] = settings.average;
    set[kEvalmode] = settings.evalmode;
    set[kTrigger] = settings.trigger;
}

// The settings the search and the final measurement send, shown first on the parameter
// page; false, with the timeout handling done, when the sensor did not echo them.
bool SendShownSettings(const ParameterSet& set) {
    Pages().links.showParameterPage(set);
    const ExchangeOutcome sent = SendCalibPara(set);
    if (sent.done())
        return true;
    SetPopupTimeout(sent.cause);
    return false;
}

// The parameter page's set with the saved settings put back, shown and sent.
bool RestoreSettings() {
    ParameterSet set = Pages().links.readParameterPage();
    ApplySettings(set, Pages().saved);
    return SendShownSettings(set);
}

// The settings put back with the exchange controls dimmed; false when the sensor did not
// echo them (the operator is then on the connection page).
bool RestoreSettingsDimmed() {
    SetButtonsDimmed(1);
    const bool restored = RestoreSettings();
    SetButtonsDimmed(0);
    return restored;
}

void RestoreWhenIdle() {
    if (WaitInProgress())
        Pages().restoreLater.start(kIdleRetrySeconds);
    else
        static_cast<void>(RestoreSettingsDimmed()); // a failure has shown TIMEOUT
}

std::optional<ChannelReadings> ReadingAfter(double settlingSeconds) {
    static_cast<void>(Delay(settlingSeconds));
    ChannelReadings readings;
    if (const ExchangeOutcome read = ReadCalibFrame(readings); !read.done()) {
        SetPopupTimeout(read.cause);
        return std::nullopt;
    }
    Pages().links.showRawChannels(readings);
    ProcessSystemEvents();
    return readings;
}

bool Confirm(u16 reached, const ChannelReadings& final) {
    const ExchangeOutcome confirmed = ConfirmCalibration(reached, final);
    if (confirmed.done())
        return true;
    SetPopupTimeout(confirmed.cause);
    return false;
}

// The reference calibration's steps on `set`, the settings it sends, which the parameter
// page shows as they change.
ReferenceCalibrationSteps StepsOn(ParameterSet& set) {
    ReferenceCalibrationSteps steps;
    steps.measure = [&set](u16 atPower) -> std::optional<ChannelReadings> {
        set[kPower] = atPower;
        if (!SendShownSettings(set))
            return std::nullopt;
        return ReadingAfter(kSearchSettlingSeconds);
    };
    steps.showPower = [&set](u16 reached) {
        set[kPower] = reached;
        panels().calibpanel1->power->setValue(reached);
        Pages().links.showParameterPage(set);
    };
    steps.measureFinal = [&set]() -> std::optional<ChannelReadings> {
        set[kAverage] = kFinalAverage;
        if (!SendShownSettings(set))
            return std::nullopt;
        return ReadingAfter(kFinalSettlingSeconds);
    };
    steps.restoreSettings = [&set] {
        ApplySettings(set, Pages().saved);
        return SendShownSettings(set);
    };
    steps.confirm = Confirm;
    return steps;
}

void StartCalibrationRef100() {
    if (ConfirmPopup(QStringLiteral("START CALIBRATION!"), kStartQuestion) != 1)
        return;
    ParameterSet set = Pages().links.readParameterPage();
    ApplySettings(set, kSearchSettings);
    set[kPower] = kSearchStartPower;
    Pages().links.showParameterPage(set);
    const ReferenceResult result = RunReferenceCalibration(StepsOn(set));
    if (result.calibok)
        Pages().calibok = *result.calibok;
    if (!result.message.isEmpty())
        MessagePopup(kAttentionTitle, result.message);
}

// Runs `work` with the exchange buttons dimmed and `button` red.
template <typename Work> void Busy(QPushButton* button, Work work) {
    SetButtonsDimmed(1);
    SetButtonColour(button, kBusy);
    work();
    SetButtonColour(button, kIdle);
    SetButtonsDimmed(0);
}

QTableWidgetItem* Cell(int row, int column) {
    QTableWidgetItem* item = panels().calibpanel2->table->item(row, column);
    if (!item) {
        item = ShownTextCell();
        panels().calibpanel2->table->setItem(row, column, item);
    }
    return item;
}

void SelectRefused(const CalibCell& cell) {
    QTableWidget* table = panels().calibpanel2->table;
    table->setFocus();
    table->clearSelection();
    if (cell.column == kWholeRow) {
        table->selectRow(cell.row);
        return;
    }
    table->setCurrentCell(cell.row, cell.column);
}

// The pairs of the table that the curve was calculated from; cells marked not selected are
// no points.
void DrawTablePoints(QCustomPlot* graph) {
    const CalibTable table = TableOnPage();
    QVector<double> x, y;
    for (int row = 0; row < kCalibRows; ++row) {
        const double orvix = table.cell[row][kColumnOrvixValue];
        const double other = table.cell[row][kColumnOtherSystem];
        if (orvix == kNotSelected || other == kNotSelected)
            continue;
        x << orvix;
        y << other;
    }
    QCPGraph* points = graph->addGraph();
    points->setName(QStringLiteral("table points"));
    points->setLineStyle(QCPGraph::lsNone);
    points->setScatterStyle(
        QCPScatterStyle(QCPScatterStyle::ssDisc, kTablePointColour, kTablePointSize));
    points->setData(x, y);
}

void DrawCurve() {
    QVector<double> x(kCurvePoints), y(kCurvePoints);
    for (int i = 0; i < kCurvePoints; ++i) {
        x[i] = static_cast<double>(i) / kCalibScale;
        y[i] = static_cast<double>(Pages().biasBuf[i]) / kCalibScale;
    }
    QCustomPlot* graph = panels().calibpanel3->graph;
    graph->clearGraphs();
    QCPGraph* curve = graph->addGraph();
    curve->setName(QStringLiteral("calibration curve"));
    curve->setPen(QPen(kCurveColour));
    curve->setData(x, y, true);
    QCPGraph* identity = graph->addGraph();
    identity->setName(QStringLiteral("identity line"));
    identity->setPen(QPen(kIdentityColour));
    identity->setData(x, x, true);
    DrawTablePoints(graph);
    graph->replot(QCustomPlot::rpQueuedReplot);
}

// One axis of the graph from its minimum and maximum; false when they do not make a range.
bool SetAxisRange(QCPAxis* axis, double minimum, double maximum, const QString& refusal) {
    if (maximum > minimum) {
        axis->setRange(minimum, maximum);
        return true;
    }
    MessagePopup(kAttentionTitle, refusal);
    return false;
}

FileDialogOptions TableFileDialog(FileDialogMode mode) {
    FileDialogOptions options;
    options.directory = proj_dir;
    options.defaultName = kCalibTableFileName;
    options.filter = QStringLiteral("*.cfg");
    options.title = QStringLiteral("calib");
    options.mode = mode;
    return options;
}

// The path the operator chose for the table file, or empty when the dialog was cancelled.
QString ChooseTableFile(FileDialogMode mode) {
    QString path;
    if (FileSelectPopup(TableFileDialog(mode), path) == 0)
        return {};
    file_name = path;
    return path;
}

// The graph opens the axis window on a double click.
class GraphDoubleClick : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonDblClick &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            CBF_GraphCalibBuf();
        return false;
    }
};

// The axis window shows the ranges a wheel or a drag on the graph gave it.
void FollowZoomInAxisWindow() {
    const auto follow = [](QCPAxis* axis, QDoubleSpinBox* minimum, QDoubleSpinBox* maximum) {
        QObject::connect(axis, qOverload<const QCPRange&>(&QCPAxis::rangeChanged),
                         panels().scaleaxispanel, [minimum, maximum](const QCPRange& range) {
                             ShowValue(minimum, range.lower);
                             ShowValue(maximum, range.upper);
                         });
    };
    follow(panels().calibpanel3->graph->xAxis, panels().scaleaxispanel->xMin,
           panels().scaleaxispanel->xMax);
    follow(panels().calibpanel3->graph->yAxis, panels().scaleaxispanel->yMin,
           panels().scaleaxispanel->yMax);
}

} // namespace

CalibSettings SavedCalibSettings() {
    return Pages().saved;
}

u16 CalibOk() {
    return Pages().calibok;
}

u16 GridOk() {
    return Pages().gridok;
}

const CalibCurve& BiasBuf() {
    return Pages().biasBuf;
}

void CBF_ButtonCalibrate() {
    Pages().calibok = 0;
    // Back on the page without CLOSE CALIBRATION, the sensor still runs on the settings of
    // the calibration to another system: the copies keep what is to be put back.
    if (!Pages().otherSystemSettingsSent)
        Pages().saved = SettingsOf(Pages().links.readParameterPage());
    ShowChildPanel(kCalibrationPage);
}

void CBF_ButtonStartCalib() {
    Busy(panels().calibpanel1->buttonStart, StartCalibrationRef100);
}

void CBF_ButtonCalibToOtherSystem() {
    if (ConfirmPopup(QStringLiteral("CONFIRM!"), kOtherSystemQuestion) != 1)
        return;
    panels().calibpanel2->show();
    panels().calibpanel2->raise();
    panels().calibpanel3->show();
    panels().calibpanel3->raise();
    panels().calibpanel1->hide();
    ParameterSet set = Pages().links.readParameterPage();
    ApplySettings(set, kOtherSystemSettings);
    // Even an unanswered send may have reached the sensor: put back on leaving all the same.
    Pages().otherSystemSettingsSent = true;
    if (SendShownSettings(set))
        Pages().gridok = 0;
}

void CBF_ButtonCloseCalibration() {
    if (Pages().otherSystemSettingsSent && WaitInProgress()) {
        static_cast<void>(LeaveCalibration()); // GO ends first; the settings go back after it
    } else if (Pages().otherSystemSettingsSent) {
        Pages().otherSystemSettingsSent = false;
        bool restored = false;
        Busy(panels().calibpanel1->buttonCloseCalibration,
             [&restored] { restored = RestoreSettings(); });
        // A sensor that did not answer has put the operator on the connection page.
        if (!restored)
            return;
    }
    ShowChildPanel(kParameterPage);
}

bool LeaveCalibration() {
    if (!Pages().otherSystemSettingsSent)
        return true;
    Pages().otherSystemSettingsSent = false;
    if (!WaitInProgress())
        return RestoreSettingsDimmed();
    poll = 0; // the continuous read ends after its pass; then the settings go back
    Pages().restoreLater.start(kIdleRetrySeconds);
    return true;
}

void CBF_ButtonAssignCal2() {
    QTableWidget* table = panels().calibpanel2->table;
    const int row = table->currentRow();
    if (table->currentColumn() != kColumnOrvixValue || row < kFirstFreeRow || row > kLastFreeRow) {
        MessagePopup(kInfo, kWrongCellText);
        return;
    }
    // What the operator saw when pressing the button, not a frame that came in since.
    Cell(row, kColumnOrvixValue)->setData(Qt::EditRole, panels().calibpanel2->gfRaw->value());
}

void CBF_ButtonResetCalibTable() {
    ShowTable(CalibTable{});
}

void CBF_ButtonGetFileFromDisk() {
    const QString path = ChooseTableFile(FileDialogMode::Load);
    if (path.isEmpty())
        return;
    CalibTable table = TableOnPage();
    QString why;
    if (!LoadCalibTableFile(path, table, why)) {
        MessagePopup(kAttentionTitle, why);
        return;
    }
    ShowTable(table);
}

void CBF_ButtonSaveFileToDisk() {
    const QString path = ChooseTableFile(FileDialogMode::Save);
    if (path.isEmpty())
        return;
    QString why;
    if (!SaveCalibTableFile(path, TableOnPage(), why))
        MessagePopup(kAttentionTitle, why);
}

void CBF_ButtonCalcCalibData() {
    CalculateCalibrationData();
    if (Pages().gridok == 1)
        MessagePopup(kInfo, kCalculatedText);
}

void CBF_ButtonSendCalibData() {
    Busy(panels().calibpanel3->buttonSend, [] {
        CalculateCalibrationData();
        if (Pages().gridok != 1) {
            MessagePopup(kAttentionTitle, kCannotSaveText);
            return;
        }
        const ExchangeOutcome download = SaveCalibData(Pages().biasBuf);
        const bool saved = download.done();
        if (!saved)
            SetPopupTimeout(download.cause);
        MessagePopup(saved ? kInfo : kAttentionTitle, saved ? kSavedText : kSaveFailedText);
    });
}

void CBF_GraphCalibBuf() {
    ShowOverOwner(panels().scaleaxispanel);
}

void CBF_EditScaleAxis() {
    ScaleAxis();
}

void CBF_ButtonScaleReset() {
    panels().scaleaxispanel->yMax->setValue(kYAxisReset);
    panels().scaleaxispanel->yMin->setValue(0.0);
    panels().scaleaxispanel->xMax->setValue(kXAxisReset);
    panels().scaleaxispanel->xMin->setValue(0.0);
    ScaleAxis();
}

void CBF_ButtonCloseScaleAxis() {
    panels().scaleaxispanel->hide();
}

CalibTable TableOnPage() {
    CalibTable table;
    for (int row = 0; row < kCalibRows; ++row)
        for (int column = 0; column < kCalibColumns; ++column)
            table.cell[row][column] = Cell(row, column)->data(Qt::EditRole).toDouble();
    return table;
}

void ShowTable(const CalibTable& table) {
    for (int row = 0; row < kCalibRows; ++row)
        for (int column = 0; column < kCalibColumns; ++column)
            Cell(row, column)->setData(Qt::EditRole, table.cell[row][column]);
}

void CalculateCalibrationData() {
    if (const std::optional<TableRefusal> refusal =
            CalculateCalibrationCurve(TableOnPage(), Pages().biasBuf)) {
        MessagePopup(kAttentionTitle, refusal->message);
        SelectRefused(refusal->cell);
        Pages().gridok = 0;
        return;
    }
    DrawCurve();
    Pages().gridok = 1;
}

void ScaleAxis() {
    QCustomPlot* graph = panels().calibpanel3->graph;
    const bool x = SetAxisRange(graph->xAxis, panels().scaleaxispanel->xMin->value(),
                                panels().scaleaxispanel->xMax->value(), kXAxisText);
    const bool y = SetAxisRange(graph->yAxis, panels().scaleaxispanel->yMin->value(),
                                panels().scaleaxispanel->yMax->value(), kYAxisText);
    if (x || y)
        graph->replot(QCustomPlot::rpQueuedReplot);
}

void ConnectCalibCallbacks(CalibPageLinks pageLinks) {
    new CalibrationPages(std::move(pageLinks), panels().calibpanel1);
    QObject::connect(panels().calibpanel1->buttonStart, &QPushButton::clicked, panels().calibpanel1,
                     CBF_ButtonStartCalib);
    QObject::connect(panels().calibpanel1->buttonCalibToOtherSystem, &QPushButton::clicked,
                     panels().calibpanel1, CBF_ButtonCalibToOtherSystem);
    QObject::connect(panels().calibpanel1->buttonCloseCalibration, &QPushButton::clicked,
                     panels().calibpanel1, CBF_ButtonCloseCalibration);
    QObject::connect(panels().calibpanel2->buttonAssign, &QPushButton::clicked,
                     panels().calibpanel2, CBF_ButtonAssignCal2);
    QObject::connect(panels().calibpanel2->buttonReset, &QPushButton::clicked, panels().calibpanel2,
                     CBF_ButtonResetCalibTable);
    QObject::connect(panels().calibpanel2->buttonLoad, &QPushButton::clicked, panels().calibpanel2,
                     CBF_ButtonGetFileFromDisk);
    QObject::connect(panels().calibpanel2->buttonSave, &QPushButton::clicked, panels().calibpanel2,
                     CBF_ButtonSaveFileToDisk);
    QObject::connect(panels().calibpanel2->buttonCalculate, &QPushButton::clicked,
                     panels().calibpanel2, CBF_ButtonCalcCalibData);
    QObject::connect(panels().calibpanel3->buttonSend, &QPushButton::clicked, panels().calibpanel3,
                     CBF_ButtonSendCalibData);
    panels().calibpanel3->graph->installEventFilter(
        new GraphDoubleClick(panels().calibpanel3->graph));
    FollowZoomInAxisWindow();
    for (QDoubleSpinBox* range : {panels().scaleaxispanel->yMax, panels().scaleaxispanel->yMin,
                                  panels().scaleaxispanel->xMax, panels().scaleaxispanel->xMin})
        QObject::connect(range, &QDoubleSpinBox::editingFinished, panels().scaleaxispanel,
                         CBF_EditScaleAxis);
    QObject::connect(panels().scaleaxispanel->buttonReset, &QPushButton::clicked,
                     panels().scaleaxispanel, CBF_ButtonScaleReset);
    QObject::connect(panels().scaleaxispanel->buttonClose, &QPushButton::clicked,
                     panels().scaleaxispanel, CBF_ButtonCloseScaleAxis);
}

} // namespace orvix
