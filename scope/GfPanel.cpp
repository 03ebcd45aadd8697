#include "scope/GfPanel.h"

#include "toolkit/PanelWidgets.h"

#include <QDoubleSpinBox>
#include <QLineEdit>

namespace orvix {

namespace {

// The window is named after the value it shows and sized for its digits.
const char* const kTitle = "GF";
constexpr int kWidth = 480;
constexpr int kHeight = 260;

// The gloss factor travels in tenths of a 16-bit word.
constexpr double kMaxTenths = 6553.5;
constexpr int kTenthsDecimals = 1;

} // namespace

GfPanel::GfPanel(QWidget* parent) : Panel(parent) {
    setWindowTitle(QString::fromLatin1(kTitle));
    setFixedSize(kWidth, kHeight);
    identification = TextDisplay(QStringLiteral("sensor identification"));
    dispGfBig = DoubleDisplay(QStringLiteral("big GF display"), kMaxTenths, kTenthsDecimals);
    LayOutBigDisplay(this, identification, dispGfBig);
}

} // namespace orvix
