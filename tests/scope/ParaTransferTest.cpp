// SEND and GET of the tool window: the parameter set to and from the simulated sensor's RAM
// or EEPROM, and to and from parameter files.
#include "app/ToolMainPanel.h"
#include "base/AppState.h"
#include "link/FrameBuffers.h"
#include "link/InterfacePanel.h"
#include "protocol/Commands.h"
#include "protocol/ParameterBlock.h"
#include "scope/DataPanel.h"
#include "scope/ParaPanel.h"
#include "scope/TeachTablePanel.h"
#include "tests/scope/ScopeToolFixture.h"
#include "toolkit/Panels.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTest>

using namespace orvix;

namespace {

class ParaTransferTest : public ScopeToolTest {
protected:
    void connect() {
        ASSERT_NO_FATAL_FAILURE(pointAt(Link::Tcp));
        interfacepanel->buttonTryToConnect->click();
        ASSERT_TRUE(interfacepanel->buttonAccept->isEnabled());
        interfacepanel->buttonAccept->click();
        sim.clearReceived();
    }

    // Records, for each frame the sensor receives, whether SEND and GET were dimmed.
    void watchDimming() {
        QObject::connect(&sim, &SensorSim::frameReceived, &sim, [this](u16) {
            dimmedAtEveryFrame = dimmedAtEveryFrame && !toolmainpanel->buttonSend->isEnabled() &&
                                 !toolmainpanel->buttonGet->isEnabled();
        });
    }

    static u16 WordOf(const QByteArray& frame, int word) {
        return FrameWord(reinterpret_cast<const unsigned char*>(frame.constData()), word);
    }

