/*
 * Validates a run's product parameters and collects their values. Fixed parameters 1..5 are
 * checked and taken from the configuration. Asked parameters 6..10 have their label checked, then
 * are asked for until an answer passes. A refused fixed value or label, or a cancelled question,
 * ends the whole start with nothing.
 */
#include "record/ProductParameters.h"

namespace orvix {

namespace {

QString ControlCharacterWarning(int k) {
    return kControlCharactersWarning + QStringLiteral(" in Parameter %1").arg(k);
}

// The value of an asked parameter k, asked again while it is refused.
std::optional<QString> AskValidValue(int k, const QString& label, const AskProductParameter& ask,
                                     const ShowWarning& warn) {
    for (;;) {
        std::optional<QString> answer = ask(k, label);
        if (!answer)
            return std::nullopt;
        // The cut comes before the check, so a value is judged as it will be stored: a
        // 150-character answer is checked and kept as its first 99 characters.
        const QString value = answer->left(kProdParaLength);
        const QString warning = ProductParameterValueWarning(k, value);
        if (warning.isEmpty())
            return value;
        // The loop ends only on an accepted value or a cancel. Each refusal shows its warning and
        // asks again with the same label.
        warn(warning);
    }
}

// The warning for the configured text of parameter k: a fixed value must be one, a label
// only has to fit on its header line.
QString TextWarning(int k, const QString& text) {
    if (k < kFirstAskedProdPara)
        return ProductParameterValueWarning(k, text);
    return ContainsControlCharacter(text) ? ControlCharacterWarning(k) : QString();
}

} // namespace

QString ProductParameterWarning(int k) {
    return QStringLiteral("Don't use the signs / \\ : . * ? \" < > | forParameter %1").arg(k);
}

QString ProductParameterValueWarning(int k, const QString& value) {
    // The forbidden-sign check comes first, so a value holding both a forbidden sign and a control
    // character gets the forbidden-sign warning.
    if (ContainsForbiddenFileSign(value))
        return ProductParameterWarning(k);
    return ContainsControlCharacter(value) ? ControlCharacterWarning(k) : QString();
}

std::optional<ProdParaBuf> InitProductParameters(const ProductParameters& parameters,
                                                 const AskProductParameter& ask,
                                                 const ShowWarning& warn) {
    ProdParaBuf prodParaBuf;
    for (int k = 1; k <= kProdParaCount; ++k) {
        const ProductParameter& parameter = parameters[k];
        if (!parameter.enabled)
            continue;
        if (const QString warning = TextWarning(k, parameter.text); !warning.isEmpty()) {
            warn(warning);
            return std::nullopt;
        }
        if (k < kFirstAskedProdPara) {
            prodParaBuf[k] = parameter.text;
            continue;
        }
        // Disabled parameters are skipped above, so their buffer entries stay empty.
        std::optional<QString> value = AskValidValue(k, parameter.text, ask, warn);
        if (!value)
            return std::nullopt;
        prodParaBuf[k] = *value;
    }
    return prodParaBuf;
}

} // namespace orvix
