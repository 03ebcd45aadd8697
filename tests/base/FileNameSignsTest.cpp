#include "base/FileNameSigns.h"

#include <gtest/gtest.h>

using namespace orvix;

TEST(ContainsForbiddenFileSign, FindsEachOfTheTenSignsAnywhere) {
    for (const QChar sign : QStringLiteral("\\/:.*?\"<>|")) {
        EXPECT_TRUE(ContainsForbiddenFileSign(QStringLiteral("ab") + sign + QStringLiteral("c")))
            << sign.toLatin1();
        EXPECT_TRUE(ContainsForbiddenFileSign(QString(sign))) << sign.toLatin1();
    }
    EXPECT_FALSE(ContainsForbiddenFileSign(QStringLiteral("Lot-A_1 (red) #2, 50%")));
    EXPECT_FALSE(ContainsForbiddenFileSign(QString()));
}
