#include "app/InfoText.h"
#include "tests/config/PanelsFixture.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>

using namespace orvix;

namespace {

bool IsControl(const QWidget* w) {
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w) ||
           qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QComboBox*>(w);
}

// The editor inside a spin box or combo box is named through its owner.
bool IsPartOfAControl(const QWidget* w, const QWidget* panel) {
    for (const QWidget* p = w->parentWidget(); p && p != panel; p = p->parentWidget())
        if (IsControl(p))
            return true;
    return false;
}

} // namespace

using PanelLayoutTest = ConfigurationPanelsTest;

TEST_F(PanelLayoutTest, EveryControlHasAnAccessibleName) {
    const QWidget* panels[] = {sensconfpanel, prodparaconfpanel, outputpathconfpanel,
                               recordconfpanel, comconfpanel};
    for (const QWidget* panel : panels) {
        int controls = 0;
        for (const QWidget* w : panel->findChildren<QWidget*>()) {
            if (!IsControl(w) || IsPartOfAControl(w, panel))
                continue;
            ++controls;
            EXPECT_FALSE(w->accessibleName().isEmpty())
                << panel->windowTitle().toStdString() << ": " << w->metaObject()->className();
        }
        EXPECT_GT(controls, 0) << panel->windowTitle().toStdString();
    }
}

TEST_F(PanelLayoutTest, ConnectionPopupControlsExplainThemselvesOnARightClick) {
    const struct {
        QWidget* control;
        const char* text;
    } cases[] = {
        {comconfpanel->linkKind, " Select RS232 or TCP/IP Interface. "},
        {comconfpanel->comPort, " Select a serial COM-PORT."},
        {comconfpanel->address, " Select a Server by name or IP address."},
        {comconfpanel->portNumber, " Select a port number."},
        {comconfpanel->tryToConnect, " Try to connect sensor."},
        {comconfpanel->assign, " Accept settings and close panel."},
    };
    for (const auto& c : cases) {
        popups.clear();
        popups.expect("INFO!");
        RightClick(c.control);
        ASSERT_EQ(popups.shown().size(), 1) << c.text;
        EXPECT_EQ(popups.shown()[0].text, QString::fromLatin1(c.text));
    }
    EXPECT_TRUE(InfoOf(Fields(1).selectCom).isEmpty());
    EXPECT_TRUE(InfoOf(Fields(1).name).isEmpty());
}
