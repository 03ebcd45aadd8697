// SEND and GET of the tool window: the parameter set to and from the simulated sensor's RAM
// or EEPROM, and to and from parameter files.
#include "app/ToolMainPanel.h"
#include "base/AppState.h"
#include "base/Clock.h"
#include "base/EventWait.h"
#include "link/FrameBuffers.h"
#include "link/InterfacePanel.h"
#include "protocol/Commands.h"
#include "protocol/Exchange.h"
#include "protocol/ParameterBlock.h"
#include "scope/DataPanel.h"
#include "scope/ParaPanel.h"
#include "scope/TeachTablePanel.h"
#include "tests/scope/ScopeToolFixture.h"
#include "toolkit/Panels.h"
#include "toolkit/ToolWindow.h"

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <functional>

using namespace orvix;

namespace {

// Adds to the scope fixture a TCP connection to the simulated sensor and a probe that checks the
// transfer buttons stay dimmed while frames go out.
class ParaTransferTest : public ScopeToolTest {
protected:
    void connect() {
        // An ASSERT here only leaves this helper, so every caller wraps connect() in
        // ASSERT_NO_FATAL_FAILURE to stop the test as well.
        ASSERT_NO_FATAL_FAILURE(pointAt(Link::Tcp));
        panels().interfacepanel->buttonTryToConnect->click();
        ASSERT_TRUE(panels().interfacepanel->buttonAccept->isEnabled());
        panels().interfacepanel->buttonAccept->click();
        // The connect handshake's frames are dropped, so sim.commands() and sim.received()
        // afterwards begin with the transfer's first frame.
        sim.clearReceived();
    }

    // Records, for each frame the sensor receives, whether SEND and GET were dimmed.
    void watchDimming() {
        // The flag is AND-ed per frame, so a single frame sent while either button is enabled
        // clears it for the rest of the test.
        QObject::connect(&sim, &SensorSim::frameReceived, &sim, [this](u16) {
            dimmedAtEveryFrame = dimmedAtEveryFrame &&
                                 !panels().toolmainpanel->buttonSend->isEnabled() &&
                                 !panels().toolmainpanel->buttonGet->isEnabled();
        });
    }

    static u16 WordOf(const QByteArray& frame, int word) {
        // FrameWord reads a word by index from the raw frame bytes; going by the offsets used
        // below, a head frame's parameter words begin at word 2, and a row frame holds the row
        // number at word 2 and its columns from word 3.
        return FrameWord(reinterpret_cast<const unsigned char*>(frame.constData()), word);
    }

