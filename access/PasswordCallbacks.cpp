#include "access/PasswordCallbacks.h"

#include "access/ChangePwPanel.h"
#include "access/PasswordPanel.h"
#include "access/PasswordState.h"
#include "base/AppState.h"
#include "monitor/MainPanel.h"
#include "toolkit/Panels.h"
#include "toolkit/Popups.h"

#include <QAction>
#include <QCheckBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

namespace orvix {

namespace {

const QString kAttention = QStringLiteral("ATTENTION!");
const QString kWrongPassword = QStringLiteral("Wrong password. \nPlease try again.");
const QString kConfirmFailed = QStringLiteral("Confirm password failed. \nPlease try again.");

// Locked: the menus that change the configuration or start the scope tool are dimmed.
void SetConfigurationMenusDimmed(bool dimmed) {
    for (QMenu* menu : {mainpanel->menuFile, mainpanel->menuConfiguration, mainpanel->menuTools})
        menu->setEnabled(!dimmed);
}

// Lock and unlock mean something only while protection is on.
void SetLockItemsDimmed(bool dimmed) {
    mainpanel->itemLock->setEnabled(!dimmed);
    mainpanel->itemEnterPassword->setEnabled(!dimmed);
}

// Protection on starts (and switches to) locked; off opens everything.
void ApplyProtection(bool on) {
    SetConfigurationMenusDimmed(on);
    SetLockItemsDimmed(!on);
}

void SetChangeControlsDimmed(bool dimmed) {
    for (QWidget* control : {static_cast<QWidget*>(changepwpanel->newPassword),
                             static_cast<QWidget*>(changepwpanel->confirmPassword),
                             static_cast<QWidget*>(changepwpanel->enableProtection),
                             static_cast<QWidget*>(changepwpanel->buttonSave)})
        control->setEnabled(!dimmed);
}

void ClearChangeFields() {
    changepwpanel->oldPassword->clear();
    changepwpanel->newPassword->clear();
    changepwpanel->confirmPassword->clear();
}

void ShowPasswordPopup() {
    passwordpanel->password->clear();
    InstallPopup(passwordpanel);
}

void ShowChangePopup() {
    ClearChangeFields();
    SetChangeControlsDimmed(true);
    InstallPopup(changepwpanel);
}

} // namespace

void InitPasswordPanel() {
    passWordFileName = ProjectFile(QLatin1String(kPasswordFileName));
    const PasswordLoad load =
        LoadPasswordFile(passWordFileName, ReadDefaultPassword(DefaultPasswordPath()));
    passWord = load.state;
    if (!load.message.isEmpty())
        MessagePopup(kAttention, load.message);
    // Without a file the box keeps its state as loaded; a file, even a damaged one (which
    // counts as off), decides it.
    if (QFileInfo::exists(passWordFileName))
        changepwpanel->enableProtection->setChecked(passWord.protection);
    ApplyProtection(passWord.protection);
}

void ConnectPasswordCallbacks() {
    QObject::connect(passwordpanel->password, &QLineEdit::returnPressed, passwordpanel,
                     CBF_StringEnterPW);
    QObject::connect(changepwpanel->oldPassword, &QLineEdit::returnPressed, changepwpanel,
                     CBF_StringEnterChgPW);
    QObject::connect(changepwpanel->enableProtection, &QCheckBox::clicked, changepwpanel,
                     CBF_CheckBoxEnaPwProtecion);
    QObject::connect(changepwpanel->buttonSave, &QPushButton::clicked, changepwpanel,
                     CBF_ButtonSavePwChange);
}

void CBF_MenuBarPassword(QAction* item) {
    if (item == mainpanel->itemLock)
        SetConfigurationMenusDimmed(true);
    else if (item == mainpanel->itemEnterPassword)
        ShowPasswordPopup();
    else if (item == mainpanel->itemChangePassword)
        ShowChangePopup();
}

void CBF_StringEnterPW() {
    if (!VerifyPassword(passWord, passwordpanel->password->text())) {
        MessagePopup(kAttention, kWrongPassword);
        return;
    }
    SetConfigurationMenusDimmed(false);
    RemovePopup(passwordpanel);
}

void CBF_StringEnterChgPW() {
    CheckPassword();
}

void CheckPassword() {
    if (VerifyPassword(passWord, changepwpanel->oldPassword->text())) {
        SetChangeControlsDimmed(false);
        return;
    }
    ClearChangeFields();
    SetChangeControlsDimmed(true);
    MessagePopup(kAttention, kWrongPassword);
}

void CBF_CheckBoxEnaPwProtecion() {
    ApplyProtection(changepwpanel->enableProtection->isChecked());
}

void CBF_ButtonSavePwChange() {
    SavePwChange();
}

void SavePwChange() {
    const QString newPassword = changepwpanel->newPassword->text();
    if (!VerifyPassword(passWord, changepwpanel->oldPassword->text()))
        return;
    if (newPassword != changepwpanel->confirmPassword->text()) {
        changepwpanel->newPassword->clear();
        changepwpanel->confirmPassword->clear();
        MessagePopup(kAttention, kConfirmFailed);
        return;
    }
    QString error;
    // A file that cannot be written leaves the password in force and the popup open, so
    // the operator is never told a change was stored that the next start will not see.
    if (!SavePasswordFile(passWordFileName, passWord, changepwpanel->enableProtection->isChecked(),
                          newPassword, &error)) {
        MessagePopup(kAttention, error);
        return;
    }
    RemovePopup(changepwpanel);
}

} // namespace orvix
