// Popup that unlocks the configuration: one masked password field, committed with Enter.
#pragma once

#include "toolkit/Panel.h"

class QLineEdit;

namespace orvix {

class PasswordPanel : public Panel {
    Q_OBJECT
public:
    explicit PasswordPanel(QWidget* parent = nullptr);

    QLineEdit* password; // committed with Enter (returnPressed)
};

} // namespace orvix
