/*
 * Builds the popup that unlocks the configuration, at a fixed size: one masked field in a form.
 * The callbacks clear this field before each showing and verify it when Enter is pressed.
 */
#include "access/PasswordPanel.h"

#include "access/PasswordField.h"
#include "toolkit/PanelWidgets.h"

#include <QFormLayout>
#include <QLineEdit>

namespace orvix {

namespace {

constexpr int kWindowWidth = 300;
constexpr int kWindowHeight = 80;

} // namespace

PasswordPanel::PasswordPanel(QWidget* parent) : Panel(parent) {
    setWindowTitle(QStringLiteral("ENTER PASSWORD"));
    setFixedSize(kWindowWidth, kWindowHeight);

    password = PasswordField(QStringLiteral("password"));

    auto* form = new QFormLayout(this);
    form->addRow(Caption(QStringLiteral("&PASSWORD"), password), password);
}

} // namespace orvix
