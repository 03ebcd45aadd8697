#include "calib/CalibPanel3.h"

#include "toolkit/ChartLibrary.h"
#include "toolkit/InfoText.h"
#include "toolkit/PanelWidgets.h"
#include "toolkit/ToolWindow.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvix {

namespace {

const QString InfoButtonSendCalibData =
    QStringLiteral(" Calibration Datas are send to the EEPROM of the senor.");
const QString InfoGraphCalibBuf =
    QStringLiteral(" Displays line of best fit. \n Left double click enables to scale X and Y "
                   "axis.");

// The graph starts with the ranges that the axis reset gives it.
constexpr double kXAxisMax = 2100.0;
constexpr double kYAxisMax = 2200.0;
// The download is the last step of the calibration: a button as tall as the steps before.
constexpr QSize kSendButtonSize(220, 40);

} // namespace

CalibPanel3::CalibPanel3(QWidget* parent) : Panel(parent) {
    setMinimumWidth(kDataAreaWidth);
    setAccessibleName(QStringLiteral("calibration graph"));

    graph = new QCustomPlot;
    graph->setAccessibleName(QStringLiteral("calibration graph"));
    graph->xAxis->setLabel(QStringLiteral("ORVIX-VALUE (GF RAW)"));
    graph->yAxis->setLabel(QStringLiteral("OTHER SYSTEM"));
    graph->xAxis->setRange(0.0, kXAxisMax);
    graph->yAxis->setRange(0.0, kYAxisMax);
    // The wheel zooms and a drag moves the ranges, beside the axis window.
    graph->setInteractions(QCP::iRangeZoom | QCP::iRangeDrag);
    graph->legend->setVisible(true);
    graph->axisRect()->insetLayout()->setInsetAlignment(0, Qt::AlignTop | Qt::AlignLeft);
    BindInfo(graph, InfoGraphCalibBuf);

    buttonSend = RoleButton(QStringLiteral("SEND CALIBRATION DATA"));
    buttonSend->setMinimumSize(kSendButtonSize);
    BindInfo(buttonSend, InfoButtonSendCalibData);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(buttonSend);

    // The graph takes the page's room, the button stays below it.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(graph, 1);
    layout->addLayout(buttons);
}

} // namespace orvix
