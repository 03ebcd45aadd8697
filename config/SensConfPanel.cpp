/*
 * Builds the sensor configuration popup as a grid. The first row holds the twelve column titles,
 * and each following row holds one sensor slot's widgets. buildSlot creates those widgets and the
 * constructor stores them in slot[n], where the configuration logic reaches them by slot number.
 * Every widget gets an accessible name made of its role and slot number. The connection columns
 * are read-only displays that only the connection popup fills. LinkKindDisplay is a spin box that
 * shows the stored link kind as text instead of a number.
 */
#include "config/SensConfPanel.h"

#include "config/ConfigurationFile.h"
#include "toolkit/PanelWidgets.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace orvix {

namespace {

// One row per slot; the columns in this order.
const char* const kHeaders[] = {"Enable", "Name", "Fixed",    "Set value",  "Fixed", "Tolerance",
                                "Reset",  "Link", "COM port", "IP address", "Port",  "Connection"};
// Derived from kHeaders (12 here), so the row array in the constructor must list exactly this many
// widgets, in the header order.
constexpr int kTableColumns = sizeof kHeaders / sizeof kHeaders[0];
// These indices only set minimum widths and must match the header positions: "Name" is 1, "IP
// address" 9, "Port" 10.
constexpr int kNameColumn = 1;
constexpr int kAddressColumn = 9;
constexpr int kPortColumn = 10;

// Role("enable", 3) gives "enable sensor 3", the accessible name of slot 3's enable box.
QString Role(const QString& what, int slot) {
    return what + QStringLiteral(" sensor ") + QString::number(slot);
}

QCheckBox* SlotCheckBox(const QString& what, int slot) {
    auto* box = new QCheckBox;
    box->setAccessibleName(Role(what, slot));
    return box;
}

// Both set value and tolerance use this field, limited to 0..kMaxSetvalue with kSetvalueDecimals
// decimals, and passed through WheelOnlyWithFocus before it is returned.
QDoubleSpinBox* GlossNumeric(const QString& what, int slot) {
    auto* numeric = new QDoubleSpinBox;
    numeric->setRange(0.0, kMaxSetvalue);
    numeric->setDecimals(kSetvalueDecimals);
    numeric->setKeyboardTracking(false); // a value counts when it is entered, not per key
    numeric->setAccessibleName(Role(what, slot));
    return WheelOnlyWithFocus(numeric);
}

QLineEdit* ReadOnlyText(const QString& what, int slot, int maxLength) {
    QLineEdit* text = TextDisplay(Role(what, slot));
    text->setMaxLength(maxLength);
    return text;
}

} // namespace

LinkKindDisplay::LinkKindDisplay(QWidget* parent) : QSpinBox(parent) {
    // The full u16 range lets any stored link kind be shown; a kind above 1 appears as its plain
    // number.
    setRange(0, 0xFFFF);
    setReadOnly(true);
    setButtonSymbols(QAbstractSpinBox::NoButtons);
}

QString LinkKindDisplay::textFromValue(int value) const {
    switch (value) {
    case 0:
        return QStringLiteral("RS-232");
    case 1:
        return QStringLiteral("TCP/IP");
    default:
        return QString::number(value);
    }
}

// The inverse of textFromValue: "RS-232" gives 0 and "TCP/IP" gives 1. Other text is parsed as an
// integer, and toInt yields 0 for text it cannot parse, which is RS-232's value.
int LinkKindDisplay::valueFromText(const QString& text) const {
    if (text == textFromValue(0))
        return 0;
    if (text == textFromValue(1))
        return 1;
    return text.toInt();
}

SensConfPanel::SlotFields SensConfPanel::buildSlot(int number) {
    SlotFields f;
    f.enable = SlotCheckBox(QStringLiteral("enable"), number);
    // The '&' makes the slot number a keyboard mnemonic, so Alt+3 toggles slot 3's enable box.
    f.enable->setText(QStringLiteral("&%1").arg(number));
    f.name = new QLineEdit(SensorSectionName(number));
    f.name->setMaxLength(kSensorNameLength);
    f.name->setAccessibleName(Role(QStringLiteral("name"), number));
    f.fixSetvalue = SlotCheckBox(QStringLiteral("fixed set value"), number);
    f.setValue = GlossNumeric(QStringLiteral("set value"), number);
    f.fixTolerance = SlotCheckBox(QStringLiteral("fixed tolerance"), number);
    f.tolerance = GlossNumeric(QStringLiteral("tolerance"), number);
    f.enableReset = SlotCheckBox(QStringLiteral("reset enable"), number);
    f.linkKind = new LinkKindDisplay;
    f.linkKind->setAccessibleName(Role(QStringLiteral("link kind"), number));
    f.comPort = IntDisplay(Role(QStringLiteral("COM port"), number), 0xFFFF);
    f.address = ReadOnlyText(QStringLiteral("address"), number, kAddressLength);
    f.portNumber = ReadOnlyText(QStringLiteral("port number"), number, kPortNumberLength);
    // The port field starts at "10001" until the connection popup writes the slot's port, and its
    // column is sized to show that text.
    f.portNumber->setText(QStringLiteral("10001"));
    f.selectCom = RoleButton(QStringLiteral("SELECT"), Role(QStringLiteral("connection"), number));
    SetPurpose(f.selectCom, QStringLiteral("Chooses and tries the connection of this sensor."));
    return f;
}

SensConfPanel::SensConfPanel(QWidget* parent) : Panel(parent) {
    setWindowTitle(QStringLiteral("SENSOR CONFIGURATION"));
    auto* grid = new QGridLayout(this);
    for (int column = 0; column < kTableColumns; ++column)
        grid->addWidget(new QLabel(QString::fromLatin1(kHeaders[column])), 0, column);
    for (int n = 1; n <= kSensorSlots; ++n) {
        // The fields are stored in slot[n] first, and f refers to the stored copy. Index 0 of slot
        // is never built.
        const SlotFields& f = slot[n] = buildSlot(n);
        QWidget* const row[kTableColumns] = {
            f.enable,      f.name,     f.fixSetvalue, f.setValue, f.fixTolerance, f.tolerance,
            f.enableReset, f.linkKind, f.comPort,     f.address,  f.portNumber,   f.selectCom};
        for (int column = 0; column < kTableColumns; ++column) {
            // Hidden fields keep their place, so the columns stay where the operator expects.
            KeepPlaceWhenHidden(row[column]);
            grid->addWidget(row[column], n, column);
        }
    }
    // Minimum widths keep the name, address and port columns readable when their fields hold long
    // text or are hidden.
    grid->setColumnMinimumWidth(kNameColumn, 160);
    grid->setColumnMinimumWidth(kAddressColumn, 140);
    grid->setColumnMinimumWidth(kPortColumn, 60); // "10001" shows whole
}

} // namespace orvix
