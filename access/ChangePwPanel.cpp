/*
 * Builds the popup that changes the password, at a fixed size. It has three masked fields in a
 * form, above a row that holds the protection box and the save button. The controls are public
 * members, so the password callbacks can clear, enable and read them. The constructor dims every
 * control except the old-password field, and the callbacks undim them once the old password
 * verifies.
 */
#include "access/ChangePwPanel.h"

#include "access/PasswordField.h"
#include "toolkit/PanelWidgets.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvix {

namespace {

constexpr int kChangePwWidth = 360;
constexpr int kChangePwHeight = 200;

} // namespace

ChangePwPanel::ChangePwPanel(QWidget* parent) : Panel(parent) {
    setWindowTitle(QStringLiteral("CHANGE PASSWORD"));
    setFixedSize(kChangePwWidth, kChangePwHeight);

    oldPassword = PasswordField(QStringLiteral("old password"));
    newPassword = PasswordField(QStringLiteral("new password"));
    confirmPassword = PasswordField(QStringLiteral("confirm password"));
    // The box starts unticked. At start-up, the password file sets it only when that file exists.
    // Each later change of its state applies protection to the menus at once.
    enableProtection = new QCheckBox(QStringLiteral("PASSWORD &PROTECTION ON"));
    enableProtection->setAccessibleName(QStringLiteral("password protection"));
    buttonSave = RoleButton(QStringLiteral("&SAVE"));
    SetPurpose(buttonSave, QStringLiteral("Saves the new password and the protection switch."));

    // The popup starts as the change item opens it, with every control but the old password
    // dimmed, so nothing can be changed before the old password has been confirmed.
    for (QWidget* control :
         {static_cast<QWidget*>(newPassword), static_cast<QWidget*>(confirmPassword),
          static_cast<QWidget*>(enableProtection), static_cast<QWidget*>(buttonSave)})
        control->setEnabled(false);

    auto* form = new QFormLayout;
    form->addRow(Caption(QStringLiteral("&OLD PASSWORD"), oldPassword), oldPassword);
    form->addRow(Caption(QStringLiteral("&NEW PASSWORD"), newPassword), newPassword);
    form->addRow(Caption(QStringLiteral("&CONFIRM PASSWORD"), confirmPassword), confirmPassword);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(enableProtection);
    // The stretch takes the free width, so the box stays at the left and the save button sits at
    // the right edge.
    buttons->addStretch(1);
    buttons->addWidget(buttonSave);

    // Giving the panel as parent makes this the panel's layout. The form and the button row are
    // added into it.
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
}

} // namespace orvix