    bool dimmedAtEveryFrame = true;
};

TEST_F(ParaTransferTest, SendToEepromWritesTheHeadTheRowsAndStoresThem) {
    ASSERT_NO_FATAL_FAILURE(connect());
    parapanel->power->setValue(720);
    parapanel->hold->setValue(44);
    ttpanel->setCellValue(5, 2, 1234.9);
    toolmainpanel->selectEEPROM->click();
    watchDimming();

    toolmainpanel->buttonSend->click();

    QList<u16> expected{kCmdWriteParameters};
    expected += Repeated(kCmdWriteVector, kTeachRows);
    expected << kCmdStoreEeprom;
    EXPECT_EQ(sim.commands(), expected);
    const QList<SimReceivedFrame> frames = sim.received();
    EXPECT_EQ(WordOf(frames[0].bytes, 2 + kPower), 720);
    EXPECT_EQ(WordOf(frames[0].bytes, 2 + kHold), 44);
    EXPECT_EQ(WordOf(frames[1 + 5].bytes, 2), 5);        // the row number
    EXPECT_EQ(WordOf(frames[1 + 5].bytes, 3 + 2), 1234); // mode 0: the value, truncated
    EXPECT_EQ(sim.model().eeprom()[kPower], 720);
    EXPECT_EQ(sim.model().eeprom()[kHeadWords + 5 * kTeachColumns + 2], 1234);
    EXPECT_TRUE(dimmedAtEveryFrame);
    EXPECT_TRUE(toolmainpanel->buttonSend->isEnabled());
    EXPECT_NE(datapanel->status->text(), "TIMEOUT");
}

TEST_F(ParaTransferTest, SendToRamDoesNotStore) {
    ASSERT_NO_FATAL_FAILURE(connect());
    toolmainpanel->buttonSend->click();
    QList<u16> expected{kCmdWriteParameters};
    expected += Repeated(kCmdWriteVector, kTeachRows);
    EXPECT_EQ(sim.commands(), expected);
}

TEST_F(ParaTransferTest, GetFromEepromLoadsItFirstAndShowsItsParameters) {
    ASSERT_NO_FATAL_FAILURE(connect());
    SimBlock& eeprom = sim.model().eeprom();
    eeprom[kAverage] = 64;
    eeprom[kExtteach] = 1;
    eeprom[kHeadWords + 30 * kTeachColumns + 3] = 77;
    toolmainpanel->selectEEPROM->click();
    watchDimming();

    toolmainpanel->buttonGet->click();

    QList<u16> expected{kCmdLoadEeprom, kCmdReadParameters};
    expected += Repeated(kCmdReadVector, kTeachRows);
    EXPECT_EQ(sim.commands(), expected);
    EXPECT_EQ(parapanel->average->value(), 64);
    EXPECT_EQ(parapanel->extteach->currentText(), "ON");
    EXPECT_EQ(parapanel->trigger->count(), 2);
    EXPECT_DOUBLE_EQ(ttpanel->cellValue(30, 3), 77.0);
    EXPECT_TRUE(dimmedAtEveryFrame);
    EXPECT_TRUE(toolmainpanel->buttonGet->isEnabled());
}

TEST_F(ParaTransferTest, AGetWhoseSeventhRowTimesOutLeavesEveryControlUnchanged) {
    ASSERT_NO_FATAL_FAILURE(connect());
    SimBlock& ram = sim.model().ram();
    ram[kPower] = 111;
    ram[kEvalmode] = 1;
    ram[kHeadWords + 3 * kTeachColumns] = 999;
    const QStringList before = ParaPageState();
    SimFaults faults;
    faults.silentAfter = 7; // the parameters and rows 0 to 5 are answered
    sim.setFaults(faults);

    toolmainpanel->buttonGet->click();

    QList<u16> expected{kCmdReadParameters};
    expected += Repeated(kCmdReadVector, 7);
    EXPECT_EQ(sim.commands(), expected);
    EXPECT_EQ(ParaPageState(), before);
    EXPECT_EQ(datapanel->status->text(), "TIMEOUT");
    EXPECT_EQ(interfacepanel->status->text(), "TIMEOUT");
    EXPECT_TRUE(interfacepanel->isVisibleTo(toolmainpanel));
    EXPECT_TRUE(toolmainpanel->buttonGet->isEnabled());
}

TEST_F(ScopeToolTest, SendAndGetWithoutAConnectionEndInTimeoutAndChangeNothing) {
    for (QPushButton* button : {toolmainpanel->buttonGet, toolmainpanel->buttonSend}) {
        SCOPED_TRACE(button->text().toStdString());
        datapanel->status->clear();
        const QStringList before = ParaPageState();
        button->click();
        EXPECT_EQ(datapanel->status->text(), "TIMEOUT");
        EXPECT_EQ(ParaPageState(), before);
        EXPECT_TRUE(interfacepanel->isVisibleTo(toolmainpanel));
        EXPECT_TRUE(button->isEnabled());
    }
}

class ParameterFileTransferTest : public ScopeToolTest {
protected:
    void SetUp() override {
        ScopeToolTest::SetUp();
        toolmainpanel->selectFILE->click();
        path = home.file(QStringLiteral("Parameter.ini"));
    }

    void writeFile(const QByteArray& text) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    static QByteArray Numbers(int count, int last) {
        QByteArray text;
        for (int i = 0; i < count; ++i)
            text += "    " + QByteArray::number(i == count - 1 ? last : 0) + "\r\n";
        return text;
    }

