#include "base/FileNameSigns.h"

namespace orvix {

bool ContainsForbiddenFileSign(const QString& text) {
    static const QString kForbiddenSigns = QStringLiteral("\\/:.*?\"<>|");
    for (const QChar sign : kForbiddenSigns)
        if (text.contains(sign))
            return true;
    return false;
}

} // namespace orvix
