/*
 * Checks how the per-slot settings on the sensor configuration panel drive the sensor view
 * displays, the main panel lines and the connection popup. Enabling a slot shows or hides its
 * settings and displays, and the link kind chooses between serial and network fields. Fixing the
 * set value or tolerance decides whether the panel or the display may type it. Names with
 * forbidden signs or control characters are warned about and not mirrored. The popup assigns only
 * to the slot named in its sensor text. Several tests edit the model with editSensor and then call
 * a panel function, so the widgets take up the model's values.
 */
#include "config/SensorConfiguration.h"
#include "base/FileNameSigns.h"
#include "tests/config/PanelsFixture.h"
#include "toolkit/ChartLibrary.h"

using namespace orvix;

using SensorConfigurationTest = ConfigurationPanelsTest;

TEST_F(SensorConfigurationTest, DisablingASlotHidesItsSettingsDisplaysAndIndicators) {
    auto& f = Fields(3);
    // The slot is enabled and then disabled again, so the test covers the hide path after a show.
    // The missing data indicators are forced visible in between, so disabling has something to
    // hide.
    f.enable->click(); // enabled
    Display(3).missingData->show();
    MainLine(3).missingData->show();
    f.enable->click(); // disabled again

    const QWidget* settings[] = {f.name,         f.setValue,    f.tolerance, f.fixSetvalue,
                                 f.fixTolerance, f.enableReset, f.selectCom};
    const QWidget* displays[] = {Display(3).chart,  Display(3).setValue, Display(3).tolerance,
                                 Display(3).reset,  Display(3).gf,       Display(3).pp,
                                 Display(3).mean,   Display(3).stdDev,   Display(3).outOfTolerance,
                                 Display(3).status, MainLine(3).gf,      MainLine(3).vec};
    for (const QWidget* w : settings)
        EXPECT_FALSE(Shown(w)) << w->accessibleName().toStdString();
    for (const QWidget* w : displays)
        EXPECT_FALSE(Shown(w)) << w->accessibleName().toStdString();
    // The enable box and both name labels stay visible, so a disabled slot can still be identified
    // and switched back on.
    EXPECT_TRUE(Shown(f.enable));
    EXPECT_TRUE(Shown(Display(3).name));
    EXPECT_TRUE(Shown(MainLine(3).name));
    EXPECT_FALSE(Shown(Display(3).missingData));
    EXPECT_FALSE(Shown(MainLine(3).missingData));

    f.enable->click();
    for (const QWidget* w : settings)
        EXPECT_TRUE(Shown(w)) << w->accessibleName().toStdString();
    for (const QWidget* w : displays)
        EXPECT_TRUE(Shown(w)) << w->accessibleName().toStdString();
    // Re-enabling shows the settings and displays but does not bring back the missing data
    // indicators hidden on disable.
    EXPECT_FALSE(Shown(Display(3).missingData)) << "indicators are left as they are";
    EXPECT_FALSE(Shown(MainLine(3).missingData));
    // Slot 2 stays as start-up left it: its enable box is shown and its name is hidden.
    EXPECT_TRUE(Shown(Fields(2).enable));
    EXPECT_FALSE(Shown(Fields(2).name)) << "other slots are not touched";
}

TEST_F(SensorConfigurationTest, ConnectionFieldsFollowEnableAndLinkKind) {
    const struct {
        bool enabled;
        int linkKind;
        bool serial;
        bool network;
    } cases[] = {{true, 0, true, false},
                 {true, 1, false, true},
                 {false, 0, false, false},
                 {false, 1, false, false},
                 {true, 7, false, true}};
    // Link kind 0 shows the serial port and 1 shows the address and port number; a disabled slot
    // shows neither. Kind 7 behaves like 1, so only 0 selects serial.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.enabled << " link " << c.linkKind);
        // setChecked changes the box without a click, so EnableSensor(6) below must run for
        // visibility to follow both the box and the model's link kind.
        Fields(6).enable->setChecked(c.enabled);
        // The link kind comes from the connection popup's assignment.
        Model().editSensor(6,
                           [&c](SensorConf& s) { s.comProtocol = static_cast<u16>(c.linkKind); });
        EnableSensor(6);
        EXPECT_EQ(Shown(Fields(6).comPort), c.serial);
        EXPECT_EQ(Shown(Display(6).comPort), c.serial);
        EXPECT_EQ(Shown(Fields(6).address), c.network);
        EXPECT_EQ(Shown(Fields(6).portNumber), c.network);
        EXPECT_EQ(Shown(Display(6).address), c.network);
        // The link kind field stays visible in every case, even on a disabled slot.
        EXPECT_TRUE(Shown(Fields(6).linkKind));
    }
}