    // Starts true and only watchDimming's handler clears it, so a test that never calls
    // watchDimming cannot fail on it.
    bool dimmedAtEveryFrame = true;
};

TEST_F(ParaTransferTest, SendToEepromWritesTheHeadTheRowsAndStoresThem) {
    ASSERT_NO_FATAL_FAILURE(connect());
    panels().parapanel->power->setValue(720);
    panels().parapanel->hold->setValue(44);
    panels().ttpanel->setCellValue(5, 2, 1234.9);
    panels().toolmainpanel->selectEEPROM->click();
    watchDimming();

    // SEND to EEPROM writes the head frame, then one vector frame per teach row, then one store
    // command.
    panels().toolmainpanel->buttonSend->click();

    QList<u16> expected{kCmdWriteParameters};
    expected += Repeated(kCmdWriteVector, kTeachRows);
    expected << kCmdStoreEeprom;
    EXPECT_EQ(sim.commands(), expected);
    const QList<SimReceivedFrame> frames = sim.received();
    // frames[0] is the head frame, so parameter kPower sits at word 2 + kPower.
    EXPECT_EQ(WordOf(frames[0].bytes, 2 + kPower), 720);
    EXPECT_EQ(WordOf(frames[0].bytes, 2 + kHold), 44);
    // Row frames follow the head in row order, so frames[1 + 5] carries row 5.
    EXPECT_EQ(WordOf(frames[1 + 5].bytes, 2), 5);        // the row number
    // In evaluation mode 0 the cell's 1234.9 goes out truncated as 1234, not rounded to 1235.
    EXPECT_EQ(WordOf(frames[1 + 5].bytes, 3 + 2), 1234); // mode 0: the value, truncated
    EXPECT_EQ(sim.model().eeprom()[kPower], 720);
    // The block is laid out as kHeadWords head words followed by rows of kTeachColumns words, so
    // row 5, column 2 is kHeadWords + 5 * kTeachColumns + 2.
    EXPECT_EQ(sim.model().eeprom()[kHeadWords + 5 * kTeachColumns + 2], 1234);
    EXPECT_TRUE(dimmedAtEveryFrame);
    // Once the conversation ends, the button is enabled again, and no timeout was reported on the
    // way.
    EXPECT_TRUE(panels().toolmainpanel->buttonSend->isEnabled());
    EXPECT_NE(panels().datapanel->status->text(), "TIMEOUT");
}

TEST_F(ParaTransferTest, SendToRamDoesNotStore) {
    ASSERT_NO_FATAL_FAILURE(connect());
    panels().toolmainpanel->buttonSend->click();
    QList<u16> expected{kCmdWriteParameters};
    expected += Repeated(kCmdWriteVector, kTeachRows);
    // Without EEPROM the list ends after the last row: no kCmdStoreEeprom follows.
    EXPECT_EQ(sim.commands(), expected);
}

TEST_F(ParaTransferTest, GetFromEepromLoadsItFirstAndShowsItsParameters) {
    ASSERT_NO_FATAL_FAILURE(connect());
    SimBlock& eeprom = sim.model().eeprom();
    eeprom[kAverage] = 64;
    eeprom[kExtteach] = 1;
    eeprom[kHeadWords + 30 * kTeachColumns + 3] = 77;
    panels().toolmainpanel->selectEEPROM->click();
    watchDimming();

    panels().toolmainpanel->buttonGet->click();

    // GET from EEPROM first loads it into RAM, then reads the head and every row from there.
    QList<u16> expected{kCmdLoadEeprom, kCmdReadParameters};
    expected += Repeated(kCmdReadVector, kTeachRows);
    EXPECT_EQ(sim.commands(), expected);
    EXPECT_EQ(panels().parapanel->average->value(), 64);
    EXPECT_EQ(panels().parapanel->extteach->currentText(), "ON");
    // With external teach on, the trigger list offers 2 items.
    EXPECT_EQ(panels().parapanel->trigger->count(), 2);
    EXPECT_DOUBLE_EQ(panels().ttpanel->cellValue(30, 3), 77.0);
    EXPECT_TRUE(dimmedAtEveryFrame);
    EXPECT_TRUE(panels().toolmainpanel->buttonGet->isEnabled());
}

// SEND and GET say in the tool window's status line what went where; a failure says NOT and
// why, never the success text.
TEST_F(ParaTransferTest, SendAndGetSayWhatWentWhere) {
    ASSERT_NO_FATAL_FAILURE(connect());
    QPushButton* send = panels().toolmainpanel->buttonSend;
    QPushButton* get = panels().toolmainpanel->buttonGet;
    const struct {
        QPushButton* button;
        QPushButton* target;
        // With 32 answered, SEND to EEPROM gets answers for the head and the 31 rows and none for
        // the store; with 3, GET from RAM fails on its third row frame; with 0, the very first
        // frame goes unanswered.
        int answered; // frames answered before the sensor falls silent (-1: all)
        const char* report;
    } cases[] = {
        {send, panels().toolmainpanel->selectRAM, -1, "parameters written to RAM"},
        {send, panels().toolmainpanel->selectEEPROM, -1, "parameters written to EEPROM"},
        {get, panels().toolmainpanel->selectRAM, -1, "parameters read from the sensor's RAM"},
        {get, panels().toolmainpanel->selectEEPROM, -1, "parameters read from the sensor's EEPROM"},
        {send, panels().toolmainpanel->selectEEPROM, 32,
         "parameters NOT written to EEPROM: no answer within 3 s"},
        {get, panels().toolmainpanel->selectRAM, 3,
         "parameters NOT read from the sensor's RAM: no answer within 3 s"},
        {send, panels().toolmainpanel->selectRAM, 0,
         "parameters NOT written to RAM: no answer within 3 s"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.report);
        if (!c.target->isChecked())
            c.target->click(); // a second click would switch the toggle off
        // A fresh SimFaults per case sets silentAfter anew, so a silence from an earlier case does
        // not carry over into a case that expects every frame to be answered.
        SimFaults faults;
        faults.silentAfter = c.answered;
        sim.setFaults(faults);
        c.button->click();
        EXPECT_EQ(panels().toolmainpanel->transferStatus->text(), c.report);
        // The label also carries an accessible name, checked after each report.
        EXPECT_EQ(panels().toolmainpanel->transferStatus->accessibleName(), "transfer status");
    }
}

TEST_F(ParaTransferTest, AGetWhoseSeventhRowTimesOutLeavesEveryControlUnchanged) {
    ASSERT_NO_FATAL_FAILURE(connect());
    SimBlock& ram = sim.model().ram();
    ram[kPower] = 111;
    ram[kEvalmode] = 1;
    ram[kHeadWords + 3 * kTeachColumns] = 999;
    // A snapshot of the whole page, so it can be shown afterwards that no part of a half-read set
    // was applied.
    const QStringList before = ParaPageState();
    SimFaults faults;
    // Eight frames go out, the head and rows 0 to 6; row 6 gets no answer, and the conversation
    // stops there.
    faults.silentAfter = 7; // the parameters and rows 0 to 5 are answered
    sim.setFaults(faults);

    panels().toolmainpanel->buttonGet->click();

    QList<u16> expected{kCmdReadParameters};
    expected += Repeated(kCmdReadVector, 7);
    EXPECT_EQ(sim.commands(), expected);
    EXPECT_EQ(ParaPageState(), before);
    EXPECT_EQ(panels().datapanel->status->text(), "TIMEOUT");
    EXPECT_EQ(panels().interfacepanel->status->text(), "TIMEOUT");
    // After the timeout the interface panel is shown in the tool window.
    EXPECT_TRUE(panels().interfacepanel->isVisibleTo(panels().toolmainpanel));
    EXPECT_TRUE(panels().toolmainpanel->buttonGet->isEnabled());
}

// The block words of a parameter file, as numbers.
QList<int> FileNumbers(const QString& path) {
    QFile file(path);
    // An unreadable file gives an empty list, so value(word, -1) in sent() then yields -1 for
    // every word.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<int> numbers;
    // simplified() folds CR, LF and runs of spaces into single spaces, so splitting on ' ' gives
    // one entry per number; an entry that is not a number becomes 0.
    for (const QByteArray& number : file.readAll().simplified().split(' '))
        numbers << number.toInt();
    return numbers;
}

void WriteFileNumbers(const QString& path, const QList<int>& numbers) {
    QFile file(path);
    // The ASSERT only ends this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE; the lines
    // end in CR LF.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    for (int number : numbers)
        file.write(QByteArray::number(number) + "\r\n");
}

constexpr int kCellWord = kHeadWords + 4 * kTeachColumns + 1; // teach row 4, column 1

// What the operator types but has not confirmed yet, when F9 or F10 is pressed: SEND takes
// it, to RAM, EEPROM and FILE alike, and GET replaces it for good.
class PendingEditTest : public ParaTransferTest, public ::testing::WithParamInterface<u16> {
protected:
    void SetUp() override {
        // Runs the connect step from the base SetUp; a file target needs no sensor, so only RAM
        // and EEPROM connect.
        ParaTransferTest::SetUp();
        path = home.file(QStringLiteral("Parameter.ini"));
        if (GetParam() != DATFILE) {
            ASSERT_NO_FATAL_FAILURE(connect());
        }
        // The array is indexed by the target code itself, with slot 0 empty; the ASSERT on target
        // right after catches a toggle that does not set the expected target.
        QPushButton* const toggles[] = {nullptr, panels().toolmainpanel->selectRAM,
                                        panels().toolmainpanel->selectEEPROM,
                                        panels().toolmainpanel->selectFILE};
        // setChecked rather than click, because clicking a toggle that is already on would switch
        // it off.
        toggles[GetParam()]->setChecked(true);
        ASSERT_EQ(target, GetParam());
        // The window must be active for the F9 and F10 shortcuts to reach it.
        panels().toolmainpanel->show();
        panels().toolmainpanel->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(panels().toolmainpanel));
    }

