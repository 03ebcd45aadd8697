/*
 * Builds the live-data panel's widgets and layout: a link bar on top, then a fixed-width column of
 * raw-channel and evaluation displays with the SOURCE selector and PROFILE button, and a chart
 * area beside it. The constructor runs buildLinkBar, buildDisplays and buildCharts, each of which
 * fills the public widget pointers that other code reads and writes. Only after that does it hide
 * the widgets not seen in the start state. The four signal charts share one grid cell, so
 * visibility alone decides which one is seen. Information texts are bound to each control as it is
 * made.
 */
#include "scope/DataPanel.h"

#include "toolkit/ChartLibrary.h"
#include "toolkit/InfoText.h"
#include "toolkit/PanelWidgets.h"
#include "toolkit/StripChart.h"
#include "toolkit/ToolWindow.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace orvix {

namespace {

// Information texts for the controls. Several controls share one text: InfoDispChannel goes on all
// three channel numerics, InfoBarChannel on all three bars, and InfoGraphNormInt on the NORM, INT
// and RAW charts.
const QString InfoDispStatus = QStringLiteral(" Displays serial interface status messages.");
const QString InfoSelectSource = QStringLiteral(" Select a signal to be displayed in the graph.");
// With CH_DIF at zero the quoted formula gives its largest value, CH_DIR*1000/CH_DIR = 1000, which
// is kNormFullScale, the fixed top of the NORM chart.
const QString InfoDispNorm =
    QStringLiteral(" Displays the calculated norm value. \n"
                   " Formula for calculation: NORM = (CH_DIR*1000)/(CH_DIR+CH_DIF).");
// With both channels at the 12-bit top of 4095, the quoted formula gives (4095+4095)/2 = 4095,
// which stays under kIntFullScale.
const QString InfoDispINT = QStringLiteral(" Displays the intensity arriving at the receivers. \n"
                                           " Formula for calculation: INT = (CH_DIR+CH_DIF)/2.");
const QString InfoDispChannel =
    QStringLiteral(" Displays the current intensity of CH_REF, CH_DIR, CH_DIF. ");
const QString InfoBarChannel =
    QStringLiteral(" Displays the RAW values of CH_REF, CH_DIR  and CH_DIF.");
// Shown under the title "INFO!" like every information text of the program.
const QString InfoDispGF = QStringLiteral(" Displays the current gloss factor. \n"
                                          " Double click opens a big display. \n"
                                          " Close the big display with a right mouse click.");
const QString InfoDispVec = QStringLiteral(" Displays the currently detected vector number \n"
                                           " in accordance with the row in the TEACH TABLE.");
const QString InfoDispPP =
    QStringLiteral(" Displays the peak to peak value of the current profile.");
const QString InfoGraphNormInt = QStringLiteral(" Displays a signal selected with SOURCE.");
const QString InfoGraphGF = QStringLiteral(" Displays the GLOSSY FACTOR. \n"
                                           " Left mouse double click on the Y-AXIS starts an "
                                           "auto zoom. \n"
                                           " Left mouse click scales the Y-AXIS fix.");
const QString InfoGraphProfile =
    QStringLiteral(" Displays the current profile of the last piece.\n"
                   " Left mouse double click starts an auto zoom of X and Y Axis. \n"
                   " Left mouse click scales the AXIS fix.");
const QString InfoButtonProfile = QStringLiteral(" Get Profile, of whole piece. ");

// Fixed width of the left display column built in buildDisplays. The charts get stretch 1 in the
// body row, so they take whatever width is left.
constexpr int kDisplayColumnWidth = 300;

// The raw channel bars span the 12-bit range of the receivers, the full scale of the raw
// chart.
constexpr int kChannelFullScale = 4096;

// Points per screen of the charts (101 for the 100 samples of a signal history, 151 for the
// 150 profile points) and their fixed Y ranges, the start scaling.
constexpr int kSignalPoints = 101;
constexpr double kNormFullScale = 1000;
constexpr double kIntFullScale = 4096;
constexpr double kGfFullScale = 200;
constexpr int kProfileChartPoints = 151;
constexpr double kProfileFullScale = 200;

// Trace colours: the measured value blue, its tolerance limits dashed red; the raw channels
// green, blue and orange, told apart at a glance.
const QColor kValueColour(0x00, 0x00, 0xC0);
const QColor kLimitColour(0xC0, 0x00, 0x00);
const QColor kChRefColour(0x00, 0x80, 0x00);
const QColor kChDirColour(0x00, 0x00, 0xC0);
const QColor kChDifColour(0xE0, 0x80, 0x00);

// Makes one raw-channel bar over 0..kChannelFullScale. It starts empty, shows no percentage text,
// uses `role` as its accessible name and carries the shared bar text, so callers pass no text of
// their own to Shown.
QProgressBar* ChannelBar(const QString& role) {
    auto* bar = new QProgressBar;
    bar->setRange(0, kChannelFullScale);
    bar->setValue(0);
    bar->setTextVisible(false);
    bar->setAccessibleName(role);
    BindInfo(bar, InfoBarChannel);
    return bar;
}

// Every chart goes through here. StripChart creates it with the given points-per-screen and Y
// range and with the traces in list order, then the Y axis gets its label and the chart gets its
// information text.
QCustomPlot* Chart(const QString& role, const QString& axis, StripScale scale,
                   std::initializer_list<Trace> traces, const QString& info) {
    QCustomPlot* chart = StripChart(role, scale, traces);
    chart->yAxis->setLabel(axis);
    BindInfo(chart, info);
    return chart;
}

// The order of the trace list fixes graph(0) as the value, graph(1) as the upper limit and
// graph(2) as the lower limit. Reordering it would change which trace each appended history column
// lands in. The scale {101, 0, fullScale} gives 101 points per screen over a fixed Y range of
// 0..fullScale.
QCustomPlot* SignalChart(const QString& role, const QString& axis, double fullScale,
                         const QString& info) {
    return Chart(role, axis, {kSignalPoints, 0, fullScale},
                 {{"value", kValueColour},
                  {"upper limit", kLimitColour, Qt::DashLine},
                  {"lower limit", kLimitColour, Qt::DashLine}},
                 info);
}

// Binds the information text and keeps the display's place while the source hides it.
template <typename Display>
Display* Shown(Display* display, const QString& info,
               const QString& infoTitle = QStringLiteral("INFO!")) {
    // An empty text binds nothing. The bars, TEMP and TRIGGER pass {} here; the bars already carry
    // their text from ChannelBar.
    if (!info.isEmpty())
        BindInfo(display, info, infoTitle);
    // Applied to every display made through Shown, including those the source never hides, so
    // adding a display here costs nothing when it is never hidden.
    KeepPlaceWhenHidden(display);
    return display;
}

} // namespace

