#include "access/PasswordField.h"

#include <QLineEdit>

namespace orvix {

namespace {

constexpr int kMaxPasswordLength = 20;

} // namespace

QLineEdit* PasswordField(const QString& role) {
    auto* field = new QLineEdit;
    field->setEchoMode(QLineEdit::Password);
    field->setMaxLength(kMaxPasswordLength);
    // The style's own mask character varies by platform; the operator sees asterisks.
    field->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    field->setAccessibleName(role);
    // A right click shows a control's information text or nothing; these fields have none.
    field->setContextMenuPolicy(Qt::NoContextMenu);
    return field;
}

} // namespace orvix