    // Types `text` over the number field's value without confirming it.
    static void TypeInto(QSpinBox* numeric, const char* text) {
        // Opens the parameter page first, so the spin box can take focus.
        panels().toolmainpanel->buttonPara->click();
        numeric->setFocus();
        // Selecting all makes the typed text replace the old value, and no Enter is pressed, so
        // the edit stays unconfirmed.
        numeric->selectAll();
        QTest::keyClicks(numeric, QString::fromLatin1(text));
    }

    // Opens the editor of teach cell row 4, column 1 and types `text` into it.
    static void TypeIntoCell(const char* text) {
        panels().toolmainpanel->buttonTeachTable->click();
        QTableWidget* table = panels().ttpanel->table;
        // The cell is made current before editItem, and the delegate's QDoubleSpinBox is then
        // found among the viewport's children.
        table->setCurrentCell(4, 1);
        table->editItem(table->item(4, 1));
        auto* editor = table->viewport()->findChild<QDoubleSpinBox*>();
        ASSERT_NE(editor, nullptr);
        editor->setFocus();
        editor->selectAll();
        QTest::keyClicks(editor, QString::fromLatin1(text));
    }

    // Presses `key` where the focus is, as the operator does, and waits for the transfer. The
    // shortcut's click comes on a real timer, so this waits in real time for it.
    bool press(Qt::Key key) {
        const int before = static_cast<int>(sim.received().size());
        // The head and the 31 rows, and the EEPROM's store or load.
        const int frames = 1 + kTeachRows + (target == EEPROM ? 1 : 0);
        if (target == DATFILE)
            popups.expect("Parameter", key == Qt::Key_F9 ? 2 : 1, path);
        const auto done = [&] {
            return target == DATFILE ? popups.pending() == 0
                                     : sim.received().size() >= before + frames;
        };
        QTest::keyClick(QApplication::focusWidget(), key);
        // Polls up to 100 times at 20 ms, about 2 s of real time, because the shortcut's click
        // comes later on a real timer.
        for (int tries = 0; tries < 100 && !done(); ++tries)
            QTest::qWait(20);
        // Also requires SEND to be enabled again, so a transfer whose frames went out but has not
        // finished counts as not done.
        return done() && panels().toolmainpanel->buttonSend->isEnabled();
    }