DataPanel::DataPanel(QWidget* parent) : Panel(parent) {
    // The minimum width keeps the fixed display column and a usable chart area side by side when
    // the window shrinks.
    setMinimumWidth(kDataAreaWidth);
    auto* area = new QVBoxLayout(this);
    area->addWidget(buildLinkBar());
    auto* body = new QHBoxLayout;
    body->addWidget(buildDisplays());
    // Stretch 1 on the charts and 0 on the display column means all extra width goes to the
    // charts. The body row gets stretch 1 in the area, so all extra height goes below the link
    // bar.
    body->addWidget(buildCharts(), 1);
    area->addLayout(body, 1);

    // Start state of the start values: source NORM, trigger CONT, link RS-232.
    for (QWidget* hidden : {static_cast<QWidget*>(dispGf), static_cast<QWidget*>(dispChRef),
                            static_cast<QWidget*>(barChRef), static_cast<QWidget*>(graphInt),
                            static_cast<QWidget*>(graphGf), static_cast<QWidget*>(graphRaw),
                            static_cast<QWidget*>(graphProfile),
                            static_cast<QWidget*>(buttonProfile), static_cast<QWidget*>(dispPP),
                            static_cast<QWidget*>(dispTrigger), static_cast<QWidget*>(dispHost)})
        hidden->hide();
}

