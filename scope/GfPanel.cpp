#include "scope/GfPanel.h"

#include "toolkit/PanelWidgets.h"

#include <QDoubleSpinBox>
#include <QLineEdit>

namespace orvix {

namespace {

// The window is named after the value it shows and sized for its digits.
const char* const kGfTitle = "GF";
constexpr int kGfWidth = 480;
constexpr int kGfHeight = 260;

} // namespace

GfPanel::GfPanel(QWidget* parent) : Panel(parent) {
    setWindowTitle(QString::fromLatin1(kGfTitle));
    setFixedSize(kGfWidth, kGfHeight);
    identification = TextDisplay(QStringLiteral("sensor identification"));
    dispGfBig = DoubleDisplay(QStringLiteral("big GF display"), kLargestTenths, kTenthsDecimals);
    LayOutBigDisplay(this, identification, dispGfBig);
}

} // namespace orvix
