// The configuration panels, the sensor views and the main window show the configuration
// model and write the operator's edits into it; every check box answers the accessibility
// toggle action as it answers a click.
#include "base/AppState.h"
#include "config/ConfigurationMenu.h"
#include "config/ConfigurationModel.h"
#include "config/PublishConfPanel.h"
#include "config/RecordingConfiguration.h"
#include "config/SensorConfiguration.h"
#include "tests/config/PanelsFixture.h"
#include "tests/support/FileBytes.h"
#include "toolkit/ChartLibrary.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QFile>
#include <QTest>
#include <functional>

using namespace orvix;

namespace {

using ConfigurationBindingTest = ConfigurationPanelsTest;

// What a screen reader or a UI automation tool does to tick or clear a box.
void ToggleThroughAccessibility(QCheckBox* box) {
    // Asks Qt for the box's accessibility interface and then its action interface. A failed ASSERT
    // returns from this helper only, so the caller's next checks then fail on the unchanged box.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(box);
    ASSERT_NE(accessible, nullptr);
    QAccessibleActionInterface* actions = accessible->actionInterface();
    ASSERT_NE(actions, nullptr);
    // The box must list the toggle action, the one a screen reader uses, before it is performed.
    ASSERT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::toggleAction()));
    actions->doAction(QAccessibleActionInterface::toggleAction());
}

} // namespace

TEST_F(ConfigurationBindingTest, EnablingSlot2ThroughAccessibilityShowsItsFields) {
    // Slot 2 starts disabled, so one toggle enables it in both the box and the model.
    auto& f = Fields(2);
    ToggleThroughAccessibility(f.enable);
    EXPECT_TRUE(f.enable->isChecked());
    EXPECT_EQ(Model().sensor(2).enable, 1);
    // The casts give the braced list one element type, which a range-for over an initializer list
    // needs.
    for (const QWidget* w :
         {static_cast<QWidget*>(f.name), static_cast<QWidget*>(f.setValue),
          static_cast<QWidget*>(f.tolerance), static_cast<QWidget*>(f.fixSetvalue),
          static_cast<QWidget*>(f.fixTolerance), static_cast<QWidget*>(f.enableReset),
          static_cast<QWidget*>(f.selectCom), static_cast<QWidget*>(f.comPort),
          static_cast<QWidget*>(Display(2).chart), static_cast<QWidget*>(MainLine(2).gf)})
        EXPECT_TRUE(Shown(w)) << w->accessibleName().toStdString();

    // Toggling again disables the slot and hides its fields and chart.
    ToggleThroughAccessibility(f.enable);
    EXPECT_FALSE(Shown(f.name));
    EXPECT_FALSE(Shown(Display(2).chart));
    f.enable->click(); // and a click after that shows them again, not a mix
    EXPECT_TRUE(Shown(f.name));
    EXPECT_TRUE(Shown(Display(2).chart));
}

TEST_F(ConfigurationBindingTest, EveryCheckBoxAnswersTheToggleActionLikeAClick) {
    OutputPathConfPanel* out = panels().outputpathconfpanel;
    panels().prodparaconfpanel->enable[4]->click(); // file-name box 4 can be used
    // Each case pairs a check box with a test of its visible or model reaction. The loop needs the
    // reaction to be absent before the toggle and present after it.
    const struct {
        const char* what;
        QCheckBox* box;
        std::function<bool()> effect; // true once the box's reaction has happened
    } cases[] = {
        {"fixed set value", Fields(5).fixSetvalue, [] { return Fields(5).setValue->isEnabled(); }},
        {"fixed tolerance", Fields(5).fixTolerance,
         [] { return Display(5).tolerance->isReadOnly(); }},
        {"reset enable", Fields(5).enableReset, [] { return Display(5).reset->isEnabled(); }},
        {"product parameter", panels().prodparaconfpanel->enable[2],
         [] { return panels().prodparaconfpanel->parameter[2]->isEnabled(); }},
        {"save data", out->saveData, [out] { return Shown(out->directory); }},
        {"automatic name", out->nameAutomatically,
         [] { return Model().outputFile().filenameManually == 0; }},
        {"manual name", out->nameManually,
         [] { return Model().outputFile().filenameAutomatically == 0; }},
        {"product parameter in file name", out->nameParameter[4],
         [] { return Model().outputFile().nameParameter[4] == 1; }},
        {"record column", out->saveColumn[7],
         [] { return Model().outputFile().saveColumn[7] == 1; }},
    };
    // The cases run in order on one set of panels, so each starts from the state the cases before
    // it left.
    for (const auto& c : cases) {
        // SCOPED_TRACE names the case in any failure message from the checks below.
        SCOPED_TRACE(c.what);
        // Checking first that the reaction is absent proves that the toggle caused it.
        EXPECT_FALSE(c.effect());
        ToggleThroughAccessibility(c.box);
        EXPECT_TRUE(c.effect());
    }
}

