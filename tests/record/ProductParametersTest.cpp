#include "record/ProductParameters.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace orvix;

namespace {

// Records the questions and warnings and answers from a list; no answer left means the
// operator gave none.
struct Operator {
    QStringList answers;
    QStringList asked;    // "k:label"
    QStringList warnings; // texts shown

    AskProductParameter ask() {
        return [this](int k, const QString& label) -> std::optional<QString> {
            asked << QStringLiteral("%1:%2").arg(k).arg(label);
            if (answers.isEmpty())
                return std::nullopt;
            return answers.takeFirst();
        };
    }
    ShowWarning warn() {
        return [this](const QString& text) { warnings << text; };
    }
};

ProductParameters Parameters(std::initializer_list<std::pair<int, const char*>> enabled) {
    ProductParameters parameters;
    for (const auto& [k, text] : enabled)
        parameters[k] = {true, QString::fromUtf8(text)};
    return parameters;
}

TEST(ProductParameterWarning, NamesTheParameterWithForAndParameterWrittenTogether) {
    EXPECT_EQ(ProductParameterWarning(1),
              QStringLiteral("Don't use the signs / \\ : . * ? \" < > | forParameter 1"));
    EXPECT_EQ(ProductParameterWarning(10),
              QStringLiteral("Don't use the signs / \\ : . * ? \" < > | forParameter 10"));
}

TEST(InitProductParameters, FixedValuesAreTakenAndUnusedOnesAreEmpty) {
    Operator op;
    const auto values =
        InitProductParameters(Parameters({{1, "LotA"}, {4, ""}}), op.ask(), op.warn());
    ASSERT_TRUE(values);
    EXPECT_EQ((*values)[1], "LotA");
    EXPECT_EQ((*values)[4], "");
    for (int k : {2, 3, 5, 6, 7, 8, 9, 10})
        EXPECT_TRUE((*values)[k].isEmpty()) << k;
    EXPECT_TRUE(op.asked.isEmpty());
    EXPECT_TRUE(op.warnings.isEmpty());
}

TEST(InitProductParameters, DisabledParametersKeepNoValueEvenWithAText) {
    ProductParameters parameters = Parameters({});
    parameters[2].text = QStringLiteral("Lot:B"); // not used, so its sign does not matter
    parameters[7].text = QStringLiteral("Operator");
    Operator op;
    const auto values = InitProductParameters(parameters, op.ask(), op.warn());
    ASSERT_TRUE(values);
    EXPECT_TRUE((*values)[2].isEmpty());
    EXPECT_TRUE(op.asked.isEmpty());
}

TEST(InitProductParameters, AForbiddenSignInAFixedValueWarnsOnceAndAsksNothing) {
    Operator op;
    op.answers = {"never used"};
    const auto values = InitProductParameters(
        Parameters({{1, "ok"}, {3, "Lot.3"}, {4, "x/y"}, {6, "Operator"}}), op.ask(), op.warn());
    EXPECT_FALSE(values);
    EXPECT_EQ(op.warnings, QStringList{ProductParameterWarning(3)});
    EXPECT_TRUE(op.asked.isEmpty());
}

TEST(InitProductParameters, AskedParametersAreAskedInOrderWithTheirLabels) {
    Operator op;
    op.answers = {"Smith", ""};
    const auto values = InitProductParameters(
        Parameters({{1, "LotA"}, {5, "Blue"}, {6, "Operator"}, {9, "Shift"}}), op.ask(), op.warn());
    ASSERT_TRUE(values);
    EXPECT_EQ(op.asked, (QStringList{"6:Operator", "9:Shift"}));
    EXPECT_EQ((*values)[1], "LotA");
    EXPECT_EQ((*values)[5], "Blue");
    EXPECT_EQ((*values)[6], "Smith");
    EXPECT_EQ((*values)[9], ""); // an empty answer is accepted
    EXPECT_TRUE(op.warnings.isEmpty());
}

TEST(InitProductParameters, AnAskedValueWithAForbiddenSignIsAskedAgainAfterTheWarning) {
    Operator op;
    op.answers = {"a:b", "c|d", "cd"};
    const auto values = InitProductParameters(Parameters({{8, "Batch"}}), op.ask(), op.warn());
    ASSERT_TRUE(values);
    EXPECT_EQ((*values)[8], "cd");
    EXPECT_EQ(op.asked, (QStringList{"8:Batch", "8:Batch", "8:Batch"}));
    EXPECT_EQ(op.warnings, (QStringList{ProductParameterWarning(8), ProductParameterWarning(8)}));
}

TEST(InitProductParameters, AControlCharacterInAValueOrLabelIsRefusedLikeAForbiddenSign) {
    const QString control =
        QStringLiteral("Don't use line breaks, tabs or other control characters in Parameter ");
    Operator fixed;
    EXPECT_FALSE(InitProductParameters(Parameters({{2, "Lot\nA"}, {6, "Operator"}}), fixed.ask(),
                                       fixed.warn()));
    EXPECT_EQ(fixed.warnings, QStringList{control + "2"});
    EXPECT_TRUE(fixed.asked.isEmpty());

    Operator label; // a label stands on a header line of its own
    EXPECT_FALSE(InitProductParameters(Parameters({{7, "Shift\r\n"}}), label.ask(), label.warn()));
    EXPECT_EQ(label.warnings, QStringList{control + "7"});
    EXPECT_TRUE(label.asked.isEmpty());

    Operator asked;
    asked.answers = {"Smith\t", "Sm\x7fith", "Smith"};
    const auto values =
        InitProductParameters(Parameters({{9, "Operator"}}), asked.ask(), asked.warn());
    ASSERT_TRUE(values);
    EXPECT_EQ((*values)[9], "Smith");
    EXPECT_EQ(asked.warnings, (QStringList{control + "9", control + "9"}));
}

TEST(InitProductParameters, AnAnswerIsCutToNinetyNineCharacters) {
    Operator op;
    op.answers = {QString(120, u'x')};
    const auto values = InitProductParameters(Parameters({{10, "Long"}}), op.ask(), op.warn());
    ASSERT_TRUE(values);
    EXPECT_EQ((*values)[10], QString(99, u'x'));
}

TEST(InitProductParameters, NoAnswerEndsTheStart) {
    Operator op;
    op.answers = {"Smith"};
    const auto values = InitProductParameters(
        Parameters({{6, "Operator"}, {7, "Shift"}, {8, "Batch"}}), op.ask(), op.warn());
    EXPECT_FALSE(values);
    EXPECT_EQ(op.asked, (QStringList{"6:Operator", "7:Shift"}));
}

} // namespace