// Builds the top row. Of COM and HOST only the host display is hidden at start, matching the
// RS-232 start link. Both keep their place when hidden, so switching the link does not shift the
// status line. The stretches 3:1:2 split the row width between status, COM and host.
QWidget* DataPanel::buildLinkBar() {
    status = TextDisplay(QStringLiteral("status line"));
    BindInfo(status, InfoDispStatus);
    dispComPort = TextDisplay(QStringLiteral("COM port display"));
    dispHost = TextDisplay(QStringLiteral("host display"));
    KeepPlaceWhenHidden(dispComPort);
    KeepPlaceWhenHidden(dispHost);

    auto* bar = new QWidget;
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(Caption(QStringLiteral("STATUS:"), status));
    row->addWidget(status, 3);
    row->addWidget(Caption(QStringLiteral("COM:"), dispComPort));
    row->addWidget(dispComPort, 1);
    row->addWidget(Caption(QStringLiteral("HOST:"), dispHost));
    row->addWidget(dispHost, 2);
    return bar;
}

// Creates the channel and evaluation displays. These pointers must be set before the constructor's
// hide loop, which dereferences dispChRef, barChRef, dispGf, dispPP and dispTrigger.
QWidget* DataPanel::buildDisplays() {
    dispChRef = Shown(IntDisplay(QStringLiteral("CH_REF display"), kLargestWord), InfoDispChannel);
    dispChDir = Shown(IntDisplay(QStringLiteral("CH_DIR display"), kLargestWord), InfoDispChannel);
    dispChDif = Shown(IntDisplay(QStringLiteral("CH_DIF display"), kLargestWord), InfoDispChannel);
    barChRef = Shown(ChannelBar(QStringLiteral("CH_REF bar")), {});
    barChDir = Shown(ChannelBar(QStringLiteral("CH_DIR bar")), {});
    barChDif = Shown(ChannelBar(QStringLiteral("CH_DIF bar")), {});

    auto* channels = new QGroupBox(QStringLiteral("RAW CHANNELS"));
    auto* grid = new QGridLayout(channels);
    // One row per channel in the form caption, numeric, bar. channelRow++ in the last addWidget
    // moves to the next row only after all three columns are placed, giving CH_REF row 0, CH_DIR
    // row 1 and CH_DIF row 2.
    const struct {
        const char* caption;
        QSpinBox* display;
        QProgressBar* bar;
    } rows[] = {{"CH_REF", dispChRef, barChRef},
                {"CH_DIR", dispChDir, barChDir},
                {"CH_DIF", dispChDif, barChDif}};
    int channelRow = 0;
    for (const auto& channel : rows) {
        grid->addWidget(Caption(QString::fromLatin1(channel.caption), channel.display), channelRow,
                        0);
        grid->addWidget(channel.display, channelRow, 1);
        grid->addWidget(channel.bar, channelRow++, 2);
    }
    // Only the bar column stretches, so captions and numerics keep their natural width and the
    // bars take the rest of the 300-pixel column.
    grid->setColumnStretch(2, 1);

    dispNorm = Shown(IntDisplay(QStringLiteral("NORM display"), kLargestWord), InfoDispNorm);
    dispInt = Shown(IntDisplay(QStringLiteral("INT display"), kLargestWord), InfoDispINT);
    // The gloss factor's explanation has always carried the title "Info".
    dispGf = Shown(DoubleDisplay(QStringLiteral("GF display"), kLargestTenths, kTenthsDecimals),
                   InfoDispGF, QStringLiteral("Info"));
    dispVec = Shown(IntDisplay(QStringLiteral("vector number display"), kLargestWord), InfoDispVec);
    // TEMP and TRIGGER carry no information text; Shown only keeps their place.
    dispTemp = Shown(IntDisplay(QStringLiteral("temperature display"), kLargestWord), {});
    dispTrigger = Shown(IntDisplay(QStringLiteral("trigger state display"), kLargestWord), {});
    dispPP = Shown(DoubleDisplay(QStringLiteral("PP display"), kLargestTenths, kTenthsDecimals),
                   InfoDispPP);

    // A grid keeps every row in its place while the source hides some of them.
    auto* values = new QGroupBox(QStringLiteral("EVALUATION"));
    auto* valueGrid = new QGridLayout(values);
    // The GF and PP displays are double spin boxes and the rest are integer ones, so the common
    // base type QAbstractSpinBox lets all seven rows share one table.
    const struct {
        const char* caption;
        QAbstractSpinBox* display;
    } valueRows[] = {{"NORM", dispNorm}, {"INT", dispInt},   {"GF", dispGf},
                     {"V-No:", dispVec}, {"TEMP", dispTemp}, {"TRIGGER", dispTrigger},
                     {"PP", dispPP}};
    int row = 0;
    for (const auto& value : valueRows) {
        valueGrid->addWidget(Caption(QString::fromLatin1(value.caption), value.display), row, 0);
        valueGrid->addWidget(value.display, row++, 1);
    }

    // The item order is the source numbering that other code indexes by. Inserting an item would
    // shift every later source.
    sourceSelector =
        Selector(QStringLiteral("SOURCE"), {QStringLiteral("NORM"), QStringLiteral("INT"),
                                            QStringLiteral("GF"), QStringLiteral("RAW")});
    BindInfo(sourceSelector, InfoSelectSource);
    // The button is hidden at start and keeps its place, like the profile chart it belongs to.
    buttonProfile = Shown(RoleButton(QStringLiteral("PROFILE")), InfoButtonProfile);

    auto* column = new QWidget;
    column->setFixedWidth(kDisplayColumnWidth);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(channels);
    layout->addWidget(values);
    auto* sourceRow = new QHBoxLayout;
    sourceRow->addWidget(Caption(QStringLiteral("SOURCE"), sourceSelector));
    sourceRow->addWidget(sourceSelector, 1);
    layout->addLayout(sourceRow);
    layout->addWidget(buttonProfile);
    // The trailing stretch pushes the groups and selector to the top of the column instead of
    // spreading them out.
    layout->addStretch();
    return column;
}

