#include "app/Shell.h"
#include "config/ComConfPanel.h"
#include "config/SensConfPanel.h"
#include "link/AddressHistoryFile.h"
#include "link/InterfacePanel.h"
#include "monitor/MainPanel.h"
#include "monitor/SensorViewPanel.h"
#include "tests/support/TempHome.h"
#include "toolkit/Panels.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <qcustomplot.h>

using namespace orvix;

namespace {

class StartupTest : public OrvixTest {
protected:
    void TearDown() override { UnloadPanels(); }

    void writeStartupFile(const QByteArray& bytes) {
        QFile file(home.file("StartupFile.cfg"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
};

} // namespace

TEST_F(StartupTest, TheStartupFileIsLoadedAndThePanelsInitialised) {
    writeStartupFile("[Sensor 4]\r\nSensorname = \"Press 4\"\r\nSensor Enable = 1\r\n");
    ASSERT_TRUE(WriteAddressHistory(home.file("IPComboBox.ini"), {"10.0.0.1", "press4"}));
    ASSERT_EQ(StartProgram(), 0);
    EXPECT_TRUE(sensconfpanel->slot[4].enable->isChecked());
    EXPECT_TRUE(sensconfpanel->slot[4].name->isVisibleTo(sensconfpanel));
    EXPECT_EQ(sens1234panel->slotGroup(4).name->text(), "Press 4");
    EXPECT_EQ(mainpanel->slot[4].name->text(), "Press 4");
    EXPECT_TRUE(sens1234panel->slotGroup(4).chart->isVisibleTo(sens1234panel));
    EXPECT_FALSE(sens1234panel->slotGroup(3).chart->isVisibleTo(sens1234panel));
    EXPECT_EQ(comconfpanel->address->count(), 2);
    EXPECT_EQ(interfacepanel->hostField->itemText(1), "press4");
}

TEST_F(StartupTest, WithoutAStartupFileThePanelsKeepTheirDefaultsAndAreStillInitialised) {
    ASSERT_EQ(StartProgram(), 0);
    for (int slot = 1; slot <= kSensorSlots; ++slot) {
        EXPECT_FALSE(sensconfpanel->slot[slot].enable->isChecked()) << slot;
        EXPECT_FALSE(sensconfpanel->slot[slot].name->isVisibleTo(sensconfpanel)) << slot;
        EXPECT_EQ(mainpanel->slot[slot].name->text(), QStringLiteral("Sensor %1").arg(slot));
    }
    EXPECT_EQ(sensconfpanel->slot[1].portNumber->text(), "10001");
}
