/*
 * Builds the controls that choose a sensor's link, each given an accessible name and bound info
 * text; the spin box and address field are also passed through WheelOnlyWithFocus. The address
 * field shows the address history, and the text lengths are capped.
 */
#include "link/ConnectionControls.h"

#include "link/AddressHistoryFile.h"
#include "toolkit/InfoText.h"
#include "toolkit/PanelWidgets.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>

namespace orvix {

namespace {

// Lengths of the texts the link keeps: host 255, port 31 characters.
constexpr int kHostLength = 255;
constexpr int kPortLength = 31;

// Start value of the port number, the sensors' usual TCP port.
const char* const kStartPort = "10001";

// Returns the same control it was given, so a control can be created, named and wrapped in one
// expression.
template <typename Control>
Control* Named(Control* control, const QString& role, const QString& info) {
    control->setAccessibleName(role);
    BindInfo(control, info);
    return control;
}

} // namespace

QComboBox* LinkSelector(const QString& role, const QString& info) {
    // The list order sets the indexes: RS-232 is 0 and TCP/IP is 1.
    QComboBox* selector = Selector(role, {QStringLiteral("RS-232"), QStringLiteral("TCP/IP")});
    BindInfo(selector, info);
    return selector;
}

QSpinBox* ComPortSelector(const QString& role, const QString& info, int lastPort) {
    auto* selector = new QSpinBox;
    selector->setRange(1, lastPort);
    selector->setPrefix(QStringLiteral("COM"));
    return WheelOnlyWithFocus(Named(selector, role, info));
}

QComboBox* AddressField(const QString& role, const QString& info) {
    auto* field = new QComboBox;
    field->setEditable(true);
    // Enter does not add the typed text to the list, so the list stays the address history.
    field->setInsertPolicy(QComboBox::NoInsert);
    field->setMaxVisibleItems(kHistoryEntries); // the whole history drops down at once
    field->lineEdit()->setMaxLength(kHostLength);
    return WheelOnlyWithFocus(Named(field, role, info));
}

QLineEdit* PortNumberField(const QString& role, const QString& info) {
    auto* field = new QLineEdit(QString::fromLatin1(kStartPort));
    field->setMaxLength(kPortLength);
    return Named(field, role, info);
}

} // namespace orvix
