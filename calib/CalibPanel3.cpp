#include "calib/CalibPanel3.h"

#include "toolkit/InfoText.h"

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
    BindInfo(graph, InfoGraphCalibBuf);

    buttonSend = new QPushButton(QStringLiteral("SEND CALIBRATION DATA"));
    buttonSend->setAccessibleName(QStringLiteral("SEND CALIBRATION DATA"));
    buttonSend->setMinimumSize(220, 40);
    BindInfo(buttonSend, InfoButtonSendCalibData);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(buttonSend);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(graph, 1);
    layout->addLayout(buttons);
}

} // namespace orvix
