#include "record/ProductParameters.h"

namespace orvix {

namespace {

// The value of an asked parameter k, asked again while it holds a forbidden sign.
std::optional<QString> AskValidValue(int k, const QString& label, const AskProductParameter& ask,
                                     const ShowWarning& warn) {
    for (;;) {
        std::optional<QString> answer = ask(k, label);
        if (!answer)
            return std::nullopt;
        const QString value = answer->left(kProdParaLength);
        if (!ContainsForbiddenFileSign(value))
            return value;
        warn(ProductParameterWarning(k));
    }
}

} // namespace

QString ProductParameterWarning(int k) {
    return QStringLiteral("Don't use the signs / \\ : . * ? \" < > | forParameter %1").arg(k);
}

std::optional<ProdParaBuf> InitProductParameters(const ProductParameters& parameters,
                                                 const AskProductParameter& ask,
                                                 const ShowWarning& warn) {
    ProdParaBuf prodParaBuf;
    for (int k = 1; k <= kProdParaCount; ++k) {
        const ProductParameter& parameter = parameters[k];
        if (!parameter.enabled)
            continue;
        if (k < kFirstAskedProdPara) {
            if (ContainsForbiddenFileSign(parameter.text)) {
                warn(ProductParameterWarning(k));
                return std::nullopt;
            }
            prodParaBuf[k] = parameter.text;
            continue;
        }
        std::optional<QString> value = AskValidValue(k, parameter.text, ask, warn);
        if (!value)
            return std::nullopt;
        prodParaBuf[k] = *value;
    }
    return prodParaBuf;
}

} // namespace orvix
