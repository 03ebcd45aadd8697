#include "calib/CalibPanel1.h"

#include "toolkit/InfoText.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace orvix {

namespace {

const QString InfoButtonStartCalib =
    QStringLiteral(" Starts calibration with Reference 100 units. ");
const QString InfoSlideRefPower =
    QStringLiteral(" Select the intensity of the transmitter LED. \n 0 = no intensity,  1000 = "
                   "full intensity.");
const QString InfoButtonCalibToOtherSystem =
    QStringLiteral(" When calibration with REF=100 was OK, \n a calibration to an other system "
                   "can be done. \n ATTENTION! BIAS only works within GF=0 and GF=100.");

constexpr int kPageWidth = 272;
constexpr int kPageHeight = 730;
constexpr int kMaxPower = 1000;
// Left to the implementer: the power display reads 0 until a calibration has searched a
// power; the search writes every power it tries.
constexpr int kStartPower = 0;

QPushButton* Button(const QString& caption, const QString& role) {
    auto* button = new QPushButton(caption);
    button->setAccessibleName(role);
    button->setMinimumHeight(40);
    return button;
}

} // namespace

CalibPanel1::CalibPanel1(QWidget* parent) : Panel(parent) {
    setFixedSize(kPageWidth, kPageHeight);
    setAccessibleName(QStringLiteral("reference calibration"));

    buttonStart = Button(QStringLiteral("START CALIBRATION"), QStringLiteral("START CALIBRATION"));
    BindInfo(buttonStart, InfoButtonStartCalib);

    power = new QSpinBox;
    power->setRange(0, kMaxPower);
    power->setValue(kStartPower);
    power->setReadOnly(true);
    power->setButtonSymbols(QAbstractSpinBox::NoButtons);
    power->setAlignment(Qt::AlignRight);
    power->setAccessibleName(QStringLiteral("power"));
    BindInfo(power, InfoSlideRefPower);

    buttonCalibToOtherSystem = Button(QStringLiteral("CALIBRATE TO\nOTHER SYSTEM"),
                                      QStringLiteral("CALIBRATE TO OTHER SYSTEM"));
    BindInfo(buttonCalibToOtherSystem, InfoButtonCalibToOtherSystem);

    buttonCloseCalibration =
        Button(QStringLiteral("CLOSE CALIBRATION"), QStringLiteral("CLOSE CALIBRATION"));

    auto* powerCaption = new QLabel(QStringLiteral("POWER"));
    powerCaption->setBuddy(power);

    auto* reference = new QGroupBox(QStringLiteral("REFERENCE 100"));
    auto* referenceLayout = new QVBoxLayout(reference);
    referenceLayout->addWidget(buttonStart);
    referenceLayout->addWidget(powerCaption);
    referenceLayout->addWidget(power);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(reference);
    layout->addStretch(1);
    layout->addWidget(buttonCalibToOtherSystem);
    layout->addWidget(buttonCloseCalibration);
}

} // namespace orvix