    // Block word `word` as the sensor or the file has it now.
    int sent(int word) {
        // The sensor targets are checked in the model's RAM, EEPROM included, since the test
        // expects the written words there; a file word that is missing gives -1.
        return target == DATFILE ? FileNumbers(path).value(word, -1) : sim.model().ram()[word];
    }

    QString path;
};

INSTANTIATE_TEST_SUITE_P(Targets, PendingEditTest, ::testing::Values(RAM, EEPROM, DATFILE),
                         [](const auto& info) {
                             return info.param == RAM      ? std::string("Ram")
                                    : info.param == EEPROM ? std::string("Eeprom")
                                                           : std::string("File");
                         });

// The typed 321 is sent and also stays in the control, so SEND confirms the edit instead of
// dropping it.
TEST_P(PendingEditTest, F9SendsTheValueStillBeingTyped) {
    TypeInto(panels().parapanel->hold, "321");
    ASSERT_TRUE(press(Qt::Key_F9));
    EXPECT_EQ(sent(kHold), 321);
    EXPECT_EQ(panels().parapanel->hold->value(), 321);

    // The same for an open cell editor: its 77 goes out as block word kCellWord.
    ASSERT_NO_FATAL_FAILURE(TypeIntoCell("77"));
    ASSERT_TRUE(press(Qt::Key_F9));
    EXPECT_EQ(sent(kCellWord), 77);
    EXPECT_DOUBLE_EQ(panels().ttpanel->cellValue(4, 1), 77.0);
    EXPECT_NE(panels().datapanel->status->text(), "TIMEOUT");
}

TEST_P(PendingEditTest, F10LoadsOverWhatIsBeingTypedAndNoEditorWritesOverItLater) {
    // The page holds what GET will load, so loading it changes no value under the editors.
    panels().ttpanel->setCellValue(4, 1, 12.0);
    panels().parapanel->hold->setValue(44);
    if (target == DATFILE) {
        // Every other word is 0, and kDigitalout is set to kOutBinary because code 0 has no item
        // on the page and would show as an extra item.
        QList<int> numbers(anzpara, 0);
        numbers[kDigitalout] = kOutBinary;
        numbers[kHold] = 44;
        numbers[kCellWord] = 12;
        ASSERT_NO_FATAL_FAILURE(WriteFileNumbers(path, numbers));
    } else {
        SimBlock& block = target == EEPROM ? sim.model().eeprom() : sim.model().ram();
        block[kHold] = 44;
        block[kCellWord] = 12;
    }
    ASSERT_NO_FATAL_FAILURE(TypeIntoCell("77"));
    ASSERT_TRUE(press(Qt::Key_F10));
    // The load replaces the 77 in the editor with the stored 12.
    EXPECT_DOUBLE_EQ(panels().ttpanel->cellValue(4, 1), 12.0);
    // The operator goes on elsewhere: nothing typed before GET comes back.
    panels().ttpanel->rowNo->setFocus();
    QTest::qWait(20);
    EXPECT_DOUBLE_EQ(panels().ttpanel->cellValue(4, 1), 12.0);

    TypeInto(panels().parapanel->hold, "321");
    ASSERT_TRUE(press(Qt::Key_F10));
    // The spin box shows the loaded 44, and the 321 typed before GET stays gone after the focus
    // moves on.
    EXPECT_EQ(panels().parapanel->hold->value(), 44);
    panels().parapanel->average->setFocus();
    QTest::qWait(20);
    EXPECT_EQ(panels().parapanel->hold->value(), 44);
}

