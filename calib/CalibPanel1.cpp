/*
 * Builds the reference-calibration page: a REFERENCE 100 group with the start button and the
 * read-only power display, then a stretch and the buttons that go on to the calibration to another
 * system and close the calibration. The constructor connects no signals; it only creates, labels
 * and lays out the public widgets, giving each an information or purpose text.
 */
#include "calib/CalibPanel1.h"

#include "toolkit/InfoText.h"
#include "toolkit/PanelWidgets.h"
#include "toolkit/ToolWindow.h"

#include <QGroupBox>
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

// Equals the search's power ceiling, so the display covers every power RunPowerSearch can report.
constexpr int kMaxPower = 1000;
// The power display reads 0 until a calibration has searched a power; the search writes
// every power it tries.
constexpr int kStartPower = 0;
// The calibration buttons are tall, as the steps of the calibration they start.
constexpr int kButtonHeight = 40;

// Every calibration button on this page comes from here, so they share one minimum height.
QPushButton* TallButton(const QString& caption) {
    QPushButton* button = RoleButton(caption);
    button->setMinimumHeight(kButtonHeight);
    return button;
}

} // namespace

CalibPanel1::CalibPanel1(QWidget* parent) : Panel(parent) {
    setFixedWidth(kPageColumnWidth);
    setAccessibleName(QStringLiteral("reference calibration"));

    buttonStart = TallButton(QStringLiteral("START CALIBRATION"));
    BindInfo(buttonStart, InfoButtonStartCalib);

    power = IntDisplay(QStringLiteral("power"), kMaxPower);
    power->setValue(kStartPower);
    BindInfo(power, InfoSlideRefPower);

    buttonCalibToOtherSystem = TallButton(QStringLiteral("CALIBRATE TO\nOTHER SYSTEM"));
    BindInfo(buttonCalibToOtherSystem, InfoButtonCalibToOtherSystem);

    buttonCloseCalibration = TallButton(QStringLiteral("CLOSE CALIBRATION"));
    // This button gets a purpose text instead of an information text bound with BindInfo.
    SetPurpose(buttonCloseCalibration,
               QStringLiteral("Leaves the calibration for the parameter page; the sensor gets "
                              "back the settings it had before."));

    auto* reference = new QGroupBox(QStringLiteral("REFERENCE 100"));
    auto* referenceLayout = new QVBoxLayout(reference);
    referenceLayout->addWidget(buttonStart);
    referenceLayout->addWidget(Caption(QStringLiteral("POWER"), power));
    referenceLayout->addWidget(power);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(reference);
    // The stretch takes the spare height, pushing the two navigation buttons to the bottom of the
    // page.
    layout->addStretch(1);
    layout->addWidget(buttonCalibToOtherSystem);
    layout->addWidget(buttonCloseCalibration);
}

} // namespace orvix
