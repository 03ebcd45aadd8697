#include "config/NameCheck.h"

namespace orvix {

const QString kForbiddenSignsWarning = QStringLiteral("Don't use the signs / \\ : . * ? \" < > |");

bool ContainsForbiddenSign(const QString& text) {
    static const QString kForbiddenSigns = QStringLiteral("\\/:.*?\"<>|");
    for (const QChar sign : kForbiddenSigns)
        if (text.contains(sign))
            return true;
    return false;
}

} // namespace orvix
