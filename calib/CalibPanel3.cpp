#include "calib/CalibPanel3.h"

#include "toolkit/InfoText.h"
#include "toolkit/PanelWidgets.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <qcustomplot.h>

namespace orvix {

namespace {

const QString InfoButtonSendCalibData =
    QStringLiteral(" Calibration Datas are send to the EEPROM of the senor.");
const QString InfoGraphCalibBuf =
    QStringLiteral(" Displays line of best fit. \n Left double click enables to scale X and Y "
                   "axis.");

constexpr int kPageWidth = 944;
constexpr int kPageHeight = 790;
// The graph starts with the ranges that the axis reset gives it.
constexpr double kXAxisMax = 2100.0;
constexpr double kYAxisMax = 2200.0;
// The graph stays low enough to be seen whole, with the button below it, on a screen 768
// pixels high.
constexpr int kGraphMaximumHeight = 560;
// The download is the last step of the calibration: a button as tall as the steps before.
constexpr QSize kSendButtonSize(220, 40);

} // namespace

CalibPanel3::CalibPanel3(QWidget* parent) : Panel(parent) {
    setFixedSize(kPageWidth, kPageHeight);
    setAccessibleName(QStringLiteral("calibration graph"));

    graph = new QCustomPlot;
    graph->setAccessibleName(QStringLiteral("calibration graph"));
    graph->xAxis->setLabel(QStringLiteral("ORVIX-VALUE (GF RAW)"));
    graph->yAxis->setLabel(QStringLiteral("OTHER SYSTEM"));
    graph->xAxis->setRange(0.0, kXAxisMax);
    graph->yAxis->setRange(0.0, kYAxisMax);
    graph->setMaximumHeight(kGraphMaximumHeight);
    BindInfo(graph, InfoGraphCalibBuf);

    buttonSend = RoleButton(QStringLiteral("SEND CALIBRATION DATA"));
    buttonSend->setMinimumSize(kSendButtonSize);
    BindInfo(buttonSend, InfoButtonSendCalibData);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(buttonSend);

    // The page covers the whole live-data area; graph and button stay together at its top.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(graph, 1);
    layout->addLayout(buttons);
    layout->addStretch();
}

} // namespace orvix
