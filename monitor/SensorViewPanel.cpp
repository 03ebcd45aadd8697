#include "monitor/SensorViewPanel.h"

#include <QDoubleSpinBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <qcustomplot.h>

#include <cassert>

namespace orvix {

namespace {

constexpr int kViewWidth = 1200;
constexpr int kViewHeight = 640;
constexpr int kColumns = 2; // slot groups side by side; two rows of them

// Left to the implementer: every gloss value travels as a 16-bit word in tenths, so the
// displays span 0.0 .. 6553.5 with one decimal place. Set value and tolerance are typed by
// the operator (85.55 is a real set value) and keep the configuration's two decimals.
constexpr double kMaxGlossValue = 6553.5;
constexpr int kGlossDecimals = 1;
constexpr int kSetValueDecimals = 2;
// Left to the implementer: mean and standard deviation get two decimal places, the
// percentage out of tolerance one, over 0 .. 100.
constexpr int kStatisticDecimals = 2;
constexpr double kMaxPercentage = 100.0;

// The X axis spans the 1001 points of one screen. Left to the implementer: the Y axis starts
// at the range the evaluation gives a history of zeros (0 - 2.0 .. 0 + 2.0).
constexpr double kChartPoints = 1001;
constexpr double kChartStartMargin = 2.0;
// Left to the implementer: trace colours. GF blue, the two tolerance limits dashed red;
// the plot area starts light grey, the colour of a mean within tolerance.
const QColor kGfTraceColour(0x00, 0x00, 0xFF);
const QColor kLimitTraceColour(0xC0, 0x00, 0x00);
const QColor kPlotAreaColour(0xE0, 0xE0, 0xE0);
const QColor kMissingDataColour(0xFF, 0x00, 0x00);

// A caption stays with its field: whoever hides or shows the field hides or shows the
// caption too, so a hidden display leaves no orphan caption behind.
class CaptionFollowsField : public QObject {
public:
    CaptionFollowsField(QLabel* caption, QWidget* field) : QObject(caption), caption(caption) {
        field->installEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::ShowToParent)
            caption->show();
        else if (event->type() == QEvent::HideToParent)
            caption->hide();
        return false;
    }

private:
    QLabel* caption;
};

// Across the program a right click shows a control's information text or nothing at all;
// the monitoring displays have none, so they offer no edit menu either.
void NoRightClickMenu(QWidget* control) {
    control->setContextMenuPolicy(Qt::NoContextMenu);
}

QString SlotRole(int slot, const QString& role) {
    return QStringLiteral("sensor %1 %2").arg(slot).arg(role);
}

QLineEdit* ReadOnlyText(int slot, const QString& role) {
    auto* edit = new QLineEdit;
    edit->setReadOnly(true);
    edit->setAccessibleName(SlotRole(slot, role));
    NoRightClickMenu(edit);
    return edit;
}

QDoubleSpinBox* ValueDisplay(int slot, const QString& role, double maximum, int decimals) {
    auto* display = new QDoubleSpinBox;
    display->setRange(0.0, maximum);
    display->setDecimals(decimals);
    display->setValue(0.0);
    display->setReadOnly(true);
    display->setButtonSymbols(QAbstractSpinBox::NoButtons);
    display->setAlignment(Qt::AlignRight);
    display->setAccessibleName(SlotRole(slot, role));
    NoRightClickMenu(display);
    return display;
}

// Adds a captioned field to the next row of `form`.
void AddRow(QGridLayout* form, const QString& caption, QWidget* field) {
    auto* label = new QLabel(caption);
    label->setBuddy(field);
    new CaptionFollowsField(label, field);
    const int row = form->rowCount();
    form->addWidget(label, row, 0);
    form->addWidget(field, row, 1);
}

QCustomPlot* HistoryChart(int slot) {
    auto* chart = new QCustomPlot;
    chart->setAccessibleName(SlotRole(slot, QStringLiteral("chart")));
    const QPen limitPen(kLimitTraceColour, 1, Qt::DashLine);
    chart->addGraph()->setPen(QPen(kGfTraceColour, 1));
    chart->addGraph()->setPen(limitPen);
    chart->addGraph()->setPen(limitPen);
    chart->graph(0)->setName(QStringLiteral("GF"));
    chart->graph(1)->setName(QStringLiteral("upper limit"));
    chart->graph(2)->setName(QStringLiteral("lower limit"));
    chart->xAxis->setRange(0, kChartPoints - 1);
    chart->xAxis->setTickLabels(false);
    chart->yAxis->setRange(-kChartStartMargin, kChartStartMargin);
    chart->axisRect()->setBackground(kPlotAreaColour);
    chart->setMinimumWidth(300);
    return chart;
}

QLabel* MissingDataIndicator(int slot) {
    auto* indicator = new QLabel(QStringLiteral("NO DATA"));
    indicator->setAccessibleName(SlotRole(slot, QStringLiteral("no data")));
    indicator->setAlignment(Qt::AlignCenter);
    indicator->setAutoFillBackground(true);
    QPalette palette = indicator->palette();
    palette.setColor(QPalette::Window, kMissingDataColour);
    palette.setColor(QPalette::WindowText, Qt::white);
    indicator->setPalette(palette);
    QFont font = indicator->font();
    font.setBold(true);
    indicator->setFont(font);
    indicator->setMinimumWidth(80);
    // Hidden until a run finds the slot's data missing.
    indicator->hide();
    return indicator;
}

} // namespace

