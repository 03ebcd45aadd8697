#include "calib/ScaleAxisPanel.h"

#include "toolkit/PanelWidgets.h"

#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvix {

namespace {

constexpr int kScaleAxisWidth = 260;
constexpr int kScaleAxisHeight = 200;

// Both axes carry values in tenths of a 16-bit word, so a range end lies in 0.0 .. 6553.5,
// typed with one decimal place.
constexpr double kMaxAxisValue = 6553.5;
constexpr int kAxisDecimals = 1;
// The window starts with the reset ranges, those the graph starts with.
constexpr double kStartYMax = 2200.0;
constexpr double kStartXMax = 2100.0;

QDoubleSpinBox* RangeField(const QString& role, double start) {
    auto* field = new QDoubleSpinBox;
    field->setRange(0.0, kMaxAxisValue);
    field->setDecimals(kAxisDecimals);
    field->setValue(start);
    field->setKeyboardTracking(false);
    field->setAlignment(Qt::AlignRight);
    field->setAccessibleName(role);
    // A right click shows a control's information text or nothing; these fields have none.
    field->setContextMenuPolicy(Qt::NoContextMenu);
    return WheelOnlyWithFocus(field);
}

} // namespace

ScaleAxisPanel::ScaleAxisPanel(QWidget* parent) : Panel(parent) {
    setWindowTitle(QStringLiteral("SCALE AXIS"));
    setFixedSize(kScaleAxisWidth, kScaleAxisHeight);

    yMax = RangeField(QStringLiteral("Y AXIS MAX"), kStartYMax);
    yMin = RangeField(QStringLiteral("Y AXIS MIN"), 0.0);
    xMax = RangeField(QStringLiteral("X AXIS MAX"), kStartXMax);
    xMin = RangeField(QStringLiteral("X AXIS MIN"), 0.0);
    buttonReset = RoleButton(QStringLiteral("&RESET"));
    SetPurpose(buttonReset, QStringLiteral("Gives the graph its start ranges again."));
    buttonClose = RoleButton(QStringLiteral("&CLOSE"));
    SetPurpose(buttonClose, QStringLiteral("Closes this window."));

    auto* form = new QFormLayout;
    form->addRow(Caption(QStringLiteral("Y AXIS &MAX"), yMax), yMax);
    form->addRow(Caption(QStringLiteral("Y AXIS M&IN"), yMin), yMin);
    form->addRow(Caption(QStringLiteral("X AXIS M&AX"), xMax), xMax);
    form->addRow(Caption(QStringLiteral("X AXIS MI&N"), xMin), xMin);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(ButtonRow({buttonReset, buttonClose}));
}

} // namespace orvix
