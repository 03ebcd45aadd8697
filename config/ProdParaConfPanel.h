// The product-parameter popup: ten product parameters, each with an enable box and a text
// (a fixed value for parameters 1-5, the label of a value asked at run start for 6-10).
#pragma once

#include "config/ConfigurationFile.h"
#include "toolkit/Panel.h"

class QCheckBox;
class QLineEdit;

namespace orvix {

class ProdParaConfPanel : public Panel {
    Q_OBJECT
public:
    explicit ProdParaConfPanel(QWidget* parent = nullptr);

    QCheckBox* enable[kProductParameters + 1];    // indexed 1..10
    QLineEdit* parameter[kProductParameters + 1]; // indexed 1..10
};

} // namespace orvix