QWidget* DataPanel::buildCharts() {
    graphNorm = SignalChart(QStringLiteral("NORM chart"), QStringLiteral("NORM"), kNormFullScale,
                            InfoGraphNormInt);
    graphInt = SignalChart(QStringLiteral("INT chart"), QStringLiteral("INT"), kIntFullScale,
                           InfoGraphNormInt);
    graphGf =
        SignalChart(QStringLiteral("GF chart"), QStringLiteral("GF"), kGfFullScale, InfoGraphGF);
    // The RAW chart has three channel traces instead of a value and two limits. Its Y range is the
    // same 0..4096 as INT.
    graphRaw =
        Chart(QStringLiteral("RAW chart"), QStringLiteral("RAW"), {kSignalPoints, 0, kIntFullScale},
              {{"CH_REF", kChRefColour}, {"CH_DIR", kChDirColour}, {"CH_DIF", kChDifColour}},
              InfoGraphNormInt);
    graphProfile = Chart(QStringLiteral("profile chart"), QStringLiteral("PROFILE"),
                         {kProfileChartPoints, 0, kProfileFullScale}, {{"profile", kValueColour}},
                         InfoGraphProfile);
    // The profile chart is hidden until PROFILE and keeps its place. Row 1's share of the height
    // stays reserved, so the signal chart does not grow and shrink as the profile chart comes and
    // goes.
    KeepPlaceWhenHidden(graphProfile);

    auto* charts = new QWidget;
    auto* layout = new QGridLayout(charts);
    layout->setContentsMargins(0, 0, 0, 0);
    // The four signal charts share one place; the source shows exactly one of them.
    for (QCustomPlot* chart : {graphNorm, graphInt, graphGf, graphRaw})
        layout->addWidget(chart, 0, 0);
    layout->addWidget(graphProfile, 1, 0);
    // The stretches 3 and 2 give the signal charts three fifths of the height and the profile
    // chart two fifths.
    layout->setRowStretch(0, 3);
    layout->setRowStretch(1, 2);
    return charts;
}

} // namespace orvix
