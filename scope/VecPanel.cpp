#include "scope/VecPanel.h"

#include "toolkit/PanelWidgets.h"

#include <QLineEdit>
#include <QSpinBox>

namespace orvix {

namespace {

// The window is named after the value it shows and sized for its digits.
const char* const kVecTitle = "V-No:";
constexpr int kVecWidth = 360;
constexpr int kVecHeight = 260;

} // namespace

VecPanel::VecPanel(QWidget* parent) : Panel(parent) {
    setWindowTitle(QString::fromLatin1(kVecTitle));
    setFixedSize(kVecWidth, kVecHeight);
    identification = TextDisplay(QStringLiteral("sensor identification"));
    dispVecBig = IntDisplay(QStringLiteral("big vector number display"), kLargestWord);
    LayOutBigDisplay(this, identification, dispVecBig);
}

} // namespace orvix