TEST_F(SensorConfigurationTest, FixedSetValueAndToleranceDecideWhoMayTypeThem) {
    auto& f = Fields(2);
    // Without a fixed set value, the panel's field is dimmed and the display's field is editable,
    // so the value is typed on the display.
    ASSERT_FALSE(f.fixSetvalue->isChecked());
    EXPECT_FALSE(f.setValue->isEnabled());
    EXPECT_FALSE(Display(2).setValue->isReadOnly());
    Display(2).setValue->setValue(50.0); // typed over on the display
    EXPECT_EQ(Display(2).setValue->value(), 50.0);

    // Fixing moves the typing to the panel and makes the display read-only.
    f.fixSetvalue->click();
    EXPECT_TRUE(f.setValue->isEnabled());
    EXPECT_TRUE(Display(2).setValue->isReadOnly());
    // 85.55 checks that the display keeps two decimals rather than rounding.
    f.setValue->setValue(85.55); // the display keeps both decimals that the evaluation uses
    EXPECT_EQ(Display(2).setValue->value(), 85.55);

    f.fixTolerance->click();
    EXPECT_TRUE(f.tolerance->isEnabled());
    EXPECT_TRUE(Display(2).tolerance->isReadOnly());
    f.tolerance->setValue(1.5);
    EXPECT_EQ(Display(2).tolerance->value(), 1.5);
    // Unfixing the tolerance hands typing back to the display.
    f.fixTolerance->click();
    EXPECT_FALSE(f.tolerance->isEnabled());
    EXPECT_FALSE(Display(2).tolerance->isReadOnly());
    // Even after the set value is unfixed, SetvalueSensors still copies the panel's 85.55 to the
    // display.
    f.fixSetvalue->click();
    SetvalueSensors(); // the display still receives the panel's value
    EXPECT_EQ(Display(2).setValue->value(), 85.55);
}

TEST_F(SensorConfigurationTest, ResetButtonIsDimmedUnlessEnabled) {
    // The reset button starts dimmed. Ticking enableReset for slot 7 enables only slot 7's button,
    // and slot 6's stays dimmed.
    EXPECT_FALSE(Display(7).reset->isEnabled());
    Fields(7).enableReset->click();
    EXPECT_TRUE(Display(7).reset->isEnabled());
    EXPECT_FALSE(Display(6).reset->isEnabled());
}

TEST_F(SensorConfigurationTest, NamesWithForbiddenSignsWarnAndAreNotMirrored) {
    Fields(1).name->setText(QStringLiteral("Line 1"));
    emit Fields(1).name->editingFinished();
    EXPECT_EQ(Display(1).name->text(), "Line 1");
    EXPECT_EQ(MainLine(1).name->text(), "Line 1");

    for (const char* bad : {"Line.2", "a\\b", "a/b", "c:", "x*", "why?", "\"q\"", "<", ">", "|"}) {
        popups.expect("ATTENTION!");
        Fields(1).name->setText(QString::fromLatin1(bad));
        emit Fields(1).name->editingFinished();
        EXPECT_EQ(Display(1).name->text(), "Line 1") << bad;
        EXPECT_EQ(MainLine(1).name->text(), "Line 1") << bad;
        // Only the mirroring is refused; the field keeps the bad text for the operator to correct.
        EXPECT_EQ(Fields(1).name->text(), bad) << "the field keeps what was typed";
    }
    ASSERT_EQ(popups.shown().size(), 10);
    EXPECT_EQ(popups.shown()[0].text, "Don't use the signs / \\ : . * ? \" < > |");
}

TEST_F(SensorConfigurationTest, NamesWithControlCharactersWarnAndAreNotMirrored) {
    Fields(2).name->setText(QStringLiteral("Line 2"));
    emit Fields(2).name->editingFinished();
    for (const QString& bad :
         {QStringLiteral("Line\t2"), QStringLiteral("Line 2\r"), QStringLiteral("\x1bLine")}) {
        popups.expect("ATTENTION!");
        // Only the model holds the bad name; the field is not edited. editingFinished therefore
        // has to check the model's name, which covers names that arrive from a loaded file.
        Model().editSensor(2, [&bad](SensorConf& s) { s.name = bad; }); // as a loaded file has it
        emit Fields(2).name->editingFinished();
        EXPECT_EQ(Display(2).name->text(), "Line 2");
        EXPECT_EQ(MainLine(2).name->text(), "Line 2");
    }
    // One popup for each of the three names: a tab, a carriage return and an escape character.
    ASSERT_EQ(popups.shown().size(), 3);
    EXPECT_EQ(popups.shown()[0].text, "Don't use line breaks, tabs or other control characters");
}

