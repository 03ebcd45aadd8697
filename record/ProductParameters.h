// The ten product parameters of a recording run: parameters 1..5 carry a value fixed in the
// configuration, parameters 6..10 a label with which the operator is asked for the value at
// every run start. Their values become parts of record file names, so they must not hold a
// sign that a file system reads as a separator, a wildcard or the start of an extension; values
// and labels stand on lines of the record file's header, so neither holds a control character.
#pragma once

#include "base/FileNameSigns.h"

#include <QString>
#include <array>
#include <functional>
#include <optional>

namespace orvix {

constexpr int kProdParaCount = 10;
constexpr int kFirstAskedProdPara = 6; // parameters from here on are asked at run start
constexpr int kProdParaLength = 99;    // characters of a value

// One product parameter as configured.
struct ProductParameter {
    bool enabled = false;
    QString text; // the value (1..5) or the label the operator is asked with (6..10)
};

// Indexed by the parameter number 1..10; index 0 is unused.
using ProductParameters = std::array<ProductParameter, kProdParaCount + 1>;

// The run values `prodParaBuf1..10`: the value of parameter k for this run, empty when the
// parameter is not used. Indexed 1..10.
using ProdParaBuf = std::array<QString, kProdParaCount + 1>;

// The warning shown, titled "ATTENTION!", for a forbidden sign in parameter k.
QString ProductParameterWarning(int k);

// The warning for `value` as the value of parameter k: ProductParameterWarning(k), the like
// for a control character, or empty when the value may be used.
QString ProductParameterValueWarning(int k, const QString& value);

// Asks the operator for the value of parameter k with its label; nothing when no answer can
// be had (the run then does not start).
using AskProductParameter = std::function<std::optional<QString>(int k, const QString& label)>;

// Shows a warning titled "ATTENTION!".
using ShowWarning = std::function<void(const QString& text)>;

// Takes the run values of the enabled parameters in order 1..10. A fixed value with a
// forbidden sign or a control character, or a label with a control character, shows its
// warning once and ends the start (nothing). An asked value with a forbidden sign or a control
// character shows its warning and is asked again; an empty answer is accepted. Answers
// are cut to kProdParaLength characters. `ask` is used only when a parameter from
// kFirstAskedProdPara on is enabled, `warn` only when a value is refused; both must be set
// then.
std::optional<ProdParaBuf> InitProductParameters(const ProductParameters& parameters,
                                                 const AskProductParameter& ask,
                                                 const ShowWarning& warn);

} // namespace orvix