SensorViewPanel::SensorViewPanel(int firstSlot, QWidget* parent)
    : Panel(parent), firstSlot(firstSlot) {
    setFixedSize(kViewWidth, kViewHeight);
    setAccessibleName(QStringLiteral("sensors %1-%2").arg(firstSlot).arg(firstSlot + 3));
    auto* grid = new QGridLayout(this);
    for (int index = 0; index < kSlotsPerView; ++index) {
        group[index] = buildGroup(firstSlot + index);
        grid->addWidget(group[index].group, index / kColumns, index % kColumns);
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
    g.name = ReadOnlyText(slot, QStringLiteral("name"));
    g.status = ReadOnlyText(slot, QStringLiteral("status"));
    g.missingData = MissingDataIndicator(slot);
    g.setValue = ValueDisplay(slot, QStringLiteral("set value"), kMaxGlossValue, kSetValueDecimals);
    g.tolerance =
        ValueDisplay(slot, QStringLiteral("tolerance"), kMaxGlossValue, kSetValueDecimals);
    g.gf = ValueDisplay(slot, QStringLiteral("GF"), kMaxGlossValue, kGlossDecimals);
    // The current gloss factor is the value the operator watches: bold, to find it at once.
    QFont emphasis = g.gf->font();
    emphasis.setBold(true);
    g.gf->setFont(emphasis);
    g.pp = ValueDisplay(slot, QStringLiteral("PP"), kMaxGlossValue, kGlossDecimals);
    g.mean = ValueDisplay(slot, QStringLiteral("mean"), kMaxGlossValue, kStatisticDecimals);
    g.stdDev = ValueDisplay(slot, QStringLiteral("standard deviation"), kMaxGlossValue,
                            kStatisticDecimals);
    g.outOfTolerance =
        ValueDisplay(slot, QStringLiteral("out of tolerance"), kMaxPercentage, kGlossDecimals);
    g.outOfTolerance->setSuffix(QStringLiteral(" %"));
    g.comPort = ReadOnlyText(slot, QStringLiteral("COM port"));
    g.address = ReadOnlyText(slot, QStringLiteral("address"));
    g.reset = new QPushButton(QStringLiteral("RESET"));
    g.reset->setAccessibleName(SlotRole(slot, QStringLiteral("reset")));
    g.chart = HistoryChart(slot);

    auto* heading = new QHBoxLayout;
    heading->addWidget(g.name, 2);
    heading->addWidget(g.status, 3);
    heading->addWidget(g.missingData);

    auto* form = new QGridLayout;
    AddRow(form, QStringLiteral("SET VALUE"), g.setValue);
    AddRow(form, QStringLiteral("TOLERANCE"), g.tolerance);
    AddRow(form, QStringLiteral("GF"), g.gf);
    AddRow(form, QStringLiteral("PP"), g.pp);
    AddRow(form, QStringLiteral("MEAN"), g.mean);
    AddRow(form, QStringLiteral("STD DEV"), g.stdDev);
    AddRow(form, QStringLiteral("OUT OF TOL"), g.outOfTolerance);
    AddRow(form, QStringLiteral("COM PORT"), g.comPort);
    AddRow(form, QStringLiteral("ADDRESS"), g.address);
    form->addWidget(g.reset, form->rowCount(), 0, 1, 2);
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
