/*
 * Drives the live-data area. It puts each reading on the displays and into the histories, draws
 * the selected source's chart and the profile, and handles GO, STOP, PROFILE, source changes,
 * chart clicks and the double clicks that open the big GF and vector windows. The SOURCE
 * selector's index picks the chart to draw, the displays to show and the one history that gets the
 * teach row's limits. Frames of the continuous read reach the widgets through a queued call, so
 * SetPanelData then ShowGraph run in the event loop. Chart clicks write liveRecord().scale and
 * scaleprof, which each redraw reads.
 */
#include "scope/LiveData.h"

#include "base/AppState.h"
#include "protocol/Exchange.h"
#include "protocol/ParameterBlock.h"
#include "scope/DataPanel.h"
#include "scope/GfPanel.h"
#include "scope/LiveHistory.h"
#include "scope/TeachTablePanel.h"
#include "scope/VecPanel.h"
#include "toolkit/ChartLibrary.h"
#include "toolkit/Panels.h"
#include "toolkit/ShowValue.h"
#include "toolkit/StripChart.h"
#include "toolkit/ToolWindow.h"
#include "toolkit/WindowPlacement.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <algorithm>
#include <functional>

namespace orvix {

Reporter<double> gfRawShown("gfRawShown");

namespace {

// 100 samples of history fill a screen of 101 points, as the strip charts always have.
constexpr int kSignalPointsPerScreen = kHistorySamples + 1;

// The big gloss factor turns red while the sensor sees no taught vector.
const QColor kNoVectorColour(0xFF, 0x00, 0x00);
const QColor kVectorColour(0x00, 0xFF, 0x00);
constexpr u16 kNoVector = 255;

// Runs `action` on a left double click on a control or on its editor.
class DoubleClickAction : public QObject {
public:
    // The filter is parented to the control, so it is deleted with it. Editors are found only
    // once, at construction. A spin box's inner QLineEdit receives the mouse events, which is why
    // it is filtered too.
    DoubleClickAction(QWidget* control, std::function<void()> action)
        : QObject(control), action_(std::move(action)) {
        control->installEventFilter(this);
        for (QLineEdit* editor : control->findChildren<QLineEdit*>())
            editor->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonDblClick &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            action_();
        // Returning false passes the event on, so the control still handles the double click
        // itself.
        return false;
    }

private:
    std::function<void()> action_;
};

// Maps sources 0..3 to the NORM, INT, GF and RAW charts. Any index at or beyond kSources gives
// nullptr, which ShowGraph takes as nothing to draw.
QCustomPlot* ChartOf(u16 chosen) {
    QCustomPlot* const charts[kSources] = {
        panels().datapanel->graphNorm, panels().datapanel->graphInt, panels().datapanel->graphGf,
        panels().datapanel->graphRaw};
    return chosen < kSources ? charts[chosen] : nullptr;
}

// An empty selector gives currentIndex -1, which becomes 65535 here and falls outside every
// source.
u16 SelectedSource() {
    return static_cast<u16>(panels().datapanel->sourceSelector->currentIndex());
}

// The teach row whose band is drawn, as it stands on the teach table page.
TeachRow SelectedTeachRow() {
    TeachRow row;
    const int selected = panels().ttpanel->rowNo->value();
    for (int column = 0; column < TeachTablePanel::kColumns; ++column)
        row.cells[column] = panels().ttpanel->cellValue(selected, column);
    return row;
}

// For example, a channel value of 5000 appears as 5000 in the numeric, while the bar is held at
// its maximum of 4096.
void ShowChannel(QSpinBox* display, QProgressBar* bar, u16 value) {
    ShowValue(display, value);
    // A bar ignores a value beyond its range; a saturated channel shows as a full bar.
    bar->setValue(std::min<int>(value, bar->maximum()));
}

// The early return skips rebuilding the palette on every frame when the colour has not changed.
void ShowTextColour(QWidget* display, const QColor& colour) {
    if (display->palette().color(QPalette::Text) == colour)
        return;
    QPalette palette = display->palette();
    palette.setColor(QPalette::Text, colour);
    display->setPalette(palette);
}

// This only stores the choice; the signal chart picks it up at the next ShowGraph. Profile
// scaling, by contrast, redraws at once.
void SetSignalScaling(u16 scaling) {
    liveRecord().scale = scaling;
}

void SetProfileScaling(u16 scaling) {
    liveRecord().scaleprof = scaling;
    ShowProfile();
}

// A left click on a chart fixes its scaling, a left double click makes it automatic.
void OnChartClicks(QCustomPlot* chart, void (*setScaling)(u16)) {
    // A double click delivers its first press before the double-click event. The press sets 0 and
    // the double click then sets 1, so automatic scaling is what remains.
    QObject::connect(chart, &QCustomPlot::mousePress, chart, [setScaling](QMouseEvent* event) {
        if (event->button() == Qt::LeftButton)
            setScaling(0);
    });
    QObject::connect(chart, &QCustomPlot::mouseDoubleClick, chart,
                     [setScaling](QMouseEvent* event) {
                         if (event->button() == Qt::LeftButton)
                             setScaling(1);
                     });
}

// A failed exchange shows "TIMEOUT" and the connection page. A request refused because
// another exchange was waiting sent nothing.
void ShowFailure(const ExchangeOutcome& outcome) {
    if (!outcome.done() && outcome.result != ExchangeResult::Nested)
        SetPopupTimeout(outcome.cause);
}

} // namespace

// Each table row is one source, and its columns follow the struct's order. For example, source 2
// (GF) shows the GF display, CH_REF with its bar and the GF chart, and hides NORM, INT, CH_DIF and
// the other charts. CH_DIR is never touched, and a source above 3 leaves everything as it was.
void DispVis() {
    const u16 source = SelectedSource();
    struct Visibility {
        bool norm, intensity, gf, chRef, chDif, graphNorm, graphInt, graphGf, graphRaw;
    };
    static constexpr Visibility table[] = {
        {true, true, false, false, true, true, false, false, false},
        {true, true, false, false, true, false, true, false, false},
        {false, false, true, true, false, false, false, true, false},
        {false, false, false, true, true, false, false, false, true},
    };
    if (source > 3)
        return;
    const Visibility& v = table[source];
    panels().datapanel->dispNorm->setVisible(v.norm);
    panels().datapanel->dispInt->setVisible(v.intensity);
    panels().datapanel->dispGf->setVisible(v.gf);
    panels().datapanel->dispChRef->setVisible(v.chRef);
    panels().datapanel->barChRef->setVisible(v.chRef);
    panels().datapanel->dispChDif->setVisible(v.chDif);
    panels().datapanel->barChDif->setVisible(v.chDif);
    panels().datapanel->graphNorm->setVisible(v.graphNorm);
    panels().datapanel->graphInt->setVisible(v.graphInt);
    panels().datapanel->graphGf->setVisible(v.graphGf);
    panels().datapanel->graphRaw->setVisible(v.graphRaw);
}

void ShowRawChannels(u16 chRef, u16 chDir) {
    ShowChannel(panels().datapanel->dispChRef, panels().datapanel->barChRef, chRef);
    ShowChannel(panels().datapanel->dispChDir, panels().datapanel->barChDir, chDir);
}

void SetPanelData(const Reading& reading) {
    // The reading is stored first, so ShownReading, the teach table and ShowProfile's PP display
    // see this frame.
    panels().datapanel->shown = reading;
    ShowRawChannels(reading.chRef, reading.chDir);
    ShowChannel(panels().datapanel->dispChDif, panels().datapanel->barChDif, reading.chDif);
    ShowValue(panels().datapanel->dispNorm, reading.norm);
    ShowValue(panels().datapanel->dispInt, reading.intensity);
    ShowValue(panels().datapanel->dispGf, reading.gf);
    ShowValue(panels().gfpanel->dispGfBig, reading.gf);
    gfRawShown(reading.gfRaw);
    ShowValue(panels().datapanel->dispVec, reading.vec);
    ShowValue(panels().vecpanel->dispVecBig, reading.vec);
    ShowValue(panels().datapanel->dispTemp, reading.temp);
    ShowValue(panels().datapanel->dispPP, reading.pp);
    ShowValue(panels().datapanel->dispTrigger, reading.trigger);
    ShowTextColour(panels().gfpanel->dispGfBig,
                   reading.vec == kNoVector ? kNoVectorColour : kVectorColour);

    // Only the selected source's history receives the teach row's limit band; the other sources
    // get empty limits for this sample.
    const u16 source = SelectedSource();
    AppendLiveSample(source, SelectedTeachRow(), reading);
}

const Reading& ShownReading() {
    return panels().datapanel->shown;
}

void ShowGraph() {
    const u16 source = SelectedSource();
    QCustomPlot* chart = ChartOf(source);
    if (!chart)
        return;
    // With scale 0 the range is fixed at 0 to the source's full scale. Otherwise it spans the
    // history's values plus the source's margin.
    const YRange range = SignalRange(source, liveRecord().scale);
    chart->yAxis->setRange(range.lower, range.upper);
    PlotStrip(chart, HistoryOf(source), kSignalPointsPerScreen);
}

void ShowProfile() {
    ShowValue(panels().datapanel->dispPP, panels().datapanel->shown.pp);
    const ProfileView view = ProfileViewOf(liveRecord().scaleprof);
    panels().datapanel->graphProfile->yAxis->setRange(view.range.lower, view.range.upper);
    PlotStrip(panels().datapanel->graphProfile, ProfilePointsShown(view.points),
              view.pointsPerScreen);
}

// The reading is captured by value because the lambda runs later, after this call has returned to
// the read.
void ShowFrameRead(const Reading& reading) {
    QMetaObject::invokeMethod(
        panels().datapanel,
        [reading] {
            SetPanelData(reading);
            ShowGraph();
        },
        Qt::QueuedConnection);
}

// Buttons stay dimmed for the whole read and the profile chart is hidden. GetData hands each frame
// to ShowFrameRead and returns one outcome, which is shown only on failure.
void CBF_ButtonGo() {
    SetButtonsDimmed(1);
    panels().datapanel->graphProfile->hide();
    ShowFailure(GetData(ShowFrameRead));
    SetButtonsDimmed(0);
}

void CBF_ButtonStop() {
    poll = 0;
}

void CBF_ButtonProfile() {
    SetButtonsDimmed(1);
    panels().datapanel->graphProfile->show();
    // Every failed block is shown as it fails; the read goes on with the next one.
    (void)GetProfile(liveRecord().profile, {ShowProfile, SetPanelData, ShowFailure});
    SetButtonsDimmed(0);
}

// Changing the source hides the profile chart, as GO does.
void CBF_SelectSource() {
    panels().datapanel->graphProfile->hide();
    DispVis();
    // The history of the new source has been collected all along; show it at once.
    ShowGraph();
}

void ConnectLiveDataCallbacks() {
    QObject::connect(panels().datapanel->buttonProfile, &QPushButton::clicked, panels().datapanel,
                     CBF_ButtonProfile);
    // activated fires only on a user's choice, not on setCurrentIndex, so setting the selector
    // from code does not run CBF_SelectSource.
    QObject::connect(panels().datapanel->sourceSelector, &QComboBox::activated, panels().datapanel,
                     CBF_SelectSource);
    for (QCustomPlot* chart : {panels().datapanel->graphNorm, panels().datapanel->graphInt,
                               panels().datapanel->graphGf, panels().datapanel->graphRaw})
        OnChartClicks(chart, SetSignalScaling);
    OnChartClicks(panels().datapanel->graphProfile, SetProfileScaling);
    // Each DoubleClickAction is parented to its display, so the object created with new lives
    // exactly as long as that display.
    new DoubleClickAction(panels().datapanel->dispGf, [] { ShowOverOwner(panels().gfpanel); });
    new DoubleClickAction(panels().datapanel->dispVec, [] { ShowOverOwner(panels().vecpanel); });
}

} // namespace orvix
