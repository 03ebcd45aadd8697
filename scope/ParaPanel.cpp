/*
 * Builds the parameter page: a power slider with its numeric readout, then selectors and number
 * fields laid out in four titled groups (transmitter, evaluation, outputs, trigger). The
 * constructor creates every control first and places them afterwards. Group hands back, through
 * its reference argument, the form that the following AddRow calls fill, so each group's rows must
 * come right after its Group call. Each control gets an accessible role name and an info text
 * through BindInfo. The callbacks in ParaCallbacks read and set these controls through the public
 * members, using each selector's item data as the parameter's code.
 */
#include "scope/ParaPanel.h"

#include "protocol/ParameterBlock.h"
#include "toolkit/InfoText.h"
#include "toolkit/PanelWidgets.h"
#include "toolkit/ToolWindow.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

namespace orvix {

namespace {

// Info texts shown for the controls through BindInfo. The analog output begin and end share one
// text, and so do profile begin and end, so each text is bound to both controls.
const QString InfoSlidePower = QStringLiteral(" Select the intensity of the transmitter LED. \n"
                                              " 0 = no intensity,  1000 = full intensity.");
const QString InfoEditPmode = QStringLiteral(
    " Select the operating mode of automatic power correction at the transmitter unit. \n"
    " STAT: Transmitter power is constantly kept at the POWER-SLIDER value. \n"
    " DYN : Transmitter power is dynamically tuned in accordance with the amount of radiation "
    "that \n"
    "       is diffusely reflected from the target. Sensor should not exceed the dynamic "
    "range.");
const QString InfoEditAverage = QStringLiteral(" Select the number of scanning values "
                                               "(measurement values) over which the raw signal "
                                               "is averaged.");
const QString InfoEvalmode = QStringLiteral("See Manual.");
const QString InfoExternTeach = QStringLiteral("See Manual.");
const QString InfoEditHold =
    QStringLiteral(" Select the minimum pulse length when a digital output changes.");
const QString InfoEditIntlim =
    QStringLiteral(" Select an intensity limit. \n"
                   " Evaluation is stopped, if the current intensity INT falls below this limit. \n"
                   " ERROR STATE is output (V-No: = 255).");
const QString InfoEditMaxNo = QStringLiteral(
    " Select the number of vectors in the TEACH TABLE to be checked (beginning from row 0). \n"
    " Aktive rows are labelled green, inaktive are labelled red. \n"
    " If OUTMODE = BINARY the maximum number of vectors to be checked is 31. \n"
    " If OUTMODE = DIRECT HI or DIRECT LO the maximum number of vectors is 5.");
const QString InfoEditDigitalOutmode = QStringLiteral(
    " Select how to control the 5 digital outputs. \n"
    " BINARY   : If a vector (row 0-30 in the TEACH TABLE) is detected, \n"
    "            this vector is displayed in V-No: and is set binary to the digital outputs "
    "(OUT0-OUT4). \n"
    " DIRECT LO: The maximum number of vectors to be taught is 5. \n"
    "            If a vector (row 0-4 in the TEACH TABLE) is detected, \n"
    "            the special digital output is set to LO, all others are HI. \n"
    " DIRECT HI: The maximum number of vectors to be taught is 5. \n"
    "            If a vector (row 0-4 in the TEACH TABLE) is detected, \n"
    "            the special digital output is set to HI, all others are LO. \n"
    " If no vector is detected, V-No: is 255.");
const QString InfoEditTrigger = QStringLiteral(
    " Select the trigger mode for the sensor. \n"
    " CONT: Continuous evaluation (no trigger event required). \n"
    " SELF: Self Trigger, when CH_DIR goes higher than ST TRSH -->internal trigger. \n"
    " Average will be calculated dynamically, dependent on the high time of internal "
    "trigger. \n"
    " Evaluation will be done when internal trigger goes low. \n"
    " The detected row (vector) will be hold at the output. \n"
    " EXT1: Evaluation will be done during external trigger (IN0) is high. \n"
    " When external trigger goes low, the last detected row (vector) will be hold at the "
    "output. \n"
    " EXT2: Evaluation will be done during external trigger (IN0) is high. \n"
    " When exernal trigger goes low, fail condition is output. \n"
    " EXT3: Average will be calculated dynamically, dependent on the high time of the external "
    "trigger (IN0). \n"
    " Evaluation will be done when external trigger (IN0) goes low. \n"
    " The detected row (vector) will be hold at the output. \n"
    " EXT4: Transmitter is aktiv when trigger (IN0) is high.");
const QString InfoAnaOutBegEnd =
    QStringLiteral(" Select how to control the analog outputs. \n"
                   " Current output goes from 4mA to 20mA in the selected range. \n"
                   " Voltage output goes from 0V to 10V in the selected range.");
const QString InfoEditBias =
    QStringLiteral("Bias for gloss factor. \n"
                   " Sensor can be calibratet to an other System (See Manual). \n"
                   " OFF: GF = GF without Bias. \n"
                   " ON : GF = GF add with calibrated value of calculated bias. \n"
                   " ATTENTION! BIAS only works within GF=0 and GF=100.");
const QString InfoEditStTrsh =
    QStringLiteral(" The sensor will be triggered internally, when CH_DIR \n"
                   " goes higher than self trigger treshold (ST TRSH) \n"
                   " and TRIGGER=SELF is selected.");
const QString InfoProfileBegEnd = QStringLiteral(" Select the profile range in [%], when \n"
                                                 " TRIGGER=SELF or TRIGGER=EXT3. \n"
                                                 " Push PROFILE to show the result.");

// Limits. Parameters whose units the sensor fixes (average, hold, intensity limit, analog
// output range, ST TRSH) accept the whole 16-bit word, so that a set read from a sensor or a
// file is shown and sent back unchanged; MAXVEC-No. spans the 31 vectors, the profile range
// 0 .. 100 percent.
// Start values: a mid-range power and a set a sensor commonly starts from.
constexpr int kStartPower = 500;
// Start values of the number fields. Each lies inside its control's range, so setValue in Numeric
// keeps it exactly.
constexpr int kStartAverage = 16;
constexpr int kStartHold = 10;
constexpr int kStartIntlim = 50;
constexpr int kStartMaxno = 1;
constexpr int kStartAnaOutBeg = 0;
constexpr int kStartAnaOutEnd = 1000;
constexpr int kStartStTrsh = 1000;
constexpr int kStartProfilBeg = 10;
constexpr int kStartProfilEnd = 90;

// Builds a selector from `choices` and binds its info text. Code in ParaCallbacks reads a
// selector's current item data, and ShowCode finds an item by that data. So the numbers paired
// with the captions here are what the page sends and matches, not the list positions.
QComboBox* ExplainedSelector(const QString& role, std::initializer_list<Choice> choices,
                             const QString& info) {
    QComboBox* selector = Selector(role, choices);
    BindInfo(selector, info);
    return selector;
}

// Builds a number field limited to 0 .. `maximum` and starting at `start`. With keyboard tracking
// off, valueChanged fires only when typing is confirmed or the field loses focus. Typing 1000
// therefore runs a connected callback, such as the analog range warning, once rather than for 1,
// 10, 100 and 1000. Text still being typed is taken by FinishEditing's interpretText before SEND
// or GET.
QSpinBox* Numeric(const QString& role, int maximum, int start, const QString& info) {
    auto* numeric = new QSpinBox;
    numeric->setRange(0, maximum);
    numeric->setValue(start);
    // The value counts once the operator has finished typing it.
    numeric->setKeyboardTracking(false);
    numeric->setAccessibleName(role);
    BindInfo(numeric, info);
    return WheelOnlyWithFocus(numeric);
}

// Creates a titled group with a form layout owned by the group and returns that form through
// `form`. The constructor can then reuse one variable for all four groups. Fields grow to the
// width of the form.
QGroupBox* Group(const QString& title, QFormLayout*& form) {
    auto* group = new QGroupBox(title);
    form = new QFormLayout(group);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    return group;
}

// One form row: the caption built by Caption for `control`, with the control beside it.
void AddRow(QFormLayout* form, const QString& caption, QWidget* control) {
    form->addRow(Caption(caption, control), control);
}

} // namespace

// The page has a fixed width of kPageColumnWidth.
ParaPanel::ParaPanel(QWidget* parent) : Panel(parent) {
    setFixedWidth(kPageColumnWidth);

    // The slider covers 0 .. kMaxPower, with a tick mark at every tenth of that range.
    power = new QSlider(Qt::Horizontal);
    power->setRange(0, kMaxPower);
    power->setValue(kStartPower);
    power->setTickPosition(QSlider::TicksBelow);
    power->setTickInterval(kMaxPower / 10);
    power->setAccessibleName(QStringLiteral("power slider"));
    GuardWheel(power);
    BindInfo(power, InfoSlidePower);
    // The readout has the same maximum as the slider. ShowPowerOnPage widens both to the same
    // maximum before setting the slider, so a value above kMaxPower from a sensor or file still
    // fits the readout that follows the slider.
    powerValue = IntDisplay(QStringLiteral("power value"), kMaxPower);
    powerValue->setValue(kStartPower);
    BindInfo(powerValue, InfoSlidePower);
    // The readout is part of the slider: it shows whatever the slider holds.
    connect(power, &QSlider::valueChanged, powerValue, &QSpinBox::setValue);
    // Code 0 (STAT) is the only one for which TakePmod leaves the power slider enabled. With DYN
    // it is dimmed.
    pmod =
        ExplainedSelector(QStringLiteral("power mode"), {{"STAT", 0}, {"DYN", 1}}, InfoEditPmode);

    // InitEval acts on codes 0 and 1 only. Code 0 selects the NORM source, enables the intensity
    // limit and dims bias. Code 1 selects GF and does the reverse. Any other code leaves the page
    // as it was.
    evalmode = ExplainedSelector(QStringLiteral("evaluation mode"),
                                 {{"0 (NORM, INT)", 0}, {"1 (GF)", 1}}, InfoEvalmode);
    average = Numeric(QStringLiteral("average"), kMaxWord, kStartAverage, InfoEditAverage);
    hold = Numeric(QStringLiteral("hold"), kMaxWord, kStartHold, InfoEditHold);
    intlim = Numeric(QStringLiteral("intensity limit"), kMaxWord, kStartIntlim, InfoEditIntlim);
    // MAXVEC-No. stops at kMaxVectors rather than at the full word. kNumerics gives ShowNumber the
    // same maximum, so only a larger value read from a sensor or file widens it.
    maxno = Numeric(QStringLiteral("MAXVEC-No."), kMaxVectors, kStartMaxno, InfoEditMaxNo);
    bias = ExplainedSelector(QStringLiteral("bias"), {{"OFF", kBiasOff}, {"ON", kBiasOn}},
                             InfoEditBias);

    digitalout = ExplainedSelector(
        QStringLiteral("digital output mode"),
        {{"BINARY", kOutBinary}, {"DIRECT LO", kOutDirectLo}, {"DIRECT HI", kOutDirectHi}},
        InfoEditDigitalOutmode);
    anaoutbeg =
        Numeric(QStringLiteral("analog output begin"), kMaxWord, kStartAnaOutBeg, InfoAnaOutBegEnd);
    anaoutend =
        Numeric(QStringLiteral("analog output end"), kMaxWord, kStartAnaOutEnd, InfoAnaOutBegEnd);

    // The trigger codes equal their list positions. InitExteach relies on this: it removes the EXT
    // items at positions 2 .. 5 while external teach is on, and when it is off it inserts them
    // back at positions 2 .. 5 with codes 2 .. 5.
    trigger = ExplainedSelector(
        QStringLiteral("trigger mode"),
        {{"CONT", 0}, {"SELF", 1}, {"EXT1", 2}, {"EXT2", 3}, {"EXT3", 4}, {"EXT4", 5}},
        InfoEditTrigger);
    // Only codes 0 and 1 are acted on by InitExteach. With any other code, the trigger list is
    // left untouched.
    extteach = ExplainedSelector(QStringLiteral("external teach"), {{"OFF", 0}, {"ON", 1}},
                                 InfoExternTeach);
    // ST TRSH and the profile range below start dimmed. InitTrigger enables them according to the
    // trigger mode's TriggerUse.
    sttrsh = Numeric(QStringLiteral("ST TRSH"), kMaxWord, kStartStTrsh, InfoEditStTrsh);
    profilbeg =
        Numeric(QStringLiteral("profile begin"), kMaxPercent, kStartProfilBeg, InfoProfileBegEnd);
    profilend =
        Numeric(QStringLiteral("profile end"), kMaxPercent, kStartProfilEnd, InfoProfileBegEnd);
    // The suffix changes only what is shown. value() stays the plain percentage that
    // GetPanelValues sends.
    for (QSpinBox* percent : {profilbeg, profilend})
        percent->setSuffix(QStringLiteral(" %"));

    // Filled by each Group call in turn, so every AddRow goes into the group created last.
    QFormLayout* form = nullptr;
    auto* page = new QVBoxLayout(this);

    // Groups stack top to bottom in the order added.
    page->addWidget(Group(QStringLiteral("TRANSMITTER"), form));
    auto* powerRow = new QHBoxLayout;
    powerRow->addWidget(power, 1);
    powerRow->addWidget(powerValue);
    // The slider and readout share one row, and the slider takes the spare width. The caption is
    // built for the slider, as AddRow would do for a single control.
    form->addRow(Caption(QStringLiteral("POWER"), power), powerRow);
    AddRow(form, QStringLiteral("PMODE"), pmod);

    page->addWidget(Group(QStringLiteral("EVALUATION"), form));
    AddRow(form, QStringLiteral("EVALMODE"), evalmode);
    AddRow(form, QStringLiteral("AVERAGE"), average);
    AddRow(form, QStringLiteral("HOLD"), hold);
    AddRow(form, QStringLiteral("INT LIMIT"), intlim);
    AddRow(form, QStringLiteral("MAXVEC-No."), maxno);
    AddRow(form, QStringLiteral("BIAS"), bias);

    page->addWidget(Group(QStringLiteral("OUTPUTS"), form));
    AddRow(form, QStringLiteral("OUTMODE"), digitalout);
    AddRow(form, QStringLiteral("ANA OUT BEG"), anaoutbeg);
    AddRow(form, QStringLiteral("ANA OUT END"), anaoutend);

    page->addWidget(Group(QStringLiteral("TRIGGER"), form));
    AddRow(form, QStringLiteral("TRIGGER"), trigger);
    AddRow(form, QStringLiteral("EXT TEACH"), extteach);
    AddRow(form, QStringLiteral("ST TRSH"), sttrsh);
    AddRow(form, QStringLiteral("PROFILE BEG"), profilbeg);
    AddRow(form, QStringLiteral("PROFILE END"), profilend);
    // The stretch keeps the groups at the top of the page when it is taller than their contents.
    page->addStretch();

    // A parameter out of use is dimmed rather than hidden, so that its value stays readable. The
    // start state is that of the start values (evaluation mode 0, power mode STAT, trigger CONT):
    // bias, ST TRSH and the profile range are out of use.
    for (QWidget* unused : {static_cast<QWidget*>(bias), static_cast<QWidget*>(sttrsh),
                            static_cast<QWidget*>(profilbeg), static_cast<QWidget*>(profilend)})
        unused->setEnabled(false);
}

} // namespace orvix