TEST_F(SensorConfigurationTest, ConnectionPopupShowsTheFieldsOfItsLinkKind) {
    // At start the popup is on link kind 0, so only the serial port field shows.
    EXPECT_TRUE(Shown(comconfpanel->comPort));
    EXPECT_FALSE(Shown(comconfpanel->address));
    EXPECT_FALSE(Shown(comconfpanel->portNumber));
    comconfpanel->linkKind->setCurrentIndex(1);
    EXPECT_FALSE(Shown(comconfpanel->comPort));
    EXPECT_TRUE(Shown(comconfpanel->address));
    EXPECT_TRUE(Shown(comconfpanel->portNumber));
}

TEST_F(SensorConfigurationTest, AssigningChangesOnlyTheSlotNamedInThePopup) {
    Fields(5).enable->click();
    Fields(5).selectCom->click();
    // Opening the popup from slot 5 names that slot in the popup's sensor text and shows the popup
    // application-modal.
    EXPECT_EQ(comconfpanel->sensor->text(), "SENSOR 5");
    EXPECT_TRUE(comconfpanel->isVisible());
    EXPECT_EQ(comconfpanel->windowModality(), Qt::ApplicationModal);
    comconfpanel->linkKind->setCurrentIndex(1);
    comconfpanel->address->setEditText(QStringLiteral("10.0.0.7"));
    comconfpanel->portNumber->setText(QStringLiteral("502"));
    comconfpanel->assign->click();

    EXPECT_FALSE(comconfpanel->isVisible());
    EXPECT_EQ(Fields(5).linkKind->value(), 1);
    EXPECT_EQ(Fields(5).address->text(), "10.0.0.7");
    EXPECT_EQ(Fields(5).portNumber->text(), "502");
    EXPECT_EQ(Display(5).address->text(), "10.0.0.7");
    EXPECT_TRUE(Shown(Display(5).address));
    EXPECT_FALSE(Shown(Display(5).comPort));
    // Every other slot keeps the start-up link: kind 0, an empty address and port 10001.
    for (int slot = 1; slot <= kSensorSlots; ++slot) {
        if (slot == 5)
            continue;
        EXPECT_EQ(Fields(slot).linkKind->value(), 0) << slot;
        EXPECT_EQ(Fields(slot).address->text(), "") << slot;
        EXPECT_EQ(Fields(slot).portNumber->text(), "10001") << slot;
    }

    // "SENSOR 9" names no slot, so assigning changes nothing, and slot 5 keeps port 502.
    comconfpanel->sensor->setText(QStringLiteral("SENSOR 9"));
    comconfpanel->portNumber->setText(QStringLiteral("503"));
    comconfpanel->assign->click();
    EXPECT_EQ(Fields(5).portNumber->text(), "502") << "a sensor text of no slot assigns nothing";
}

TEST_F(SensorConfigurationTest, TheConnectionPopupOpensOnTheLinkOfItsOwnSlot) {
    for (int slot : {2, 6})
        Fields(slot).enable->click();
    Fields(2).selectCom->click();
    comconfpanel->linkKind->setCurrentIndex(1);
    comconfpanel->address->setEditText(QStringLiteral("10.0.0.2"));
    comconfpanel->portNumber->setText(QStringLiteral("4002"));
    // The status set here belongs to slot 2's attempt and must not carry over to slot 6.
    comconfpanel->status->setText(QStringLiteral("TIMEOUT"));
    comconfpanel->assign->click();

    // Slot 6 is still on its serial port 3: the popup shows that, not slot 2's address.
    Model().editSensor(6, [](SensorConf& s) { s.comPort = 3; });
    // Opening from slot 6 loads that slot's own link into the popup: serial kind 0 with port 3 and
    // an empty status, not slot 2's network settings.
    Fields(6).selectCom->click();
    EXPECT_EQ(comconfpanel->sensor->text(), "SENSOR 6");
    EXPECT_EQ(comconfpanel->linkKind->currentIndex(), 0);
    EXPECT_EQ(comconfpanel->comPort->value(), 3);
    EXPECT_TRUE(Shown(comconfpanel->comPort));
    EXPECT_FALSE(Shown(comconfpanel->address));
    EXPECT_EQ(comconfpanel->status->text(), "") << "the try of another slot says nothing here";
    // Assigned unchanged, slot 6 keeps its link.
    comconfpanel->assign->click();
    EXPECT_EQ(Model().sensor(6).comProtocol, 0);
    EXPECT_EQ(Model().sensor(6).comPort, 3);

    // Reopening from slot 2 brings back the network address and port that were assigned to it
    // earlier.
    Fields(2).selectCom->click();
    EXPECT_EQ(comconfpanel->linkKind->currentIndex(), 1);
    EXPECT_EQ(comconfpanel->address->currentText(), "10.0.0.2");
    EXPECT_EQ(comconfpanel->portNumber->text(), "4002");
    EXPECT_TRUE(Shown(comconfpanel->address));
    // Closes the popup that the last selectCom click left open.
    comconfpanel->hide();
}
