/*
 * Starts the program against a temporary program directory and checks what the start-up
 * configuration (StartupFile.cfg) and the address history (IPComboBox.ini) put into the panels.
 * The fixture writes the start-up file into `home`. Each test calls StartProgram and then reads
 * widget state through the global panel pointers. TearDown unloads the panels so that the next
 * start begins with none loaded. The unusable-file tests build a FIFO, a folder or an oversized
 * sparse file in a fresh TempHome for each case, then expect exactly one popup naming the problem
 * and the same kind of thing left under the name.
 */
#include "app/Shell.h"
#include "base/AppState.h"
#include "config/AddressHistory.h"
#include "config/ComConfPanel.h"
#include "config/ConfigurationMenu.h"
#include "config/SensConfPanel.h"
#include "link/AddressHistoryFile.h"
#include "link/InterfacePanel.h"
#include "monitor/MainPanel.h"
#include "monitor/SensorViewPanel.h"
#include "tests/config/SpecialFiles.h"
#include "tests/support/TempHome.h"
#include "toolkit/ChartLibrary.h"
#include "toolkit/Panels.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <filesystem>
#include <fstream>
#include <memory>

using namespace orvix;

namespace {

class StartupTest : public OrvixTest {
protected:
    // Runs after every test. Each loop case also unloads at its own end, so every StartProgram
    // begins without panels from an earlier start.
    void TearDown() override { UnloadPanels(); }

