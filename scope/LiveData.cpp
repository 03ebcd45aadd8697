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
        return false;
    }

private:
    std::function<void()> action_;
};

QCustomPlot* ChartOf(u16 chosen) {
    QCustomPlot* const charts[kSources] = {datapanel->graphNorm, datapanel->graphInt,
                                           datapanel->graphGf, datapanel->graphRaw};
    return chosen < kSources ? charts[chosen] : nullptr;
}

u16 SelectedSource() {
    return static_cast<u16>(datapanel->sourceSelector->currentIndex());
}

// The teach row whose band is drawn, as it stands on the teach table page.
TeachRow SelectedTeachRow() {
    TeachRow row;
    const int selected = ttpanel->rowNo->value();
    for (int column = 0; column < TeachTablePanel::kColumns; ++column)
        row.cells[column] = ttpanel->cellValue(selected, column);
    return row;
}

void ShowChannel(QSpinBox* display, QProgressBar* bar, u16 value) {
    ShowValue(display, value);
    // A bar ignores a value beyond its range; a saturated channel shows as a full bar.
    bar->setValue(std::min<int>(value, bar->maximum()));
}

void ShowTextColour(QWidget* display, const QColor& colour) {
    if (display->palette().color(QPalette::Text) == colour)
        return;
    QPalette palette = display->palette();
    palette.setColor(QPalette::Text, colour);
    display->setPalette(palette);
}

void SetSignalScaling(u16 scaling) {
    scale = scaling;
}

void SetProfileScaling(u16 scaling) {
    scaleprof = scaling;
    ShowProfile();
}

// A left click on a chart fixes its scaling, a left double click makes it automatic.
void OnChartClicks(QCustomPlot* chart, void (*setScaling)(u16)) {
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

void DispVis() {
    source = SelectedSource();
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
    datapanel->dispNorm->setVisible(v.norm);
    datapanel->dispInt->setVisible(v.intensity);
    datapanel->dispGf->setVisible(v.gf);
    datapanel->dispChRef->setVisible(v.chRef);
    datapanel->barChRef->setVisible(v.chRef);
    datapanel->dispChDif->setVisible(v.chDif);
    datapanel->barChDif->setVisible(v.chDif);
    datapanel->graphNorm->setVisible(v.graphNorm);
    datapanel->graphInt->setVisible(v.graphInt);
    datapanel->graphGf->setVisible(v.graphGf);
    datapanel->graphRaw->setVisible(v.graphRaw);
}

void ShowRawChannels(u16 chRef, u16 chDir) {
    ShowChannel(datapanel->dispChRef, datapanel->barChRef, chRef);
    ShowChannel(datapanel->dispChDir, datapanel->barChDir, chDir);
}

void SetPanelData(const Reading& reading) {
    datapanel->shown = reading;
    ShowRawChannels(reading.chRef, reading.chDir);
    ShowChannel(datapanel->dispChDif, datapanel->barChDif, reading.chDif);
    ShowValue(datapanel->dispNorm, reading.norm);
    ShowValue(datapanel->dispInt, reading.intensity);
    ShowValue(datapanel->dispGf, reading.gf);
    ShowValue(gfpanel->dispGfBig, reading.gf);
    gfRawShown(reading.gfRaw);
    ShowValue(datapanel->dispVec, reading.vec);
    ShowValue(vecpanel->dispVecBig, reading.vec);
    ShowValue(datapanel->dispTemp, reading.temp);
    ShowValue(datapanel->dispPP, reading.pp);
    ShowValue(datapanel->dispTrigger, reading.trigger);
    ShowTextColour(gfpanel->dispGfBig, reading.vec == kNoVector ? kNoVectorColour : kVectorColour);

    source = SelectedSource();
    AppendLiveSample(source, SelectedTeachRow(), reading);
}

const Reading& ShownReading() {
    return datapanel->shown;
}

void ShowGraph() {
    source = SelectedSource();
    QCustomPlot* chart = ChartOf(source);
    if (!chart)
        return;
    const YRange range = SignalRange(source, scale);
    chart->yAxis->setRange(range.lower, range.upper);
    PlotStrip(chart, HistoryOf(source), kSignalPointsPerScreen);
}

void ShowProfile() {
    ShowValue(datapanel->dispPP, datapanel->shown.pp);
    const ProfileView view = ProfileViewOf(scaleprof);
    datapanel->graphProfile->yAxis->setRange(view.range.lower, view.range.upper);
    PlotStrip(datapanel->graphProfile, ProfilePointsShown(view.points), view.pointsPerScreen);
}

void ShowFrameRead(const Reading& reading) {
    QMetaObject::invokeMethod(
        datapanel,
        [reading] {
            SetPanelData(reading);
            ShowGraph();
        },
        Qt::QueuedConnection);
}

void CBF_ButtonGo() {
    SetButtonsDimmed(1);
    datapanel->graphProfile->hide();
    ShowFailure(GetData(ShowFrameRead));
    SetButtonsDimmed(0);
}

void CBF_ButtonStop() {
    poll = 0;
}

void CBF_ButtonProfile() {
    SetButtonsDimmed(1);
    datapanel->graphProfile->show();
    // Every failed block is shown as it fails; the read goes on with the next one.
    (void)GetProfile({ShowProfile, SetPanelData, ShowFailure});
    SetButtonsDimmed(0);
}

void CBF_SelectSource() {
    datapanel->graphProfile->hide();
    DispVis();
    // The history of the new source has been collected all along; show it at once.
    ShowGraph();
}

void ConnectLiveDataCallbacks() {
    QObject::connect(datapanel->buttonProfile, &QPushButton::clicked, datapanel, CBF_ButtonProfile);
    QObject::connect(datapanel->sourceSelector, &QComboBox::activated, datapanel, CBF_SelectSource);
    for (QCustomPlot* chart :
         {datapanel->graphNorm, datapanel->graphInt, datapanel->graphGf, datapanel->graphRaw})
        OnChartClicks(chart, SetSignalScaling);
    OnChartClicks(datapanel->graphProfile, SetProfileScaling);
    new DoubleClickAction(datapanel->dispGf, [] { ShowOverOwner(gfpanel); });
    new DoubleClickAction(datapanel->dispVec, [] { ShowOverOwner(vecpanel); });
}

} // namespace orvix
