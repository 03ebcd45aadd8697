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

const QString kWrongPassword = QStringLiteral("Wrong password. \nPlease try again.");
const QString kConfirmFailed = QStringLiteral("Confirm password failed. \nPlease try again.");

// Locked: the menus that change the configuration or start the scope tool are dimmed.
void SetConfigurationMenusDimmed(bool dimmed) {
    for (QMenu* menu : {panels().mainpanel->menuFile, panels().mainpanel->menuConfiguration,
                        panels().mainpanel->menuTools})
        menu->setEnabled(!dimmed);
}

// Lock and unlock mean something only while protection is on.
void SetLockItemsDimmed(bool dimmed) {
    panels().mainpanel->itemLock->setEnabled(!dimmed);
    panels().mainpanel->itemEnterPassword->setEnabled(!dimmed);
}

// Protection on starts (and switches to) locked; off opens everything.
void ApplyProtection(bool on) {
    SetConfigurationMenusDimmed(on);
    SetLockItemsDimmed(!on);
}

void SetChangeControlsDimmed(bool dimmed) {
    for (QWidget* control : {static_cast<QWidget*>(panels().changepwpanel->newPassword),
                             static_cast<QWidget*>(panels().changepwpanel->confirmPassword),
                             static_cast<QWidget*>(panels().changepwpanel->enableProtection),
                             static_cast<QWidget*>(panels().changepwpanel->buttonSave)})
        control->setEnabled(!dimmed);
}

void ClearChangeFields() {
    panels().changepwpanel->oldPassword->clear();
    panels().changepwpanel->newPassword->clear();
    panels().changepwpanel->confirmPassword->clear();
}

void ShowPasswordPopup() {
    panels().passwordpanel->password->clear();
    InstallPopup(panels().passwordpanel);
}

void ShowChangePopup() {
    ClearChangeFields();
    SetChangeControlsDimmed(true);
    InstallPopup(panels().changepwpanel);
}

} // namespace

void InitPasswordPanel() {
    const QString passWordFileName = PassWordFileName();
    const PasswordLoad load =
        LoadPasswordFile(passWordFileName, ReadDefaultPassword(DefaultPasswordPath()));
    passWord = load.state;
    if (!load.message.isEmpty())
        MessagePopup(kAttentionTitle, load.message);
    // Without a file the box keeps its state as loaded; a file, even a damaged one (which
    // counts as off), decides it.
    if (QFileInfo::exists(passWordFileName))
        panels().changepwpanel->enableProtection->setChecked(passWord.protection);
    ApplyProtection(passWord.protection);
}

void ConnectPasswordCallbacks() {
    QObject::connect(panels().passwordpanel->password, &QLineEdit::returnPressed,
                     panels().passwordpanel, CBF_StringEnterPW);
    QObject::connect(panels().changepwpanel->oldPassword, &QLineEdit::returnPressed,
                     panels().changepwpanel, CBF_StringEnterChgPW);
    // The box's state change, not only a click: the accessibility toggle action emits no click.
    QObject::connect(panels().changepwpanel->enableProtection, &QCheckBox::toggled,
                     panels().changepwpanel, CBF_CheckBoxEnaPwProtecion);
    QObject::connect(panels().changepwpanel->buttonSave, &QPushButton::clicked,
                     panels().changepwpanel, CBF_ButtonSavePwChange);
}

void CBF_MenuBarPassword(QAction* item) {
    if (item == panels().mainpanel->itemLock)
        SetConfigurationMenusDimmed(true);
    else if (item == panels().mainpanel->itemEnterPassword)
        ShowPasswordPopup();
    else if (item == panels().mainpanel->itemChangePassword)
        ShowChangePopup();
}

void CBF_StringEnterPW() {
    if (!VerifyPassword(passWord, panels().passwordpanel->password->text())) {
        MessagePopup(kAttentionTitle, kWrongPassword);
        return;
    }
    SetConfigurationMenusDimmed(false);
    RemovePopup(panels().passwordpanel);
}

void CBF_StringEnterChgPW() {
    CheckPassword();
}

void CheckPassword() {
    if (VerifyPassword(passWord, panels().changepwpanel->oldPassword->text())) {
        SetChangeControlsDimmed(false);
        return;
    }
    ClearChangeFields();
    SetChangeControlsDimmed(true);
    MessagePopup(kAttentionTitle, kWrongPassword);
}

void CBF_CheckBoxEnaPwProtecion() {
    ApplyProtection(panels().changepwpanel->enableProtection->isChecked());
}

void CBF_ButtonSavePwChange() {
    SavePwChange();
}

void SavePwChange() {
    const QString newPassword = panels().changepwpanel->newPassword->text();
    if (!VerifyPassword(passWord, panels().changepwpanel->oldPassword->text()))
        return;
    if (newPassword != panels().changepwpanel->confirmPassword->text()) {
        panels().changepwpanel->newPassword->clear();
        panels().changepwpanel->confirmPassword->clear();
        MessagePopup(kAttentionTitle, kConfirmFailed);
        return;
    }
    QString error;
    // A file that cannot be written leaves the password in force and the popup open, so
    // the operator is never told a change was stored that the next start will not see.
    if (!SavePasswordFile(PassWordFileName(), passWord,
                          panels().changepwpanel->enableProtection->isChecked(), newPassword,
                          &error)) {
        MessagePopup(kAttentionTitle, error);
        return;
    }
    RemovePopup(panels().changepwpanel);
}

} // namespace orvix
