/*
 * Checks the character rules for file names: the ten forbidden signs, control characters, which
 * warning FileNameWarning gives when both occur, and how WithVisibleControls escapes control
 * characters. Each test calls the free functions directly on literal strings.
 */
#include "base/FileNameSigns.h"

#include <gtest/gtest.h>

using namespace orvix;

TEST(ContainsForbiddenFileSign, FindsEachOfTheTenSignsAnywhere) {
    // Each of the ten characters is looked for both in the middle of a name and as the whole name.
    for (const QChar sign : QStringLiteral("\\/:.*?\"<>|")) {
        EXPECT_TRUE(ContainsForbiddenFileSign(QStringLiteral("ab") + sign + QStringLiteral("c")))
            << sign.toLatin1();
        EXPECT_TRUE(ContainsForbiddenFileSign(QString(sign))) << sign.toLatin1();
    }
    EXPECT_FALSE(ContainsForbiddenFileSign(QStringLiteral("Lot-A_1 (red) #2, 50%")));
    EXPECT_FALSE(ContainsForbiddenFileSign(QString()));
}

TEST(ContainsControlCharacter, FindsEveryCharacterThatIsNotPrinted) {
    // C0 controls, DEL, the C1 characters 0x85 and 0x9f, and the separators U+2028 and U+2029 all
    // count as control characters.
    for (const char16_t code : {u'\n', u'\r', u'\t', u'\0', u'\x01', u'\x1b', u'\x1f', u'\x7f',
                                u'\x85', u'\x9f', u'\u2028', u'\u2029'}) {
        const QString text = QStringLiteral("Line") + QChar(code) + QStringLiteral("A");
        EXPECT_TRUE(ContainsControlCharacter(text)) << int(code);
        EXPECT_EQ(FileNameWarning(text), kControlCharactersWarning) << int(code);
    }
    for (const QString& printable : {QStringLiteral("Line A_1 (red) #2, 50%"),
                                     QStringLiteral("Glänzer – Straße €"), QString()}) {
        EXPECT_FALSE(ContainsControlCharacter(printable)) << printable.toStdString();
        EXPECT_TRUE(FileNameWarning(printable).isEmpty()) << printable.toStdString();
    }
}

TEST(FileNameWarning, NamesTheForbiddenSignsFirst) {
    EXPECT_EQ(FileNameWarning(QStringLiteral("a/b")), "Don't use the signs / \\ : . * ? \" < > |");
    // A name with both a dot and a line break gets the forbidden-signs warning.
    EXPECT_EQ(FileNameWarning(QStringLiteral("a.b\n")), kForbiddenSignsWarning);
    EXPECT_EQ(FileNameWarning(QStringLiteral("a\tb")),
              "Don't use line breaks, tabs or other control characters");
}

TEST(WithVisibleControls, WritesEveryControlCharacterAsAnEscape) {
    // The literal is split after \x1b because otherwise the following e would be read as another
    // hex digit of that escape.
    EXPECT_EQ(WithVisibleControls(QStringLiteral("a\nb\rc\td\x1b"
                                                 "e\x7f")),
              "a\\nb\\rc\\td\\x1be\\x7f");
    EXPECT_EQ(WithVisibleControls(QStringLiteral("Straße 1")), "Straße 1");
}
