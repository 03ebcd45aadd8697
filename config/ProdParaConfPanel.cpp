/*
 * Builds the product-parameter popup as a grid: row 0 holds the column headings and row k holds
 * parameter k's enable box and text field. Both arrays are indexed 1..10 with slot 0 null. No
 * signals are connected here; EnaProParas enables each field from the model.
 */
#include "config/ProdParaConfPanel.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace orvix {

namespace {

// Parameters 1-5 carry their value; 6-10 the label of the value asked at run start.
constexpr int kLastFixedParameter = 5;

} // namespace

ProdParaConfPanel::ProdParaConfPanel(QWidget* parent) : Panel(parent) {
    setWindowTitle(QStringLiteral("PRODUCT PARAMETERS"));
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Enable")), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Fixed value (1-5) or prompt label (6-10)")), 0, 1);
    // The null slots keep index k equal to parameter number k.
    enable[0] = nullptr;
    parameter[0] = nullptr;
    for (int k = 1; k <= kProductParameters; ++k) {
        const QString number = QString::number(k);
        QString caption = QStringLiteral("Parameter ") + number;
        // The ampersand goes before the last character. "Parameter 3" becomes "Parameter &3", and
        // "Parameter 10" becomes "Parameter 1&0", so each of the ten rows gets a distinct mnemonic
        // digit.
        caption.insert(caption.size() - 1, QLatin1Char('&')); // mnemonic: the last digit
        enable[k] = new QCheckBox(caption);
        enable[k]->setAccessibleName(QStringLiteral("enable parameter ") + number);
        parameter[k] = new QLineEdit;
        parameter[k]->setMaxLength(kProductParameterLength);
        // The accessible name follows the parameter's role: k = 5 gives "value of parameter 5",
        // and k = 6 gives "label of parameter 6".
        parameter[k]->setAccessibleName((k <= kLastFixedParameter
                                             ? QStringLiteral("value of parameter ")
                                             : QStringLiteral("label of parameter ")) +
                                        number);
        grid->addWidget(enable[k], k, 0);
        grid->addWidget(parameter[k], k, 1);
    }
    grid->setColumnMinimumWidth(1, 260);
}

} // namespace orvix
