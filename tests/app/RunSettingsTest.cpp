// What a recording run takes when it starts: the configuration model and the slot displays,
// never a widget.
#include "app/DataRecording.h"
#include "app/Shell.h"
#include "config/ConfigurationModel.h"
#include "tests/support/TempHome.h"

using namespace orvix;

namespace {

// Starts the program for every test and unloads its panels afterwards.
class RunSettingsTest : public OrvixTest {
protected:
    void SetUp() override { ASSERT_EQ(StartProgram(), 0); }
    void TearDown() override { UnloadPanels(); }
};

} // namespace

TEST_F(RunSettingsTest, ARunTakesTheConfigurationAndWhatTheSlotGroupsShow) {
    ConfigurationModel& model = *configurationModel;
    model.editSensor(3, [](SensorConf& s) {
        s.enable = 1;
        s.name = "Line/3"; // refused by the name check: the views keep the last accepted name
        s.comProtocol = 1;
        s.comPort = 4;
        s.ipAddress = "10.0.0.3";
        // Only the leading digits count: "502x" becomes port 502.
        s.portNumber = "502x";
        s.setvalue = 85.55;
        s.tolerance = 2.5;
    });
    // Slot display values take precedence over the sensor configuration for name and limits, as
    // the checks below show.
    model.editSlotDisplay(3, [](SlotDisplay& d) {
        d.name = "Line 3";
        d.setvalue = 50.0; // typed over on the view
        d.tolerance = 1.5;
    });
    model.editProdPara([](ProdParaConf& p) {
        p.enable[2] = 1;
        p.parameter[2] = "Lot";
    });
    model.editOutputFile([](OutputFileConf& o) {
        o.saveData = 1;
        o.directory = "D:\\Data";
        o.extension = "txt";
        o.filenameManually = 1;
        o.nameParameter[2] = 1;
        o.saveColumn[4] = 1;
    });
    model.setRecMode({2, 7, 9});

    // Gathers everything the run uses in one call, from the model alone.
    const RunSettings settings = GetDataRecVariables();
    const SlotSettings& slot = settings.slot[3];
    EXPECT_EQ(slot.enable, 1);
    EXPECT_EQ(slot.name, "Line 3");
    EXPECT_EQ(slot.protocol, 1);
    EXPECT_EQ(slot.comPort, 4);
    EXPECT_EQ(slot.host, "10.0.0.3");
    EXPECT_EQ(slot.port, 502);
    // 50 and 1.5 come from the slot display, not 85.55 and 2.5 from the sensor configuration.
    EXPECT_EQ(settings.limits(3).setvalue, 50.0);
    EXPECT_EQ(settings.limits(3).tolerance, 1.5);
    // Sensor 4 was never edited and stays disabled.
    EXPECT_EQ(settings.slot[4].enable, 0);
    // The three record-mode numbers map in order to mode, interval and number of values.
    EXPECT_EQ(settings.recordMode, 2);
    EXPECT_EQ(settings.recordInterval, 7.0);
    EXPECT_EQ(settings.recordValues, 9);
    EXPECT_EQ(settings.format.saveData, 1);
    EXPECT_EQ(settings.format.saveColumns[4], 1);
    // Only the column set above is saved; its neighbour stays 0.
    EXPECT_EQ(settings.format.saveColumns[5], 0);
    EXPECT_EQ(settings.output.directory, "D:\\Data");
    EXPECT_EQ(settings.output.extension, "txt");
    EXPECT_EQ(settings.output.filenameManually, 1);
    EXPECT_EQ(settings.output.nameParameter[2], 1);
    EXPECT_TRUE(settings.productParameters[2].enabled);
    EXPECT_EQ(settings.productParameters[2].text, "Lot");
    // Parameter 3 was never enabled; only index 2 was.
    EXPECT_FALSE(settings.productParameters[3].enabled);
}
