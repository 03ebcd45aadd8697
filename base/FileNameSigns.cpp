/*
 * Checks text meant as part of a file name against two sets of characters and reports only the
 * first problem found: FileNameWarning tests the forbidden signs before control characters, so a
 * name holding both gets the signs warning. IsControlCharacter is shared by the check and by
 * WithVisibleControls, so every character the check refuses can also be shown as an escape.
 */
#include "base/FileNameSigns.h"

#include <algorithm>

namespace orvix {

const QString kForbiddenSignsWarning = QStringLiteral("Don't use the signs / \\ : . * ? \" < > |");
const QString kControlCharactersWarning =
    QStringLiteral("Don't use line breaks, tabs or other control characters");

namespace {

// Counts the Unicode control category and the line and paragraph separators; other invisible or
// format characters pass.
bool IsControlCharacter(QChar c) {
    switch (c.category()) {
    case QChar::Other_Control:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        return false;
    }
}

} // namespace

bool ContainsForbiddenFileSign(const QString& text) {
    // The same ten signs that the warning text lists, in another order.
    static const QString kForbiddenSigns = QStringLiteral("\\/:.*?\"<>|");
    for (const QChar sign : kForbiddenSigns)
        if (text.contains(sign))
            return true;
    return false;
}

bool ContainsControlCharacter(const QString& text) {
    return std::any_of(text.begin(), text.end(), IsControlCharacter);
}

QString FileNameWarning(const QString& text) {
    if (ContainsForbiddenFileSign(text))
        return kForbiddenSignsWarning;
    if (ContainsControlCharacter(text))
        return kControlCharactersWarning;
    return {};
}

QString WithVisibleControls(const QString& text) {
    QString visible;
    for (const QChar c : text) {
        if (!IsControlCharacter(c))
            visible += c;
        else if (c == u'\n')
            visible += QLatin1String("\\n");
        else if (c == u'\r')
            visible += QLatin1String("\\r");
        else if (c == u'\t')
            visible += QLatin1String("\\t");
        else
            visible += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
    }
    return visible;
}

} // namespace orvix
