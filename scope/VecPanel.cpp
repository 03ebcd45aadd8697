#include "scope/VecPanel.h"

#include "toolkit/PanelWidgets.h"

#include <QLineEdit>
#include <QSpinBox>

namespace orvix {

namespace {

// The window is named after the value it shows and sized for its digits.
const char* const kTitle = "V-No:";
constexpr int kWidth = 360;
constexpr int kHeight = 260;

// The vector number is a 16-bit word (255 = no vector).
constexpr int kMaxWord = 65535;

} // namespace

VecPanel::VecPanel(QWidget* parent) : Panel(parent) {
    setWindowTitle(QString::fromLatin1(kTitle));
    setFixedSize(kWidth, kHeight);
    identification = TextDisplay(QStringLiteral("sensor identification"));
    dispVecBig = IntDisplay(QStringLiteral("big vector number display"), kMaxWord);
    LayOutBigDisplay(this, identification, dispVecBig);
}

} // namespace orvix