// Edits made through the model reach the panels at once. The sensor views' name and set value
// change only through editSlotDisplay, as the second half shows.
TEST_F(ConfigurationBindingTest, ModelChangesReachPanelsViewsAndMainWindow) {
    Model().editSensor(6, [](SensorConf& s) {
        s.enable = 1;
        s.name = "Press 6";
        s.setvalue = 85.55;
        s.comProtocol = 1;
        s.ipAddress = "10.0.0.6";
        s.portNumber = "502";
    });
    Model().editProdPara([](ProdParaConf& p) { p.parameter[3] = "Lot 3"; });
    Model().editOutputFile([](OutputFileConf& o) {
        o.extension = "txt";
        o.saveColumn[2] = 1;
    });
    Model().editRecMode([](RecModeConf& r) {
        r.mode = 1;
        r.values = 12;
    });
    Model().editPublish([](PublishConf& p) { p.passwordVariable = "ORVIX_BROKER_PASSWORD"; });
    const auto& f = Fields(6);
    EXPECT_TRUE(f.enable->isChecked());
    EXPECT_EQ(f.name->text(), "Press 6");
    EXPECT_EQ(f.setValue->value(), 85.55);
    // linkKind shows the model's comProtocol.
    EXPECT_EQ(f.linkKind->value(), 1);
    EXPECT_EQ(f.address->text(), "10.0.0.6");
    EXPECT_EQ(f.portNumber->text(), "502");
    EXPECT_EQ(panels().prodparaconfpanel->parameter[3]->text(), "Lot 3");
    EXPECT_EQ(panels().outputpathconfpanel->extension->text(), "txt");
    EXPECT_TRUE(panels().outputpathconfpanel->saveColumn[2]->isChecked());
    EXPECT_EQ(panels().recordconfpanel->recordMode->currentIndex(), 1);
    EXPECT_EQ(panels().recordconfpanel->recordCount->value(), 12);
    EXPECT_EQ(panels().publishconfpanel->passwordVariable->text(), "ORVIX_BROKER_PASSWORD");

    // An enabled slot shows its chart and its main-window line. With comProtocol 1 the view shows
    // the address field and hides the COM port.
    EXPECT_TRUE(Shown(Display(6).chart));
    EXPECT_TRUE(Shown(MainLine(6).vec));
    EXPECT_EQ(Display(6).address->text(), "10.0.0.6");
    EXPECT_TRUE(Shown(Display(6).address));
    EXPECT_FALSE(Shown(Display(6).comPort));
    EXPECT_EQ(Display(6).name->text(), "Sensor 6") << "the name reaches the views when accepted";
    // editSensor left the view's set value at 0, although the sensor's is 85.55.
    EXPECT_EQ(Display(6).setValue->value(), 0.0);

    // editSlotDisplay feeds the view and the main-window line, which now take the name, set value
    // and tolerance.
    Model().editSlotDisplay(6, [](SlotDisplay& d) {
        d.name = "Press 6";
        d.setvalue = 85.55;
        d.tolerance = 2.5;
    });
    EXPECT_EQ(Display(6).name->text(), "Press 6");
    EXPECT_EQ(MainLine(6).name->text(), "Press 6");
    EXPECT_EQ(Display(6).setValue->value(), 85.55);
    EXPECT_EQ(Display(6).tolerance->value(), 2.5);
}

TEST_F(ConfigurationBindingTest, PanelEditsGoIntoTheModel) {
    auto& f = Fields(4);
    // The click enables slot 4. selectAll makes the typed text replace the default name rather
    // than add to it.
    f.enable->click();
    f.name->selectAll();
    QTest::keyClicks(f.name, "Line 4");
    f.setValue->setValue(12.5);
    f.tolerance->setValue(0.75);
    panels().prodparaconfpanel->parameter[9]->setText(QStringLiteral("Shift"));
    panels().outputpathconfpanel->directory->setText(QStringLiteral("D:\\Records"));
    panels().outputpathconfpanel->extension->setText(QStringLiteral("csv"));
    panels().recordconfpanel->recordMode->setCurrentIndex(2);
    panels().recordconfpanel->interval->setValue(30);
    panels().recordconfpanel->recordCount->setValue(99);
    panels().publishconfpanel->broker->setText(QStringLiteral("mqtt://broker:1884"));
    panels().publishconfpanel->topicPrefix->setText(QStringLiteral("plant/line 4"));

    // Each panel edit is already in the model without an accept step, and the set value and
    // tolerance also reach slot 4's view data.
    const SensorConf& s = Model().sensor(4);
    EXPECT_EQ(s.enable, 1);
    EXPECT_EQ(s.name, "Line 4");
    EXPECT_EQ(s.setvalue, 12.5);
    EXPECT_EQ(s.tolerance, 0.75);
    EXPECT_EQ(Model().prodPara().parameter[9], "Shift");
    EXPECT_EQ(Model().outputFile().directory, "D:\\Records");
    EXPECT_EQ(Model().outputFile().extension, "csv");
    EXPECT_EQ(Model().recMode().mode, 2);
    EXPECT_EQ(Model().recMode().interval, 30);
    EXPECT_EQ(Model().recMode().values, 99);
    EXPECT_EQ(Model().publish().url, "mqtt://broker:1884");
    EXPECT_EQ(Model().publish().topicPrefix, "plant/line 4");
    EXPECT_EQ(Model().slotDisplay(4).setvalue, 12.5) << "the views follow the set value";
    EXPECT_EQ(Model().slotDisplay(4).tolerance, 0.75);
}