// A code the page's lists have no item for, read from the sensor: GET shows an item that names
// it, and SEND gives the sensor back the very set it had.
TEST_F(ParaTransferTest, CodesWithoutAnItemAreShownAndSentBackUnchanged) {
    ASSERT_NO_FATAL_FAILURE(connect());
    SimBlock& ram = sim.model().ram();
    // A factory copy, so each case starts from the same RAM and changes only its own words.
    const SimBlock factory = ram;
    using Shown = QList<QPair<QComboBox * ParaPanel::*, QString>>;
    const struct {
        const char* what;
        QList<QPair<int, u16>> words;
        Shown shown;
    } cases[] = {
        {"output mode, bias and power mode",
         {{kDigitalout, 0}, {kBias, 7}, {kPmod, 2}},
         {{&ParaPanel::digitalout, "CODE 0"},
          {&ParaPanel::bias, "CODE 7"},
          {&ParaPanel::pmod, "CODE 2"}}},
        {"a trigger beyond EXT4", {{kTrigger, 9}}, {{&ParaPanel::trigger, "CODE 9"}}},
        {"EXT2 while external teach is on",
         {{kTrigger, 3}, {kExtteach, 1}},
         {{&ParaPanel::trigger, "CODE 3"}, {&ParaPanel::extteach, "ON"}}},
        {"an evaluation mode and its teach words",
         {{kEvalmode, 2}, {kCellWord, 4711}, {kCellWord + 1, 65535}},
         {{&ParaPanel::evalmode, "CODE 2"}}},
        {"known codes again", {}, {{&ParaPanel::digitalout, "BINARY"}, {&ParaPanel::bias, "OFF"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ram = factory;
        for (const auto& [word, value] : c.words)
            ram[word] = value;
        // SEND must give back exactly this block, word for word, after GET has shown it.
        const SimBlock before = ram;
        panels().toolmainpanel->buttonGet->click();
        for (const auto& [selector, text] : c.shown)
            EXPECT_EQ((panels().parapanel->*selector)->currentText(), text);
        panels().toolmainpanel->buttonSend->click();
        EXPECT_EQ(ram, before);
        EXPECT_NE(panels().datapanel->status->text(), "TIMEOUT");
        // A combo holds a CODE item only while it shows one, so in the last case, with known codes
        // again, the extra items are gone.
        for (QComboBox* selector : panels().parapanel->findChildren<QComboBox*>())
            EXPECT_EQ(selector->findText(QStringLiteral("CODE"), Qt::MatchStartsWith) >= 0,
                      selector->currentText().startsWith(QStringLiteral("CODE")))
                << "an item for an unknown code stays only while it is shown";
    }
}

// Values beyond what the operator may set are shown as they came and kept, not clipped.
TEST_F(ParaTransferTest, ValuesBeyondTheControlsAreShownAndSentBackUnchanged) {
    ASSERT_NO_FATAL_FAILURE(connect());
    SimBlock& ram = sim.model().ram();
    // 1500 and the 120/250 profile bounds lie beyond the controls' own maxima, yet they are shown
    // as read and not clipped.
    ram[kPower] = 1500;
    ram[kProfilBeg] = 120;
    ram[kProfilEnd] = 250;
    const SimBlock before = ram;
    panels().toolmainpanel->buttonGet->click();
    EXPECT_EQ(panels().parapanel->power->value(), 1500);
    EXPECT_EQ(panels().parapanel->powerValue->value(), 1500);
    EXPECT_EQ(panels().parapanel->profilbeg->value(), 120);
    EXPECT_EQ(panels().parapanel->profilend->value(), 250);
    panels().toolmainpanel->buttonSend->click();
    EXPECT_EQ(ram, before);

    // A set within the limits gives the controls their own limits back.
    ram[kPower] = 700;
    ram[kProfilEnd] = 90;
    panels().toolmainpanel->buttonGet->click();
    EXPECT_EQ(panels().parapanel->power->maximum(), ParaPanel::kMaxPower);
    EXPECT_EQ(panels().parapanel->profilend->maximum(), ParaPanel::kMaxPercent);
}

// The same for a parameter file: loaded and saved again, it keeps every number.
TEST_F(ParaTransferTest, AFileWithCodesAndValuesBeyondThePageIsSavedAgainUnchanged) {
    panels().toolmainpanel->selectFILE->click();
    // Every number here is either a code without an item or a value beyond a control, and a save
    // must reproduce all of them.
    QList<int> numbers(anzpara, 0);
    numbers[kPower] = 1500;
    numbers[kPmod] = 3;
    numbers[kEvalmode] = 2;
    numbers[kDigitalout] = 9;
    numbers[kTrigger] = 4;
    numbers[kExtteach] = 1;
    numbers[kBias] = 2;
    numbers[kProfilEnd] = 101;
    numbers[kCellWord] = 60000;
    const QString loaded = home.file(QStringLiteral("loaded.ini"));
    const QString saved = home.file(QStringLiteral("saved.ini"));
    ASSERT_NO_FATAL_FAILURE(WriteFileNumbers(loaded, numbers));
    // Dialog kind 1 answers the open dialog and kind 2 the save dialog, as the kinds checked at
    // the end confirm.
    popups.expect("Parameter", 1, loaded);
    panels().toolmainpanel->buttonGet->click();
    popups.expect("Parameter", 2, saved);
    panels().toolmainpanel->buttonSend->click();
    EXPECT_EQ(FileNumbers(saved), numbers);
    // The dialog that reads the file opens, the one that writes it saves.
    ASSERT_EQ(popups.shown().size(), 2);
    EXPECT_EQ(popups.shown()[0].kind, "file");
    EXPECT_EQ(popups.shown()[1].kind, "save");
}

// A teach value typed in evaluation mode 0 that the tenths of mode 1 cannot carry is refused
// with a message, to the sensor and to a file alike; nothing goes out clipped.
TEST_F(ParaTransferTest, ATeachValueTheWordCannotCarryIsRefusedWithAMessage) {
    ASSERT_NO_FATAL_FAILURE(connect());
    // 6553.6 fits the cell in mode 0, but in mode 1 tenths it would be 65536, one more than a
    // 16-bit word can hold.
    panels().ttpanel->setCellValue(6, 2, 6553.6);
    panels().parapanel->evalmode->setCurrentIndex(panels().parapanel->evalmode->findData(1));
    const SimBlock before = sim.model().ram();
    popups.expect("ATTENTION!");
    panels().toolmainpanel->buttonSend->click();
    // No pending popup means the ATTENTION! message was shown.
    EXPECT_EQ(popups.pending(), 0);
    ASSERT_FALSE(popups.shown().isEmpty());
    // Cell (6, 2) is named in the message as row 6, column 3.
    EXPECT_TRUE(popups.shown().last().text.contains("row 6, column 3"));
    // Nothing goes out at all: no head frame is sent before the refusal.
    EXPECT_TRUE(sim.commands().isEmpty());
    EXPECT_EQ(sim.model().ram(), before);

    const QString path = home.file(QStringLiteral("Parameter.ini"));
    panels().toolmainpanel->selectFILE->click();
    popups.expect("Parameter", 2, path).expect("ATTENTION!");
    panels().toolmainpanel->buttonSend->click();
    EXPECT_EQ(popups.pending(), 0);
    // A refused save to a file does not create the file.
    EXPECT_FALSE(QFile::exists(path));

    // The largest value that fits goes.
    panels().ttpanel->setCellValue(6, 2, 6553.5);
    panels().toolmainpanel->selectRAM->click();
    panels().toolmainpanel->buttonSend->click();
    // 6553.5 in tenths is 65535, the largest word, and it goes out whole.
    EXPECT_EQ(sim.model().ram()[kHeadWords + 6 * kTeachColumns + 2], 65535);
}

// A failed exchange shows "TIMEOUT" when its wait ends, also inside a conversation that goes
// on after it (the parameter read asks for one more row, the EEPROM store pauses, the profile
// read asks for every block): the status is looked at a little after the failed wait ended.
TEST_F(ParaTransferTest, TimeoutShowsWhenTheExchangeFailsNotWhenTheConversationEnds) {
    ASSERT_NO_FATAL_FAILURE(connect());
    const struct {
        const char* what;
        QPushButton* button;
        u16 target;
        int answered; // frames answered before the sensor falls silent
        // The counts include the frames sent after the failure, e.g. PROFILE fails on block 5 and
        // still sends 11 frames in all.
        int sent;     // frames the conversation sends in all
    } cases[] = {
        {"GET: the parameter read", panels().toolmainpanel->buttonGet, RAM, 0, 2},
        {"GET: a teach row", panels().toolmainpanel->buttonGet, EEPROM, 5, 6},
        {"SEND: the store into the EEPROM", panels().toolmainpanel->buttonSend, EEPROM, 32, 33},
        {"PROFILE: block 5", panels().datapanel->buttonProfile, RAM, 5, 11},
        {"GO: a data frame", panels().toolmainpanel->buttonGo, RAM, 3, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // target is set directly for the case, not through the toggle buttons.
        target = c.target;
        SimFaults faults;
        faults.silentAfter = c.answered;
        sim.setFaults(faults);
        sim.clearReceived();
        QString shownThen;
        // The timer samples the status 0.1 s after the unanswered frame's wait should have ended.
        ClockTimer look([&] { shownThen = panels().datapanel->status->text(); });
        const QMetaObject::Connection watch =
            QObject::connect(&sim, &SensorSim::frameReceived, &sim, [&](u16) {
                // Frame number answered + 1 is the first one left unanswered, so the timer starts
                // when it arrives.
                if (sim.received().size() == c.answered + 1)
                    look.start(kReplyWait + 0.1);
            });
        // Cleared first, so a TIMEOUT left over from the previous case cannot pass the check.
        panels().datapanel->status->clear();
        c.button->click();
        // Waits both for every frame of the conversation and for the sample, for up to twice the
        // reply wait.
        EXPECT_TRUE(WaitUntil([&] { return sim.received().size() >= c.sent && !look.isActive(); },
                              2 * kReplyWait));
        // Disconnected so later cases do not restart this case's timer.
        QObject::disconnect(watch);
        EXPECT_EQ(shownThen, "TIMEOUT");
        EXPECT_EQ(sim.received().size(), c.sent);
    }
}

// Without connect(), both buttons fail with TIMEOUT, change nothing and show the interface panel.
TEST_F(ScopeToolTest, SendAndGetWithoutAConnectionEndInTimeoutAndChangeNothing) {
    for (QPushButton* button :
         {panels().toolmainpanel->buttonGet, panels().toolmainpanel->buttonSend}) {
        SCOPED_TRACE(button->text().toStdString());
        panels().datapanel->status->clear();
        const QStringList before = ParaPageState();
        button->click();
        EXPECT_EQ(panels().datapanel->status->text(), "TIMEOUT");
        EXPECT_EQ(ParaPageState(), before);
        EXPECT_TRUE(panels().interfacepanel->isVisibleTo(panels().toolmainpanel));
        EXPECT_TRUE(button->isEnabled());
    }
}

class ParameterFileTransferTest : public ScopeToolTest {
protected:
    // Every test of this fixture works on the file target, with Parameter.ini in the test's home
    // folder.
    void SetUp() override {
        ScopeToolTest::SetUp();
        panels().toolmainpanel->selectFILE->click();
        path = home.file(QStringLiteral("Parameter.ini"));
    }

    void writeFile(const QByteArray& text) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    // count lines of four spaces, a number and CR LF, all 0 except the last, which holds `last`.
    static QByteArray Numbers(int count, int last) {
        QByteArray text;
        for (int i = 0; i < count; ++i)
            text += "    " + QByteArray::number(i == count - 1 ? last : 0) + "\r\n";
        return text;
    }

    QString path;
};

TEST_F(ParameterFileTransferTest, ARoundTripInModeOneKeepsTenths) {
    panels().parapanel->evalmode->setCurrentIndex(panels().parapanel->evalmode->findData(1));
    panels().ttpanel->setCellValue(0, 0, 45.37);
    popups.expect("Parameter", 2, path);
    panels().toolmainpanel->buttonSend->click();
    // The status reports the save to the chosen path.
    EXPECT_EQ(panels().toolmainpanel->transferStatus->text(), "parameters saved to " + path);

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    // 140 lines, each ending in LF, so splitting on LF gives an empty 141st entry.
    EXPECT_EQ(lines.size(), 141); // 140 lines and nothing after the last line end
    EXPECT_EQ(lines[3].trimmed(), "1");
    // The cell's 45.37 is written in tenths as 453, truncated, right-aligned in a five-character
    // field.
    EXPECT_EQ(lines[16].left(5), "  453");

    // The cell and the mode are reset, so the values checked after GET can only have come from the
    // file.
    panels().ttpanel->setCellValue(0, 0, 0.0);
    panels().parapanel->evalmode->setCurrentIndex(panels().parapanel->evalmode->findData(0));
    popups.expect("Parameter", 1, path);
    panels().toolmainpanel->buttonGet->click();
    EXPECT_EQ(panels().toolmainpanel->transferStatus->text(), "parameters loaded from " + path);
    // Read back, 453 tenths give 45.3, and the mode (1) and one decimal place come from the file.
    EXPECT_DOUBLE_EQ(panels().ttpanel->cellValue(0, 0), 45.3);
    EXPECT_EQ(panels().parapanel->evalmode->currentData().toInt(), 1);
    EXPECT_EQ(panels().ttpanel->cellDecimals(), 1);
    // The loaded path is kept in file_name.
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
        panels().toolmainpanel->buttonGet->click();
        EXPECT_EQ(popups.pending(), 0);
        EXPECT_EQ(ParaPageState(), before);
        EXPECT_EQ(panels().toolmainpanel->transferStatus->text(),
                  "parameters NOT loaded from " + path);
    }
    // A file that is not there.
    popups.expect("Parameter", 1, home.file("missing.ini")).expect("ATTENTION!");
    panels().toolmainpanel->buttonGet->click();
    EXPECT_EQ(popups.pending(), 0);
}

TEST_F(ParameterFileTransferTest, CancellingTheDialogChangesNothing) {
    ASSERT_NO_FATAL_FAILURE(writeFile(Numbers(140, 7)));
    popups.expect("Parameter", 1, path);
    panels().toolmainpanel->buttonGet->click();
    const QStringList before = ParaPageState();
    // Kind 0 answers the dialog with a cancel.
    popups.expect("Parameter", 0);
    panels().toolmainpanel->buttonGet->click();
    EXPECT_EQ(ParaPageState(), before);
    // A cancelled GET clears the status instead of keeping the earlier "loaded" report.
    EXPECT_TRUE(panels().toolmainpanel->transferStatus->text().isEmpty())
        << "no news of the load before";
    popups.expect("Parameter", 0);
    panels().toolmainpanel->buttonSend->click();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // A cancelled SEND leaves the file's bytes exactly as they were.
    EXPECT_EQ(file.readAll(), Numbers(140, 7));
}

TEST_F(ParameterFileTransferTest, AFileThatCannotBeWrittenIsReported) {
    // The folder does not exist, so the write fails with a message and a NOT status, and SEND is
    // enabled again.
    popups.expect("Parameter", 2, home.file("no such folder/Parameter.ini")).expect("ATTENTION!");
    panels().toolmainpanel->buttonSend->click();
    EXPECT_EQ(popups.pending(), 0);
    EXPECT_EQ(panels().toolmainpanel->transferStatus->text(),
              "parameters NOT saved to " + home.file("no such folder/Parameter.ini"));
    EXPECT_TRUE(panels().toolmainpanel->buttonSend->isEnabled());
}

TEST_F(ParameterFileTransferTest, F9SendsAndF10Gets) {
    panels().toolmainpanel->show();
    panels().toolmainpanel->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(panels().toolmainpanel));
    popups.expect("Parameter", 2, path);
    // A shortcut clicks its button as the operator would see it: pressed, then released.
    // The release comes on a real timer, so this waits in real time for it.
    const auto answered = [this] {
        for (int tries = 0; tries < 100 && popups.pending() > 0; ++tries)
            QTest::qWait(20);
        return popups.pending() == 0;
    };
    // F9 saves through the save dialog and creates the file; F10 then opens it again.
    QTest::keyClick(panels().toolmainpanel, Qt::Key_F9);
    ASSERT_TRUE(answered());
    EXPECT_TRUE(QFile::exists(path));
    popups.expect("Parameter", 1, path);
    QTest::keyClick(panels().toolmainpanel, Qt::Key_F10);
    EXPECT_TRUE(answered());
}

TEST_F(ParameterFileTransferTest, AFileWithExternalTeachAndAHighMaxVecNoLoads) {
    // 140 lines of zeros with LF endings, except kMaxno set to 40, external teach on and output
    // code 1.
    QByteArray text;
    for (int i = 0; i < 140; ++i)
        text += QByteArray::number(i == kMaxno        ? 40
                                   : i == kExtteach   ? 1
                                   : i == kDigitalout ? 1
                                                      : 0) +
                "\n";
    ASSERT_NO_FATAL_FAILURE(writeFile(text));
    popups.expect("Parameter", 1, path);
    panels().toolmainpanel->buttonGet->click();
    // The file's 40 loads without an error, but the page shows 31 max vectors, and the trigger
    // list has its 2 external-teach items.
    EXPECT_EQ(panels().parapanel->maxno->value(), 31);
    EXPECT_EQ(panels().parapanel->trigger->count(), 2);
    EXPECT_EQ(panels().parapanel->extteach->currentText(), "ON");
}

} // namespace
