#include "tests/config/PanelsFixture.h"

#include "app/Panels.h"
#include "config/ConfigurationCallbacks.h"
#include "config/SensorConfiguration.h"
#include "link/AddressHistory.h"

#include <QTest>

namespace orvix {

void ConfigurationPanelsTest::SetUp() {
    main = std::make_unique<MainPanel>();
    view1234 = std::make_unique<SensorViewPanel>(1);
    view5678 = std::make_unique<SensorViewPanel>(5);
    sensors = std::make_unique<SensConfPanel>();
    prodPara = std::make_unique<ProdParaConfPanel>();
    outputPath = std::make_unique<OutputPathConfPanel>();
    record = std::make_unique<RecordConfPanel>();
    connection = std::make_unique<ComConfPanel>();
    interface = std::make_unique<InterfacePanel>();
    mainpanel = main.get();
    sens1234panel = view1234.get();
    sens5678panel = view5678.get();
    sensconfpanel = sensors.get();
    prodparaconfpanel = prodPara.get();
    outputpathconfpanel = outputPath.get();
    recordconfpanel = record.get();
    comconfpanel = connection.get();
    interfacepanel = interface.get();
    InitIpComboBox();
    ConnectConfigurationCallbacks();
    InitConfigurationPanel();
}

void ConfigurationPanelsTest::TearDown() {
    mainpanel = nullptr;
    sens1234panel = sens5678panel = nullptr;
    sensconfpanel = nullptr;
    prodparaconfpanel = nullptr;
    outputpathconfpanel = nullptr;
    recordconfpanel = nullptr;
    comconfpanel = nullptr;
    interfacepanel = nullptr;
}

SensConfPanel::SlotFields& ConfigurationPanelsTest::Fields(int slot) {
    return sensconfpanel->slot[slot];
}

SensorViewPanel::SlotGroup& ConfigurationPanelsTest::Display(int slot) {
    return (slot <= 4 ? sens1234panel : sens5678panel)->slotGroup(slot);
}

MainPanel::SlotLine& ConfigurationPanelsTest::MainLine(int slot) {
    return mainpanel->slot[slot];
}

void ConfigurationPanelsTest::EnterAddress(QComboBox* field, const QString& text) {
    field->setEditText(text);
    QTest::keyClick(field->lineEdit(), Qt::Key_Return);
}

QStringList ConfigurationPanelsTest::ListOf(const QComboBox* field) {
    QStringList entries;
    for (int i = 0; i < field->count(); ++i)
        entries << field->itemText(i);
    return entries;
}

} // namespace orvix
