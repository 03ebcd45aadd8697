/*
 * Implements the configuration panels fixture. SetUp runs the real start-up and stops the test if
 * StartProgram returns anything but 0, and TearDown unloads the panels again. The static helpers
 * reach through panels() to one slot's widgets, read a combo box's entries and judge visibility
 * relative to the enclosing Panel.
 */
#include "tests/config/PanelsFixture.h"

#include "app/Shell.h"
#include "toolkit/Panels.h"

#include <QTest>

namespace orvix {

// The real start-up: every panel, its callbacks, the history lists and the configuration
// panel brought in line, in the temporary program directory.
void ConfigurationPanelsTest::SetUp() {
    ASSERT_EQ(StartProgram(), 0);
}

void ConfigurationPanelsTest::TearDown() {
    UnloadPanels();
}

bool ConfigurationPanelsTest::Shown(const QWidget* widget) {
    const QWidget* panel = widget->parentWidget();
    // Walks up to the nearest Panel ancestor, skipping plain container widgets in between.
    while (panel && !qobject_cast<const Panel*>(panel))
        panel = panel->parentWidget();
    // isVisibleTo ignores whether the panel itself is shown, so a widget on a hidden panel counts
    // as shown when it would appear once that panel opens. A widget without a Panel ancestor falls
    // back to its own isVisible.
    return panel ? widget->isVisibleTo(panel) : widget->isVisible();
}

ConfigurationModel& ConfigurationPanelsTest::Model() {
    return *configurationModel;
}

SensConfPanel::SlotFields& ConfigurationPanelsTest::Fields(int slot) {
    return panels().sensconfpanel->slot[slot];
}

SensorViewPanel::SlotGroup& ConfigurationPanelsTest::Display(int slot) {
    // Slots 1 to 4 live on sens1234panel and higher slots on sens5678panel; slot 6, for example,
    // is looked up on sens5678panel.
    return (slot <= 4 ? panels().sens1234panel : panels().sens5678panel)->slotGroup(slot);
}

MainPanel::SlotLine& ConfigurationPanelsTest::MainLine(int slot) {
    return panels().mainpanel->slot[slot];
}

void ConfigurationPanelsTest::EnterAddress(QComboBox* field, const QString& text) {
    field->setEditText(text);
    // The Return key on the line edit confirms the entry the way an operator would, so it runs
    // whatever the field does on confirmation.
    QTest::keyClick(field->lineEdit(), Qt::Key_Return);
}

QStringList ConfigurationPanelsTest::ListOf(const QComboBox* field) {
    QStringList entries;
    for (int i = 0; i < field->count(); ++i)
        entries << field->itemText(i);
    return entries;
}

} // namespace orvix
