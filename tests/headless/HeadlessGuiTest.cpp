// A run without windows writes the record files that the windows' run writes, byte for byte
// (apart from the moment each row was taken), for the same configuration file and the same
// simulated readings.
#include "app/Shell.h"
#include "base/AppState.h"
#include "base/Clock.h"
#include "config/ConfigurationMenu.h"
#include "config/SensorConfiguration.h"
#include "headless/HeadlessRun.h"
#include "link/TcpLink.h"
#include "monitor/MainPanel.h"
#include "tests/headless/HeadlessFixture.h"
#include "tests/support/TempHome.h"
#include "toolkit/Panels.h"

#include <QAction>
#include <QDir>
#include <QMap>

namespace orvix {
namespace {

// TakeRecordFiles reads and then deletes every .dat file, so the windows' run's files are gone
// before the headless run writes the same names.
class HeadlessGuiTest : public OrvixTest {
protected:
    // The record files in the program directory, taken away.
    QMap<QString, QByteArray> TakeRecordFiles() {
        QMap<QString, QByteArray> files;
        QDir dir(home.path());
        for (const QString& name : dir.entryList({QStringLiteral("*.dat")}, QDir::Files)) {
            files[name] = FileBytes(dir.filePath(name));
            dir.remove(name);
        }
        return files;
    }

    VirtualClock clock;
    // Built from home.path(); `home` belongs to the OrvixTest base, whose members are constructed
    // before this one.
    SensorLine line{home.path()};
};

TEST_F(HeadlessGuiTest, RecordsTheSameFilesAsTheWindows) {
    // Product parameters 2 and 6 go into the file name. Parameter 6 is an asked value, stored as
    // B17 in the file, and B17 is also what the windows run's popup is expected with. Both runs
    // therefore name their files LotA_B17_Line....
    Configuration conf = line.configuration(home.path());
    conf.prodPara.enable[2] = 1;
    conf.prodPara.parameter[2] = QStringLiteral("LotA");
    conf.prodPara.enable[6] = 1;
    conf.prodPara.parameter[6] = QStringLiteral("Batch");
    conf.outputFile.nameParameter[2] = 1;
    conf.outputFile.nameParameter[6] = 1;
    const QString config = home.file(QStringLiteral("line.cfg"));
    WriteConfiguration(config, conf, {{6, QStringLiteral("B17")}});

    ASSERT_EQ(StartProgram(), 0);
    // The windows load the same configuration file the headless run is given below.
    file_name = config;
    LoadConfigurationFileFromDisk();
    InitConfigurationPanel();
    popups.expect(QStringLiteral("Insert Product Parameter"), 1, QStringLiteral("B17"));
    panels().mainpanel->itemRunStart->trigger();
    DisconnectTcpIp();
    UnloadPanels();
    const QMap<QString, QByteArray> windows = TakeRecordFiles();

    // Puts the simulators back to their starting state so the headless run receives the readings
    // the windows' run got. WithoutTimes then hides the only bytes allowed to differ.
    line.reseed();
    QString out, err;
    QTextStream outStream(&out), errStream(&err);
    HeadlessConsole console{outStream, errStream, false};
    HeadlessOptions options;
    options.configFile = config;
    ASSERT_EQ(RunHeadless(options, console), kExitDone) << err.toStdString();
    const QMap<QString, QByteArray> headless = TakeRecordFiles();

    ASSERT_EQ(windows.keys(), headless.keys());
    // One file per slot; all three share the same names in both runs.
    ASSERT_EQ(windows.size(), SensorLine::kSlots);
    for (const QString& name : windows.keys()) {
        EXPECT_TRUE(name.startsWith(QStringLiteral("LotA_B17_Line"))) << name.toStdString();
        bool whole = false;
        EXPECT_EQ(RecordRows(headless[name], &whole).size(), 3) << name.toStdString();
        EXPECT_TRUE(whole);
        EXPECT_EQ(WithoutTimes(headless[name]), WithoutTimes(windows[name]))
            << name.toStdString() << "\n"
            << windows[name].constData() << "\n"
            << headless[name].constData();
    }
}

} // namespace
} // namespace orvix
