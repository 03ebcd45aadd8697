/*
 * Joins the recording session to the sensor views and the main window. RecordingCallbacks bundles
 * the functions the session calls to show status, missing data, readings and charts, and to put
 * questions to the operator. Slots up to kSlotsPerView belong to the first sensor view and higher
 * ones to the second. Most display updates go to both the slot's group on its view and its line on
 * the main window. The reset buttons clear a slot's history and redraw it.
 */
#include "app/DataRecording.h"

#include "config/ConfigurationModel.h"
#include "monitor/MainPanel.h"
#include "monitor/RecordingSession.h"
#include "monitor/RunConfiguration.h"
#include "monitor/SensorViewBinding.h"
#include "monitor/SensorViewPanel.h"
#include "toolkit/ChartLibrary.h"
#include "toolkit/Panels.h"
#include "toolkit/Popups.h"
#include "toolkit/ShowValue.h"
#include "toolkit/StripChart.h"

#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include <algorithm>
#include <span>

namespace orvix {

namespace {

SensorViewPanel::SlotGroup& Group(int n) {
    // The slot number is passed on unchanged to whichever view holds it.
    return (n <= SensorViewPanel::kSlotsPerView ? panels().sens1234panel : panels().sens5678panel)
        ->slotGroup(n);
}

void SetColour(QWidget* widget, Rgb colour) {
    QPalette palette = widget->palette();
    // Only the Base role changes, which is the background of an input widget, so the text colour
    // stays.
    palette.setColor(QPalette::Base, QColor::fromRgb(colour));
    widget->setPalette(palette);
}

// The values recorded so far, oldest at the left, across the chart's whole width. The
// buffer's unfilled part is zeros, which drawn would pass for readings of 0 and a line
// rising from them; an empty history draws nothing. A full history spans the screen of
// kChartPointsPerScreen points.
void ShowChart(int n) {
    const SlotHistory& history = recordingSession->history(n);
    // The count is clamped to 0..kHistoryLength before it is used as a length.
    const int values = std::clamp(history.anzDataSens, 0, kHistoryLength);
    const std::span<const double> recorded =
        std::span<const double>(history.gfTolBufSens).last(static_cast<size_t>(3 * values));
    // A full history spans kChartPointsPerScreen. A partial one spans its own count, but at least
    // 2, so a single value still gets a width of 2.
    const int screen = values == kHistoryLength ? kChartPointsPerScreen : std::max(values, 2);
    PlotStrip(Group(n).chart, recorded, screen);
}

void ShowMissingData(int n, bool visible) {
    Group(n).missingData->setVisible(visible);
    panels().mainpanel->slot[n].missingData->setVisible(visible);
    if (visible)
        ShowSlotNoData(n);
}

std::optional<QString> PromptProductParameter(int, const QString& label) {
    QString answer;
    // Only a result of 1 yields the typed answer; any other result ends with no value.
    if (PromptPopup(QStringLiteral("Insert Product Parameter"), label, answer, kProdParaLength) !=
        1)
        return std::nullopt;
    return answer;
}

std::optional<QString> ChooseOutputFile() {
    FileDialogOptions options;
    options.directory = proj_dir;
    options.title = QStringLiteral("OUTPUT FILE NAME");
    options.mode = FileDialogMode::Save;
    QString path;
    // A result of 0 means no file was chosen.
    if (FileSelectPopup(options, path) == 0)
        return std::nullopt;
    return path;
}

bool AskAttention(const QString& question) {
    return ConfirmPopup(QStringLiteral("ATTENTION!"), question) == 1;
}

// Deleting record files cannot be undone: the Return key keeps them.
bool AskReplaceExisting(const QString& question) {
    return ConfirmPopup(QStringLiteral("ATTENTION!"), question, ConfirmDefault::No) == 1;
}

// The slot's status on its sensor view; why it failed, where it did, on the view's field and
// the main window's line.
void ShowSlotStatus(int n, const QString& text) {
    // The cause also goes on the main window's slot name, as tooltip and accessible description.
    const QString& cause = recordingSession->statusCause(n);
    ShowStatusText(Group(n).status, text, cause);
    panels().mainpanel->slot[n].name->setToolTip(cause);
    panels().mainpanel->slot[n].name->setAccessibleDescription(cause);
}

} // namespace

RunSettings GetDataRecVariables() {
    return RunSettingsFrom(*configurationModel);
}

void ShowSensorDisplay(int n, const SensorDisplay& display) {
    SensorViewPanel::SlotGroup& g = Group(n);
    MainPanel::SlotLine& line = panels().mainpanel->slot[n];
    g.gf->setValue(display.gf);
    line.gf->setValue(display.gf);
    g.pp->setValue(display.pp);
    g.mean->setValue(display.mean);
    g.stdDev->setValue(display.stdDev);
    g.outOfTolerance->setValue(display.percentOut);
    SetColour(g.gf, display.gfColour);
    SetColour(line.gf, display.gfColour);
    SetColour(g.mean, display.meanColour);
    g.chart->axisRect()->setBackground(QColor::fromRgb(display.plotAreaColour));
    // `vec` and `range` are optional. When either is unset, the previous value or axis range
    // stays.
    if (display.vec)
        line.vec->setValue(*display.vec);
    if (display.range)
        g.chart->yAxis->setRange(display.range->minimum, display.range->maximum);
    ShowChart(n);
}

void ShowSensorCharts() {
    for (int n = 1; n <= kSensorSlots; ++n)
        ShowChart(n);
}

RunCallbacks RecordingCallbacks() {
    RunCallbacks callbacks;
    callbacks.showStatus = ShowSlotStatus;
    callbacks.showMissingData = ShowMissingData;
    callbacks.showDisplay = ShowSensorDisplay;
    // A lost slot rewrites only the status text on its sensor view, not the main window line.
    callbacks.slotLost = [](int n, SlotLoss loss) { Group(n).status->setText(LossStatus(loss)); };
    callbacks.chartsReset = ShowSensorCharts;
    callbacks.proceedWithout = AskAttention;
    callbacks.askProductParameter = PromptProductParameter;
    callbacks.warn = [](const QString& text) { MessagePopup(QStringLiteral("ATTENTION!"), text); };
    callbacks.info = [](const QString& text) { MessagePopup(QStringLiteral("INFO!"), text); };
    callbacks.outputQuestions.chooseOutputFile = ChooseOutputFile;
    callbacks.outputQuestions.replaceExisting = AskReplaceExisting;
    return callbacks;
}

void CBF_ButtonResetSens(int n) {
    ShowSensorDisplay(n, recordingSession->resetHistory(n));
}

void ConnectResetButtons() {
    // Each lambda captures its own n by value, so every button resets only its own slot. The
    // button is also the connection's context, so the connection ends when the button is
    // destroyed.
    for (int n = 1; n <= kSensorSlots; ++n)
        QObject::connect(Group(n).reset, &QPushButton::clicked, Group(n).reset,
                         [n] { CBF_ButtonResetSens(n); });
}

} // namespace orvix