    QString path;
};

TEST_F(ParameterFileTransferTest, ARoundTripInModeOneKeepsTenths) {
    parapanel->evalmode->setCurrentIndex(parapanel->evalmode->findData(1));
    ttpanel->setCellValue(0, 0, 45.37);
    popups.expect("Parameter", 2, path);
    toolmainpanel->buttonSend->click();

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    EXPECT_EQ(lines.size(), 141); // 140 lines and nothing after the last line end
    EXPECT_EQ(lines[3].trimmed(), "1");
    EXPECT_EQ(lines[16].left(5), "  453");

    ttpanel->setCellValue(0, 0, 0.0);
    parapanel->evalmode->setCurrentIndex(parapanel->evalmode->findData(0));
    popups.expect("Parameter", 1, path);
    toolmainpanel->buttonGet->click();
    EXPECT_DOUBLE_EQ(ttpanel->cellValue(0, 0), 45.3);
    EXPECT_EQ(parapanel->evalmode->currentData().toInt(), 1);
    EXPECT_EQ(ttpanel->cellDecimals(), 1);
    EXPECT_EQ(file_name, path);
}

TEST_F(ParameterFileTransferTest, ABadFileChangesNothingAndSaysSo) {
    const struct {
        const char* name;
        QByteArray text;
    } cases[] = {
        {"short", Numbers(139, 0)},
        {"too large", Numbers(140, 65536)},
        {"not a number", Numbers(139, 0) + "12a\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(writeFile(c.text));
        const QStringList before = ParaPageState();
        popups.expect("Parameter", 1, path).expect("ATTENTION!");
        toolmainpanel->buttonGet->click();
        EXPECT_EQ(popups.pending(), 0);
        EXPECT_EQ(ParaPageState(), before);
    }
    // A file that is not there.
    popups.expect("Parameter", 1, home.file("missing.ini")).expect("ATTENTION!");
    toolmainpanel->buttonGet->click();
    EXPECT_EQ(popups.pending(), 0);
}

TEST_F(ParameterFileTransferTest, CancellingTheDialogChangesNothing) {
    ASSERT_NO_FATAL_FAILURE(writeFile(Numbers(140, 7)));
    const QStringList before = ParaPageState();
    popups.expect("Parameter", 0);
    toolmainpanel->buttonGet->click();
    EXPECT_EQ(ParaPageState(), before);
    popups.expect("Parameter", 0);
    toolmainpanel->buttonSend->click();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), Numbers(140, 7));
}

TEST_F(ParameterFileTransferTest, AFileThatCannotBeWrittenIsReported) {
    popups.expect("Parameter", 2, home.file("no such folder/Parameter.ini")).expect("ATTENTION!");
    toolmainpanel->buttonSend->click();
    EXPECT_EQ(popups.pending(), 0);
    EXPECT_TRUE(toolmainpanel->buttonSend->isEnabled());
}

TEST_F(ParameterFileTransferTest, F9SendsAndF10Gets) {
    toolmainpanel->show();
    toolmainpanel->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(toolmainpanel));
    popups.expect("Parameter", 2, path);
    // A shortcut clicks its button as the operator would see it: pressed, then released.
    // The release comes on a real timer, so this waits in real time for it.
    const auto answered = [this] {
        for (int tries = 0; tries < 100 && popups.pending() > 0; ++tries)
            QTest::qWait(20);
        return popups.pending() == 0;
    };
    QTest::keyClick(toolmainpanel, Qt::Key_F9);
    ASSERT_TRUE(answered());
    EXPECT_TRUE(QFile::exists(path));
    popups.expect("Parameter", 1, path);
    QTest::keyClick(toolmainpanel, Qt::Key_F10);
    EXPECT_TRUE(answered());
}

TEST_F(ParameterFileTransferTest, AFileWithExternalTeachAndAHighMaxVecNoLoads) {
    QByteArray text;
    for (int i = 0; i < 140; ++i)
        text += QByteArray::number(i == kMaxno        ? 40
                                   : i == kExtteach   ? 1
                                   : i == kDigitalout ? 1
                                                      : 0) +
                "\n";
    ASSERT_NO_FATAL_FAILURE(writeFile(text));
    popups.expect("Parameter", 1, path);
    toolmainpanel->buttonGet->click();
    EXPECT_EQ(parapanel->maxno->value(), 31);
    EXPECT_EQ(parapanel->trigger->count(), 2);
    EXPECT_EQ(parapanel->extteach->currentText(), "ON");
}

} // namespace
