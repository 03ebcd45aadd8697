// Popup that changes the configuration password and switches the protection on or off.
// Only the old-password field is usable until the old password has been confirmed.
#pragma once

#include "toolkit/Panel.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace orvix {

class ChangePwPanel : public Panel {
    Q_OBJECT
public:
    explicit ChangePwPanel(QWidget* parent = nullptr);

    QLineEdit* oldPassword; // committed with Enter (returnPressed)
    QLineEdit* newPassword;
    QLineEdit* confirmPassword;
    QCheckBox* enableProtection; // protection on when ticked
    QPushButton* buttonSave;
};

} // namespace orvix
