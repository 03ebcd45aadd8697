/*
 * Builds the publishing popup as a form of six single-line fields, all made by one helper so that
 * each gets an accessible name, a placeholder and the same length limit. The placeholders describe
 * what an empty field means, because empty is a meaningful setting here rather than an error. No
 * signals are connected; other code reads the public fields.
 */
#include "config/PublishConfPanel.h"

#include "config/ConfigurationFile.h"
#include "toolkit/PanelWidgets.h"

#include <QFormLayout>
#include <QLineEdit>

namespace orvix {

namespace {

// Every field is capped at kPublishTextLength characters, so text longer than that can never be
// typed here.
QLineEdit* Field(const QString& role, const QString& placeholder) {
    auto* field = new QLineEdit;
    field->setAccessibleName(role);
    field->setPlaceholderText(placeholder);
    field->setMaxLength(kPublishTextLength);
    return field;
}

} // namespace

PublishConfPanel::PublishConfPanel(QWidget* parent) : Panel(parent) {
    setWindowTitle(QStringLiteral("PUBLISHING"));
    // A placeholder is only shown while the field is empty and never becomes its text, so an
    // untouched broker field stays empty, which means publishing is off.
    broker = Field(QStringLiteral("broker"), QStringLiteral("off (e.g. mqtt://broker:1883)"));
    topicPrefix = Field(QStringLiteral("topic prefix"), QStringLiteral("orvix/<host name>"));
    caFile = Field(QStringLiteral("CA file"), QStringLiteral("the system's CA store"));
    user = Field(QStringLiteral("user name"), QStringLiteral("none"));
    // There are fields for a password file and a password variable, but none for the password
    // itself.
    passwordFile = Field(QStringLiteral("password file"), QStringLiteral("none"));
    passwordVariable = Field(QStringLiteral("password variable"), QStringLiteral("none"));

    auto* form = new QFormLayout(this);
    form->addRow(Caption(QStringLiteral("&Broker:"), broker), broker);
    form->addRow(Caption(QStringLiteral("&Topic prefix:"), topicPrefix), topicPrefix);
    form->addRow(Caption(QStringLiteral("&CA file (mqtts):"), caFile), caFile);
    form->addRow(Caption(QStringLiteral("&User name:"), user), user);
    form->addRow(Caption(QStringLiteral("Password &file:"), passwordFile), passwordFile);
    form->addRow(Caption(QStringLiteral("Password &variable:"), passwordVariable),
                 passwordVariable);
    setMinimumWidth(420);
}

} // namespace orvix