    // Writes the bytes unchanged, with no line-end conversion, so tests can supply the CR LF form
    // the configuration uses. ASSERT_TRUE inside this helper returns only from the helper, so the
    // calling test goes on and fails on its own checks.
    void writeStartupFile(const QByteArray& bytes) {
        QFile file(home.file("StartupFile.cfg"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
};

// What stands under a settings file's name and cannot be used: a FIFO (kept as long as the
// returned object lives), a folder, or a regular file of `size` bytes (sparse).
struct Unusable {
    // An S_IF* file type value. After the start it is compared with FileKind to show that the
    // thing under the name kept its kind.
    unsigned kind;
    // Used only for regular files: the length the file is stretched to, one byte above the limit
    // under test.
    qint64 size;
    // The sentence the popup must hold between "cannot be used. " and the period that follows it.
    const char* problem;
};

// Returns an object only in the FIFO case, because the FIFO and its writer thread last as long as
// that object; the caller keeps it in `keep` for the whole case. For a folder or a file, nullptr
// is returned and the thing simply stays on disk.
std::unique_ptr<Fifo> Make(const Unusable& what, const QString& path) {
    if (what.kind == S_IFIFO) {
        auto fifo = std::make_unique<Fifo>(path);
        EXPECT_TRUE(fifo->ok());
        return fifo;
    }
    if (what.kind == S_IFDIR) {
        EXPECT_TRUE(QDir().mkpath(path));
        return nullptr;
    }
    // Any other kind becomes a regular file: a short section header, then resize stretches it to
    // `size`. For example, 16 * 1024 * 1024 + 1 = 16777217 bytes, without writing the rest.
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write("[Sensor 1]\r\n") > 0 &&
                file.resize(what.size));
    return nullptr;
}

// Takes a std::filesystem path so that the exact bytes of a name that is not UTF-8 reach the
// system call unchanged.
QByteArray ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return QByteArray::fromStdString(
        std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
}

} // namespace

// Slot 4's name and enable flag must appear in the configuration, sensor view and main panels.
// Slot 4's chart is visible while slot 3, never enabled, keeps its chart hidden. Both saved
// addresses fill the combo boxes in their saved order, so index 1 is "press4".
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

// With no StartupFile.cfg, every slot from 1 to kSensorSlots stays disabled with a hidden name
// field and the label "Sensor N" (for example "Sensor 3" for slot 3). Slot 1 keeps port 10001.
TEST_F(StartupTest, WithoutAStartupFileThePanelsKeepTheirDefaultsAndAreStillInitialised) {
    ASSERT_EQ(StartProgram(), 0);
    for (int slot = 1; slot <= kSensorSlots; ++slot) {
        EXPECT_FALSE(sensconfpanel->slot[slot].enable->isChecked()) << slot;
        EXPECT_FALSE(sensconfpanel->slot[slot].name->isVisibleTo(sensconfpanel)) << slot;
        EXPECT_EQ(mainpanel->slot[slot].name->text(), QStringLiteral("Sensor %1").arg(slot));
    }
    EXPECT_EQ(sensconfpanel->slot[1].portNumber->text(), "10001");
}

// Each case gets its own TempHome, so one case's FIFO or folder never meets the next case.
// popups.clear drops what earlier cases showed, so shown() counts only the popups of this start.
TEST_F(StartupTest, AStartupFileThatCannotBeUsedIsNamedOnceAndLeftAsItIs) {
    const Unusable cases[] = {{S_IFIFO, 0, "It is not a regular file"},
                              {S_IFDIR, 0, "It is a folder"},
                              {S_IFREG, 16 * 1024 * 1024 + 1, "It is larger than 16 MiB"}};
    for (const Unusable& c : cases) {
        SCOPED_TRACE(c.problem);
        TempHome caseHome;
        const QString path = caseHome.file("StartupFile.cfg");
        const auto keep = Make(c, path);
        popups.clear();
        popups.expect("ATTENTION!");
        ASSERT_EQ(StartProgram(), 0);
        ASSERT_EQ(popups.shown().size(), 1);
        EXPECT_EQ(popups.shown()[0].text, "The configuration file\n" + path + "\ncannot be used. " +
                                              c.problem +
                                              ".\nEvery configuration value is set to its "
                                              "default.");
        // The defaults must be in place even though the file under the name was not read.
        EXPECT_EQ(mainpanel->slot[1].name->text(), "Sensor 1");
        EXPECT_EQ(sensconfpanel->slot[1].portNumber->text(), "10001");
        EXPECT_EQ(FileKind(path), c.kind);
        // An unchanged size shows that falling back to defaults neither rewrote nor truncated the
        // oversized file.
        if (c.kind == S_IFREG) {
            EXPECT_EQ(QFileInfo(path).size(), c.size) << "never overwritten unasked";
        }
        // Unloading inside the loop lets the next case's StartProgram begin without this case's
        // panels.
        UnloadPanels();
    }
}

// Same scheme as for the start-up file, with the address history's limit of 1 MiB.
// UpdateAddressHistory then makes the program store a new address; the kind check afterwards shows
// that a FIFO or folder was left in place rather than replaced by a regular file.
TEST_F(StartupTest, AnAddressHistoryThatCannotBeUsedIsNamedOnceAndNeverReplacedByAnotherKind) {
    const Unusable cases[] = {{S_IFIFO, 0, "It is not a regular file"},
                              {S_IFDIR, 0, "It is a folder"},
                              {S_IFREG, 1024 * 1024 + 1, "It is larger than 1 MiB"}};
    for (const Unusable& c : cases) {
        SCOPED_TRACE(c.problem);
        TempHome caseHome;
        const QString path = caseHome.file("IPComboBox.ini");
        const auto keep = Make(c, path);
        popups.clear();
        popups.expect("ATTENTION!");
        ASSERT_EQ(StartProgram(), 0);
        ASSERT_EQ(popups.shown().size(), 1);
        EXPECT_EQ(popups.shown()[0].text, "The address history file\n" + path +
                                              "\ncannot be used. " + c.problem +
                                              ".\nThe address lists start empty.");
        EXPECT_EQ(comconfpanel->address->count(), 0);
        EXPECT_EQ(interfacepanel->hostField->count(), 0);
        UpdateAddressHistory(QStringLiteral("10.0.0.9"));
        EXPECT_EQ(FileKind(path), c.kind) << "a FIFO or folder is never replaced";
        UnloadPanels();
    }
}

// The folder name holds a byte sequence that is not valid UTF-8, so decoding and re-encoding it
// yields a different name (`lookAlike`). The test checks that the program reads and writes inside
// the exact folder and never creates the look-alike.
TEST_F(StartupTest, AProgramDirectoryWhoseNameIsNotUtf8IsUsedByTheExactBytesOfItsName) {
    const QByteArray name = QFile::encodeName(home.path()) + "/Pr\xfc"
                                                             "fstand";
    const std::filesystem::path folder(name.toStdString());
    const std::filesystem::path lookAlike(QFile::encodeName(QFile::decodeName(name)).toStdString());
    // Without this check, the rest of the test could pass even if the program used decoded names.
    ASSERT_NE(folder, lookAlike) << "the name must not survive a decoding as UTF-8";
    ASSERT_TRUE(std::filesystem::create_directory(folder));
    std::ofstream(folder / "StartupFile.cfg", std::ios::binary)
        << "[Sensor 3]\r\nSensor Enable = 1\r\n";
    // ORVIX_HOME takes the raw bytes, so the program receives the undecoded name.
    qputenv("ORVIX_HOME", name); // TempHome puts the previous value back

    ASSERT_EQ(StartProgram(), 0);
    EXPECT_TRUE(sensconfpanel->slot[3].enable->isChecked()) << "the startup file there is read";
    popups.expect("INFO!");
    // Saving the start-up configuration rewrites the file. A file that then begins with [Sensor
    // 1], where only [Sensor 3] stood before, proves the write reached this folder.
    MenuSaveStartupConfiguration();
    EXPECT_TRUE(ReadBytes(folder / "StartupFile.cfg").startsWith("[Sensor 1]\r\nSensorname"))
        << "the startup file there is written";
    EXPECT_FALSE(std::filesystem::exists(lookAlike));
    std::filesystem::remove_all(folder); // the temporary directory cannot spell its name
}
