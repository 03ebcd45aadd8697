#include "monitor/SensorViewPanel.h"

#include "toolkit/ChartLibrary.h"
#include "toolkit/PanelWidgets.h"
#include "toolkit/StripChart.h"

#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cassert>

namespace orvix {

namespace {

// The view covers the main window's content above the slot lines and grows with it.
constexpr int kViewWidth = 1200;
constexpr int kGroupColumns = 2; // slot groups side by side; two rows of them

// Every gloss value travels as a 16-bit word in tenths, so the displays span 0.0 .. 6553.5
// with one decimal place. Set value and tolerance are typed by the operator (85.55 is a real
// set value) and keep the configuration's two decimals.
constexpr double kMaxGlossValue = 6553.5;
constexpr int kGlossDecimals = 1;
constexpr int kSetValueDecimals = 2;
// Mean and standard deviation get two decimal places, enough to compare them with a set
// value; the percentage out of tolerance one, over 0 .. 100.
constexpr int kStatisticDecimals = 2;
constexpr double kMaxPercentage = 100.0;

// The X axis spans the 1001 points of one screen. The Y axis starts at the range the
// evaluation gives a history of zeros (0 - 2.0 .. 0 + 2.0), so the first update does not jump.
constexpr int kChartPoints = 1001;
constexpr double kChartStartMargin = 2.0;
constexpr int kChartMinimumWidth = 300;
// Trace colours: GF blue, the two tolerance limits dashed red, told apart at a glance; the
// plot area starts light grey, the colour of a mean within tolerance.
const QColor kGfTraceColour(0x00, 0x00, 0xFF);
const QColor kLimitTraceColour(0xC0, 0x00, 0x00);
const QColor kPlotAreaColour(0xE0, 0xE0, 0xE0);

QString SlotRole(int slot, const QString& role) {
    return QStringLiteral("sensor %1 %2").arg(slot).arg(role);
}

QDoubleSpinBox* ValueDisplay(int slot, const QString& role, double maximum, int decimals) {
    return DoubleDisplay(SlotRole(slot, role), maximum, decimals);
}

// The fields of a slot group stand two to a row, so that a view of four groups fits the
// main window above the slot lines on a 1366x768 screen. Cell `index` counts row by row.
constexpr int kFieldsPerRow = 2;

void AddField(QGridLayout* form, int index, const QString& caption, QWidget* field) {
    const int row = index / kFieldsPerRow, column = 2 * (index % kFieldsPerRow);
    if (!caption.isEmpty())
        form->addWidget(Caption(caption, field), row, column);
    form->addWidget(field, row, column + 1);
}

QCustomPlot* HistoryChart(int slot) {
    QCustomPlot* chart = StripChart(SlotRole(slot, QStringLiteral("chart")),
                                    {kChartPoints, -kChartStartMargin, kChartStartMargin},
                                    {{"GF", kGfTraceColour},
                                     {"upper limit", kLimitTraceColour, Qt::DashLine},
                                     {"lower limit", kLimitTraceColour, Qt::DashLine}});
    chart->xAxis->setTickLabels(false);
    chart->axisRect()->setBackground(kPlotAreaColour);
    chart->setMinimumWidth(kChartMinimumWidth);
    return chart;
}

} // namespace

SensorViewPanel::SensorViewPanel(int firstSlot, QWidget* parent)
    : Panel(parent), firstSlot(firstSlot) {
    setMinimumWidth(kViewWidth);
    setAccessibleName(QStringLiteral("sensors %1-%2").arg(firstSlot).arg(firstSlot + 3));
    auto* grid = new QGridLayout(this);
    for (int index = 0; index < kSlotsPerView; ++index) {
        group[index] = buildGroup(firstSlot + index);
        grid->addWidget(group[index].group, index / kGroupColumns, index % kGroupColumns);
    }
}

SensorViewPanel::SlotGroup& SensorViewPanel::slotGroup(int slot) {
    assert(slot >= firstSlot && slot < firstSlot + kSlotsPerView);
    return group[slot - firstSlot];
}

SensorViewPanel::SlotGroup SensorViewPanel::buildGroup(int slot) {
    SlotGroup g{};
    g.group = new QGroupBox(QStringLiteral("SENSOR %1").arg(slot));
    g.group->setAccessibleName(SlotRole(slot, QStringLiteral("group")));
    g.name = TextDisplay(SlotRole(slot, QStringLiteral("name")));
    g.status = TextDisplay(SlotRole(slot, QStringLiteral("status")));
    g.missingData = MissingDataIndicator(SlotRole(slot, QStringLiteral("no data")));
    g.setValue = ValueDisplay(slot, QStringLiteral("set value"), kMaxGlossValue, kSetValueDecimals);
    g.tolerance =
        ValueDisplay(slot, QStringLiteral("tolerance"), kMaxGlossValue, kSetValueDecimals);
    g.gf = ValueDisplay(slot, QStringLiteral("GF"), kMaxGlossValue, kGlossDecimals);
    // The current gloss factor is the value the operator watches: bold, to find it at once.
    QFont emphasis = g.gf->font();
    emphasis.setBold(true);
    g.gf->setFont(emphasis);
    AllowNoData(g.gf);
    g.pp = ValueDisplay(slot, QStringLiteral("PP"), kMaxGlossValue, kGlossDecimals);
    g.mean = ValueDisplay(slot, QStringLiteral("mean"), kMaxGlossValue, kStatisticDecimals);
    g.stdDev = ValueDisplay(slot, QStringLiteral("standard deviation"), kMaxGlossValue,
                            kStatisticDecimals);
    g.outOfTolerance =
        ValueDisplay(slot, QStringLiteral("out of tolerance"), kMaxPercentage, kGlossDecimals);
    g.outOfTolerance->setSuffix(QStringLiteral(" %"));
    g.comPort = TextDisplay(SlotRole(slot, QStringLiteral("COM port")));
    g.address = TextDisplay(SlotRole(slot, QStringLiteral("address")));
    g.reset = RoleButton(QStringLiteral("RESET"), SlotRole(slot, QStringLiteral("reset")));
    SetPurpose(g.reset, QStringLiteral("Clears this sensor's history: chart, mean, standard "
                                       "deviation and share out of tolerance."));
    g.chart = HistoryChart(slot);

    auto* heading = new QHBoxLayout;
    heading->addWidget(g.name, 2);
    heading->addWidget(g.status, 3);
    heading->addWidget(g.missingData);

    auto* form = new QGridLayout;
    const struct {
        const char* caption;
        QWidget* field;
    } fields[] = {{"SET VALUE", g.setValue},
                  {"TOLERANCE", g.tolerance},
                  {"GF", g.gf},
                  {"PP", g.pp},
                  {"MEAN", g.mean},
                  {"STD DEV", g.stdDev},
                  {"OUT OF TOL", g.outOfTolerance},
                  {"", g.reset},
                  {"COM PORT", g.comPort},
                  {"ADDRESS", g.address}};
    int index = 0;
    for (const auto& f : fields)
        AddField(form, index++, QString::fromLatin1(f.caption), f.field);
    form->setRowStretch(form->rowCount(), 1);

    auto* body = new QHBoxLayout;
    body->addLayout(form);
    body->addWidget(g.chart, 1);

    auto* layout = new QVBoxLayout(g.group);
    layout->addLayout(heading);
    layout->addLayout(body, 1);
    return g;
}

} // namespace orvix