TEST_F(ConfigurationBindingTest, AValueTypedOverOnTheViewIsJudgedButNeverSaved) {
    // A set value from the panel goes to both the sensor and its view data. Typing on the view
    // changes only the view data.
    Fields(2).setValue->setValue(85.55);
    Display(2).setValue->setValue(50.0); // the set value is not fixed: typed over on the view
    EXPECT_EQ(Model().slotDisplay(2).setvalue, 50.0);
    EXPECT_EQ(Model().sensor(2).setvalue, 85.55);
    file_name = home.file("typed.cfg");
    // SaveConfigurationFileToDisk returns 1 on success. The saved section holds the panel's 85.55,
    // not the 50 typed on the view.
    ASSERT_EQ(SaveConfigurationFileToDisk(), 1);
    EXPECT_TRUE(ReadFile(file_name).contains("[Sensor 2]\r\nSensorname = \"Sensor 2\"\r\n"
                                             "Sensor Enable = 0\r\nEnable Fixed Setvalue = 0\r\n"
                                             "Enable Fixed Tolerance = 0\r\nEnable Reset = 0\r\n"
                                             "Sensor Setvalue = 85.55\r\n"));
}

TEST_F(ConfigurationBindingTest, ANameWithAForbiddenSignIsSavedAsTypedButTheRunKeepsTheLast) {
    Fields(1).name->setText(QStringLiteral("Line 1"));
    emit Fields(1).name->editingFinished();
    // The second name, with a slash, is expected to raise an ATTENTION popup. popups.expect queues
    // that popup before the edit that shows it.
    popups.expect("ATTENTION!");
    Fields(1).name->setText(QStringLiteral("Line/1"));
    emit Fields(1).name->editingFinished();
    EXPECT_EQ(Model().sensor(1).name, "Line/1");
    EXPECT_EQ(Model().slotDisplay(1).name, "Line 1") << "what a run takes for the file name";
    file_name = home.file("typed.cfg");
    ASSERT_EQ(SaveConfigurationFileToDisk(), 1);
    EXPECT_TRUE(ReadFile(file_name).contains("Sensorname = \"Line/1\"\r\n"));
}

TEST_F(ConfigurationBindingTest, LoadingRunsNoCheckBoxReactionAndKeepsItsOrder) {
    // With both name boxes set the load ends on automatic naming; a reaction of either box
    // during the load would have cleared one of them before InitConfigurationPanel ran.
    file_name = home.file("both.cfg");
    // The file sets both naming boxes and enables sensor 3. Closing it flushes the bytes before
    // the load reads them.
    QFile file(file_name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Output File Configuration]\r\nSave data to file = 1\r\n"
               "Filename Manually = 1\r\nFilename Automatically = 1\r\n"
               "[Sensor 3]\r\nSensor Enable = 1\r\n");
    file.close();
    // Loading fills the model only: both naming values stay 1, and slot 3's fields stay hidden
    // until InitConfigurationPanel runs.
    LoadConfigurationFileFromDisk();
    EXPECT_EQ(Model().outputFile().filenameManually, 1);
    EXPECT_EQ(Model().outputFile().filenameAutomatically, 1);
    EXPECT_FALSE(Shown(Fields(3).name)) << "no reaction before InitConfigurationPanel";
    // InitConfigurationPanel ends on automatic naming, clears the manual box and shows the enabled
    // slot's fields.
    InitConfigurationPanel();
    EXPECT_TRUE(panels().outputpathconfpanel->nameAutomatically->isChecked());
    EXPECT_FALSE(panels().outputpathconfpanel->nameManually->isChecked());
    EXPECT_TRUE(Shown(Fields(3).name));
}
