// The calibration pages of the tool window against the simulated sensor on a 100-unit
// reference, connected over TCP through the connection page, in virtual time.
#include "app/ToolMainPanel.h"
#include "calib/CalibCallbacks.h"
#include "calib/CalibExchanges.h"
#include "calib/CalibPanel1.h"
#include "calib/CalibPanel2.h"
#include "calib/CalibPanel3.h"
#include "calib/CalibTableFile.h"
#include "calib/ScaleAxisPanel.h"
#include "link/InterfacePanel.h"
#include "monitor/MainPanel.h"
#include "protocol/BiasTable.h"
#include "protocol/Commands.h"
#include "protocol/ParameterBlock.h"
#include "scope/DataPanel.h"
#include "scope/ParaCallbacks.h"
#include "scope/ParaPanel.h"
#include "scope/TeachTablePanel.h"
#include "tests/scope/ScopeToolFixture.h"
#include "tests/support/VirtualTime.h"
#include "toolkit/ChartLibrary.h"
#include "toolkit/PanelWidgets.h"
#include "toolkit/Panels.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>

namespace orvix {
namespace {

// Titles of the popups that the tests expect and answer through the fixture's popups helper.
const QString kAttention = QStringLiteral("ATTENTION!");
const QString kInfo = QStringLiteral("INFO!");
const QString kStart = QStringLiteral("START CALIBRATION!");
const QString kConfirm = QStringLiteral("CONFIRM!");

// A parameter frame carries the head parameters from word 2 on.
constexpr int kFrameHead = 2;

// Each test starts connected over TCP to the simulated sensor, on the calibration page. The
// sensor's RAM holds power 300, pmod 1, average 256 and evalmode 0, and the frames of the
// connection are cleared from the record.
class CalibPagesTest : public ScopeToolTest {
protected:
    void SetUp() override {
        ScopeToolTest::SetUp();
        sim.model().setGloss(100.0);
        sim.model().setDrift(0.0);
        SimBlock& ram = sim.model().ram();
        ram[kPower] = 300;
        ram[kPmod] = 1;
        ram[kAverage] = 256;
        ram[kEvalmode] = 0;
        // ASSERT_NO_FATAL_FAILURE ends SetUp at once if pointing the link at TCP failed.
        ASSERT_NO_FATAL_FAILURE(pointAt(Link::Tcp));
        panels().interfacepanel->buttonTryToConnect->click();
        ASSERT_TRUE(panels().interfacepanel->buttonAccept->isEnabled());
        panels().interfacepanel->buttonAccept->click();
        panels().toolmainpanel->buttonCalibration->click();
        // Clearing the record here means framesOf and sim.received see only what each test sends
        // itself.
        sim.clearReceived();
    }

    // The frames of one command that the sensor received.
    QList<QByteArray> framesOf(u16 command) const {
        // Keeps the frames of one command in the order the sensor received them.
        QList<QByteArray> frames;
        for (const SimReceivedFrame& frame : sim.received())
            if (frame.command == command)
                frames << frame.bytes;
        return frames;
    }
    static u16 Word(const QByteArray& frame, int word) {
        // Reads the given word, high byte first. Each byte is cast to unsigned char before the
        // shift, so bytes of 0x80 and above are not sign extended into the result.
        return static_cast<u16>((static_cast<unsigned char>(frame[2 * word]) << 8) |
                                static_cast<unsigned char>(frame[2 * word + 1]));
    }

    // The parameter page on STAT, average 32 and trigger EXT1 when the calibration page
    // opens, then the pages of the calibration to another system entered.
    void enterFromSettingsToPutBack() {
        // The values are set on the parameter page before the calibration page opens, so the page
        // records them as the settings to put back.
        ParameterSet shown = GetPanelValues();
        shown[kPmod] = 0;
        shown[kAverage] = 32;
        shown[kTrigger] = 2;
        SetPanelValues(shown);
        panels().toolmainpanel->buttonCalibration->click();
        enterOtherSystemPages();
    }

    // The one settings frame the sensor received carries what the page was opened with.
    void expectSettingsPutBack() {
        // Word kFrameHead + p of the frame is parameter p. All three values must be the ones
        // enterFromSettingsToPutBack set, and the sensor's RAM and the parameter page must agree
        // with them.
        const QList<QByteArray> settings = framesOf(kCmdWriteParameters);
        ASSERT_EQ(settings.size(), 1);
        EXPECT_EQ(Word(settings[0], kFrameHead + kPmod), 0);
        EXPECT_EQ(Word(settings[0], kFrameHead + kAverage), 32);
        EXPECT_EQ(Word(settings[0], kFrameHead + kTrigger), 2);
        EXPECT_EQ(sim.model().ram()[kAverage], 32);
        EXPECT_EQ(panels().parapanel->average->value(), 32);
    }

    void enterOtherSystemPages() {
        // Answers the CONFIRM question with 1. It then clears both the received frames and the
        // shown popups, so the entering itself is not counted.
        popups.expect(kConfirm, 1);
        panels().calibpanel1->buttonCalibToOtherSystem->click();
        sim.clearReceived();
        popups.clear();
    }
    static void setRow(int row, double orvix, double other) {
        // Column 0 takes the sensor value and column 1 the other value, both written as edit data.
        panels().calibpanel2->table->item(row, 0)->setData(Qt::EditRole, orvix);
        panels().calibpanel2->table->item(row, 1)->setData(Qt::EditRole, other);
    }
};

TEST_F(CalibPagesTest, TheCalibrationPageKeepsTheSettingsItWasOpenedWith) {
    // The saved settings are those SetUp put in the sensor's RAM, and no calibration has succeeded
    // yet.
    EXPECT_TRUE(panels().calibpanel1->isVisibleTo(panels().toolmainpanel));
    EXPECT_EQ(SavedCalibSettings().pmod, 1);
    EXPECT_EQ(SavedCalibSettings().average, 256);
    EXPECT_EQ(SavedCalibSettings().evalmode, 0);
    EXPECT_EQ(CalibOk(), 0);
}

TEST_F(CalibPagesTest, AReferenceCalibrationFindsThePowerConfirmsItAndPutsTheSettingsBack) {
    // START is answered with 1; the second popup, an ATTENTION, carries the success text.
    popups.expect(kStart, 1).expect(kAttention);
    panels().calibpanel1->buttonStart->click();

    ASSERT_EQ(popups.shown().size(), 2);
    EXPECT_EQ(popups.shown()[1].text, kCalibSuccessText);
    EXPECT_EQ(CalibOk(), 1);
    const QList<QByteArray> confirmations = framesOf(kCmdConfirmCalibration);
    ASSERT_EQ(confirmations.size(), 1);
    const SimCalibration& stored = sim.model().calibration();
    EXPECT_EQ(stored.power, panels().calibpanel1->power->value());
    EXPECT_EQ(stored.power, panels().parapanel->power->value());
    // The stronger of the two channel readings must lie in the accepted window.
    EXPECT_TRUE(InAcceptedWindow(std::max(stored.chRef, stored.chDir)));
    // The final readings stand on the live-data area.
    EXPECT_EQ(panels().datapanel->dispChRef->value(), stored.chRef);
    EXPECT_EQ(panels().datapanel->dispChDir->value(), stored.chDir);
    // Ten search passes and the final measurement, each a parameter frame and a reading.
    EXPECT_EQ(framesOf(kCmdDataFrame).size(), kSearchPasses + 1);
    const QList<QByteArray> settings = framesOf(kCmdWriteParameters);
    // The frames are one parameter frame per pass, then the final measurement's frame with
    // kFinalAverage at index kSearchPasses, and last the frame that restores the opened settings.
    ASSERT_EQ(settings.size(), kSearchPasses + 2);
    EXPECT_EQ(Word(settings[kSearchPasses], kFrameHead + kAverage), kFinalAverage);
    // The last parameter frame puts back what the page was opened with, with the new power.
    const QByteArray& restored = settings.last();
    EXPECT_EQ(Word(restored, kFrameHead + kPmod), 1);
    EXPECT_EQ(Word(restored, kFrameHead + kAverage), 256);
    EXPECT_EQ(Word(restored, kFrameHead + kEvalmode), 0);
    EXPECT_EQ(Word(restored, kFrameHead + kPower), stored.power);
    // The confirmation carries the restored head after power, CH_DIR and CH_REF.
    EXPECT_EQ(confirmations[0].mid(10), restored.mid(10));
    EXPECT_EQ(sim.model().ram()[kPower], stored.power);
    EXPECT_EQ(panels().parapanel->average->value(), 256);
    EXPECT_EQ(ButtonColour(panels().calibpanel1->buttonStart), QColor(0xE0, 0xE0, 0xE0));
    EXPECT_TRUE(panels().toolmainpanel->buttonGo->isEnabled());
}

TEST_F(CalibPagesTest, AConfirmationWithoutItsEchoShowsTimeoutAndNoSuccess) {
    // Only the confirmation echo is spoiled, so the search and the restore go through and the
    // failure comes at the last step.
    SimFaults spoiled;
    spoiled.corruptWord = 3; // the echo does not repeat CH_DIR
    spoiled.onlyCommand = kCmdConfirmCalibration;
    sim.setFaults(spoiled);
    popups.expect(kStart, 1);
    panels().calibpanel1->buttonStart->click();
    EXPECT_EQ(popups.shown().size(), 1); // no success popup
    EXPECT_EQ(framesOf(kCmdConfirmCalibration).size(), 1);
    EXPECT_EQ(panels().interfacepanel->status->text(), "TIMEOUT");
    EXPECT_TRUE(panels().interfacepanel->isVisibleTo(panels().toolmainpanel));
    // The settings were put back before the confirmation.
    EXPECT_EQ(panels().parapanel->average->value(), 256);
}

TEST_F(CalibPagesTest, NoToTheStartQuestionSendsNothing) {
    // Answering 0 to START sends nothing to the sensor and leaves CalibOk at 0.
    popups.expect(kStart, 0);
    panels().calibpanel1->buttonStart->click();
    EXPECT_TRUE(sim.received().isEmpty());
    EXPECT_EQ(CalibOk(), 0);
}

// The missing echo leads to the status TIMEOUT and the connection page, and no confirmation is
// sent.
TEST_F(CalibPagesTest, ASensorFallingSilentDuringTheSearchEndsItWithTimeoutAndNoSuccess) {
    SimFaults silent;
    silent.silentAfter = 5; // the third pass gets no echo
    sim.setFaults(silent);
    popups.expect(kStart, 1);
    panels().calibpanel1->buttonStart->click();
    EXPECT_EQ(popups.pending(), 0);
    EXPECT_EQ(popups.shown().size(), 1); // no success, no other popup
    EXPECT_EQ(panels().interfacepanel->status->text(), "TIMEOUT");
    EXPECT_TRUE(panels().interfacepanel->isVisibleTo(panels().toolmainpanel));
    EXPECT_TRUE(framesOf(kCmdConfirmCalibration).isEmpty());
    // The search settings stay, nothing was put back.
    EXPECT_EQ(panels().parapanel->pmod->currentData().toInt(), 0);
    EXPECT_EQ(CalibOk(), 0);
}

// Entering the pages sends pmod 1, average 4096 and evalmode 1. It also clears GridOk, which the
// calculation just before had set to 1.
TEST_F(CalibPagesTest, EnteringTheOtherSystemPagesSendsTheirSettingsAndShowsBothPages) {
    // A curve calculated before.
    CBF_ButtonResetCalibTable();
    setRow(1, 100.0, 110.0);
    CalculateCalibrationData();
    ASSERT_EQ(GridOk(), 1);
    popups.expect(kConfirm, 1);
    panels().calibpanel1->buttonCalibToOtherSystem->click();
    EXPECT_TRUE(panels().calibpanel2->isVisibleTo(panels().toolmainpanel));
    EXPECT_TRUE(panels().calibpanel3->isVisibleTo(panels().toolmainpanel));
    EXPECT_FALSE(panels().calibpanel1->isVisibleTo(panels().toolmainpanel));
    const QList<QByteArray> settings = framesOf(kCmdWriteParameters);
    ASSERT_EQ(settings.size(), 1);
    EXPECT_EQ(Word(settings[0], kFrameHead + kPmod), 1);
    EXPECT_EQ(Word(settings[0], kFrameHead + kAverage), 4096);
    EXPECT_EQ(Word(settings[0], kFrameHead + kEvalmode), 1);
    EXPECT_EQ(GridOk(), 0);
    EXPECT_EQ(panels().parapanel->average->value(), 4096);
}

// Going back to the calibration page sends nothing. Only CLOSE CALIBRATION puts the settings back
// and shows the parameter page with GO enabled.
TEST_F(CalibPagesTest, CloseCalibrationPutsBackTheSettingsTheOtherSystemPagesChanged) {
    // The page opened again on STAT, average 32 and trigger EXT1.
    enterFromSettingsToPutBack();
    // The way back to CLOSE CALIBRATION leads over the calibration page button.
    panels().toolmainpanel->buttonCalibration->click();
    EXPECT_TRUE(sim.received().isEmpty());
    panels().calibpanel1->buttonCloseCalibration->click();

    ASSERT_NO_FATAL_FAILURE(expectSettingsPutBack());
    EXPECT_EQ(panels().parapanel->pmod->currentData().toInt(), 0);
    EXPECT_EQ(panels().parapanel->trigger->currentData().toInt(), 2);
    EXPECT_TRUE(panels().parapanel->isVisibleTo(panels().toolmainpanel));
    EXPECT_TRUE(panels().toolmainpanel->buttonGo->isEnabled());

    // Leaving the reference page alone changes nothing on the sensor.
    sim.clearReceived();
    // The second round has nothing left to put back, so closing again writes no parameters.
    panels().toolmainpanel->buttonCalibration->click();
    panels().calibpanel1->buttonCloseCalibration->click();
    EXPECT_TRUE(framesOf(kCmdWriteParameters).isEmpty());
    EXPECT_TRUE(panels().parapanel->isVisibleTo(panels().toolmainpanel));
}

// Leaving the calibration pages by another page's button, or by closing the tool window,
// puts back what the calibration to another system changed, as CLOSE CALIBRATION does.
TEST_F(CalibPagesTest, LeavingByAnotherPageOrClosingTheToolPutsTheSettingsBack) {
    // Each case enters the other-system pages anew and leaves by its own way. It then checks that
    // exactly one settings frame restored the opened values and that no TIMEOUT was shown.
    const struct {
        const char* what;
        QPushButton* button; // nullptr: the tool window is closed
        QWidget* shown;
    } cases[] = {
        {"PARA", panels().toolmainpanel->buttonPara, panels().parapanel},
        {"TEACH TABLE", panels().toolmainpanel->buttonTeachTable, panels().ttpanel},
        {"CONNECT", panels().toolmainpanel->buttonConnect, panels().interfacepanel},
        {"closing the tool window", nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(enterFromSettingsToPutBack());
        if (c.button) {
            c.button->click();
        } else {
            // The window is shown before it is closed; afterwards the main panel must be visible.
            panels().toolmainpanel->show();
            panels().toolmainpanel->close();
        }
        ASSERT_NO_FATAL_FAILURE(expectSettingsPutBack());
        if (c.button)
            EXPECT_TRUE(c.shown->isVisibleTo(panels().toolmainpanel));
        else
            EXPECT_TRUE(panels().mainpanel->isVisible());
        EXPECT_NE(panels().datapanel->status->text(), "TIMEOUT");

        // Once put back, leaving again sends nothing.
        sim.clearReceived();
        panels().toolmainpanel->buttonPara->click();
        EXPECT_TRUE(framesOf(kCmdWriteParameters).isEmpty());
    }
}

// The calibration left while GO reads (by PARA, or by CLOSE CALIBRATION, which the read
// does not dim) ends the read; the settings go back once it has ended, with no TIMEOUT.
TEST_F(CalibPagesTest, LeavingDuringGoEndsTheReadThenPutsTheSettingsBack) {
    // Each case starts GO with a timer that clicks the leaving button after 0.5 s of the read.
    // GO's click returns only once the read has ended.
    const struct {
        const char* what;
        QPushButton* button;
    } cases[] = {
        {"PARA", panels().toolmainpanel->buttonPara},
        {"CLOSE CALIBRATION", panels().calibpanel1->buttonCloseCalibration},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(enterFromSettingsToPutBack());
        panels().toolmainpanel->buttonCalibration->click(); // the way to CLOSE CALIBRATION
        QPushButton* button = c.button;
        ClockTimer leave([button] { button->click(); });
        leave.start(0.5);
        panels().toolmainpanel->buttonGo->click(); // returns when the read has ended
        // At least one data frame shows the read was running when the button was clicked.
        ASSERT_GT(sim.commands().count(kCmdDataFrame), 0);
        // Outside any wait, as in the program's event loop.
        clock.RunUntil([this] { return !framesOf(kCmdWriteParameters).isEmpty(); },
                       clock.Now() + 1.0);
        ASSERT_NO_FATAL_FAILURE(expectSettingsPutBack());
        EXPECT_EQ(sim.commands().last(), kCmdWriteParameters) << "after the read's last frame";
        EXPECT_TRUE(panels().parapanel->isVisibleTo(panels().toolmainpanel));
        EXPECT_NE(panels().datapanel->status->text(), "TIMEOUT");
    }
}

TEST_F(CalibPagesTest, CloseCalibrationToASilentSensorLandsOnTheConnectionPage) {
    // silentAfter 0 leaves every frame unanswered, so the restore at CLOSE CALIBRATION times out
    // and the connection page is shown.
    enterOtherSystemPages();
    SimFaults silent;
    silent.silentAfter = 0;
    sim.setFaults(silent);
    panels().toolmainpanel->buttonCalibration->click();
    panels().calibpanel1->buttonCloseCalibration->click();
    EXPECT_EQ(panels().interfacepanel->status->text(), "TIMEOUT");
    EXPECT_TRUE(panels().interfacepanel->isVisibleTo(panels().toolmainpanel));
}

TEST_F(CalibPagesTest, AssignPutsTheShownRawGfIntoFreeOrvixCellsOnly) {
    enterOtherSystemPages();
    // Free rows 1 and 22 in the sensor column take 123.4. The anchor rows 0 and 23, and the other
    // column of row 5, are refused with an INFO popup and leave the table unchanged.
    panels().calibpanel2->gfRaw->setValue(123.4);
    const struct {
        int row, column;
        bool taken;
    } cases[] = {{1, 0, true}, {22, 0, true}, {0, 0, false}, {23, 0, false}, {5, 1, false}};
    for (const auto& c : cases) {
        CBF_ButtonResetCalibTable();
        panels().calibpanel2->table->setCurrentCell(c.row, c.column);
        const CalibTable before = TableOnPage();
        if (!c.taken)
            popups.expect(kInfo);
        panels().calibpanel2->buttonAssign->click();
        CalibTable expected = before;
        if (c.taken)
            expected.cell[c.row][c.column] = 123.4;
        EXPECT_EQ(TableOnPage(), expected) << c.row << "," << c.column;
    }
    // No expected INFO popup is left unshown.
    EXPECT_EQ(popups.pending(), 0);
}

TEST_F(CalibPagesTest, CalculateDrawsTheCurveBesideTheIdentityLine) {
    enterOtherSystemPages();
    setRow(1, 100.0, 110.0);
    popups.expect(kInfo, 1);
    // After the calculation the curve matches the worked example of the curve tests: entry 500
    // gives 550 and entry 1001 gives 1100.
    panels().calibpanel2->buttonCalculate->click();
    EXPECT_EQ(popups.shown().last().text,
              "Calculation successful. \nCalibration data can be saved to EEPROM of sensor.");
    EXPECT_EQ(GridOk(), 1);
    EXPECT_EQ(BiasBuf()[500], 550);
    EXPECT_EQ(BiasBuf()[1001], 1100);
    QCustomPlot* graph = panels().calibpanel3->graph;
    ASSERT_EQ(graph->graphCount(), 3);
    EXPECT_EQ(graph->graph(0)->data()->size(), kCurvePoints);
    EXPECT_EQ(graph->graph(1)->data()->size(), kCurvePoints);
    EXPECT_EQ(graph->graph(0)->pen().color(), QColor(0, 0, 255));
    EXPECT_EQ(graph->graph(1)->pen().color(), QColor(0, 255, 0));
    // At entry 1000 the blue curve shows 110.0 and the green identity 100.0, the curve values
    // divided by ten.
    EXPECT_DOUBLE_EQ(graph->graph(0)->data()->at(1000)->value, 110.0);
    EXPECT_DOUBLE_EQ(graph->graph(1)->data()->at(1000)->value, 100.0);
    // The table's three pairs are marked as points; the legend names all three.
    QCPGraph* points = graph->graph(2);
    EXPECT_EQ(points->lineStyle(), QCPGraph::lsNone);
    ASSERT_EQ(points->data()->size(), 3);
    // The points are the two anchors and row 1, kept in key order, so (100.0, 110.0) stands at
    // index 1 between keys 0.0 and 2000.0.
    EXPECT_DOUBLE_EQ(points->data()->at(1)->key, 100.0);
    EXPECT_DOUBLE_EQ(points->data()->at(1)->value, 110.0);
    EXPECT_TRUE(graph->legend->visible());
    EXPECT_EQ(graph->legend->itemCount(), 3);
}

TEST_F(CalibPagesTest, TheGraphZoomsWithWheelAndDragAndTheAxisWindowFollows) {
    QCustomPlot* graph = panels().calibpanel3->graph;
    EXPECT_TRUE(graph->interactions().testFlag(QCP::iRangeZoom));
    EXPECT_TRUE(graph->interactions().testFlag(QCP::iRangeDrag));
    graph->xAxis->setRange(100.0, 300.0); // what a wheel turn or a drag does
    graph->yAxis->setRange(50.0, 250.0);
    // The axis window's spin boxes take over both new ranges.
    EXPECT_DOUBLE_EQ(panels().scaleaxispanel->xMin->value(), 100.0);
    EXPECT_DOUBLE_EQ(panels().scaleaxispanel->xMax->value(), 300.0);
    EXPECT_DOUBLE_EQ(panels().scaleaxispanel->yMin->value(), 50.0);
    EXPECT_DOUBLE_EQ(panels().scaleaxispanel->yMax->value(), 250.0);
}

TEST_F(CalibPagesTest, ARefusedTableSelectsItsCellAndSendsNothing) {
    enterOtherSystemPages();
    setRow(1, 100.0, 110.0);
    CalculateCalibrationData(); // a curve calculated before
    ASSERT_EQ(GridOk(), 1);
    // Row 4 gets a sensor value but an unselected other value, which half sets the row after the
    // curve was calculated.
    setRow(4, 100.0, kNotSelected);
    popups.expect(kAttention).expect(kAttention);
    // Send checks the table first. It shows two ATTENTION popups, sets GridOk back to 0, sends no
    // frame and selects both cells of row 4.
    panels().calibpanel3->buttonSend->click();
    ASSERT_EQ(popups.shown().size(), 2);
    EXPECT_EQ(popups.shown()[0].text, kRowHalfSetText);
    EXPECT_EQ(popups.shown()[1].text,
              "Datas can not be saved. \nCheck grid and repeat calculation.");
    EXPECT_EQ(GridOk(), 0);
    EXPECT_TRUE(sim.received().isEmpty());
    const QList<QTableWidgetSelectionRange> selected =
        panels().calibpanel2->table->selectedRanges();
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected[0].topRow(), 4);
    EXPECT_EQ(selected[0].columnCount(), 2);
}

TEST_F(CalibPagesTest, SendDownloadsTheSampleIntoTheSensor) {
    enterOtherSystemPages();
    setRow(1, 100.0, 110.0);
    popups.expect(kInfo);
    // No calculation is clicked before Send here, yet Send must still download. The block frames,
    // the word frames and the sensor's stored curve must all equal the 1001-entry sample of
    // BiasBuf.
    panels().calibpanel3->buttonSend->click();
    EXPECT_EQ(popups.shown().last().text, "Calibration data were saved to EE.");
    EXPECT_EQ(framesOf(kCmdCurveBlock).size(), kEepromBlocks);
    EXPECT_EQ(framesOf(kCmdCurveWords).size(), kWordFrames);
    const BiasSample biasBuf1001 = FillBiasBuf1001(BiasBuf());
    for (int j = 0; j < kBiasPoints; ++j)
        ASSERT_EQ(sim.model().curve()[j], biasBuf1001[j]) << j;
    EXPECT_EQ(sim.model().curve()[250], 1100); // GF 100.0 reads as 110.0
    EXPECT_EQ(ButtonColour(panels().calibpanel3->buttonSend), QColor(0xE0, 0xE0, 0xE0));
}

TEST_F(CalibPagesTest, ADownloadStopsAtTheFirstFrameWithoutEcho) {
    enterOtherSystemPages();
    SimFaults silent;
    silent.silentAfter = kEepromBlocks + 29; // the 30th word frame gets no echo
    sim.setFaults(silent);
    popups.expect(kAttention);
    panels().calibpanel3->buttonSend->click();
    EXPECT_EQ(popups.shown().last().text, "Calibration failed.");
    // The download stops after the unanswered frame, shows "Calibration failed." and leaves the
    // interface status at TIMEOUT.
    EXPECT_EQ(framesOf(kCmdCurveWords).size(), 30);
    EXPECT_EQ(panels().interfacepanel->status->text(), "TIMEOUT");
}

TEST_F(CalibPagesTest, TheBlockFramesArePausedWithoutHandlingEvents) {
    enterOtherSystemPages();
    // A timer due halfway through the pause after the first block frame can only run once
    // the pause is over.
    double receivedAt = -1.0, firedAt = -1.0;
    ClockTimer halfway([&] { firedAt = Timer(); });
    // Only the first block frame starts the timer, at half the pause. receivedAt keeps later block
    // frames from restarting it.
    QObject::connect(&sim, &SensorSim::frameReceived, [&](u16 command) {
        if (command != kCmdCurveBlock || receivedAt >= 0.0)
            return;
        receivedAt = Timer();
        halfway.start(kBlockPauseSeconds / 2);
    });
    const double start = Timer();
    popups.expect(kInfo);
    panels().calibpanel3->buttonSend->click();
    // The send takes at least one pause per block. The timer fires no sooner than a whole pause
    // after the first block frame arrived, so the pause handled no events.
    EXPECT_GE(Timer() - start, kEepromBlocks * kBlockPauseSeconds - kClockRounding);
    ASSERT_TRUE(WaitUntil([&] { return firedAt >= 0.0; }, 1.0));
    EXPECT_GE(firedAt - receivedAt, kBlockPauseSeconds - kClockRounding);
}

TEST_F(CalibPagesTest, ATableFileLoadsBackToOneDecimalAndABadFileChangesNothing) {
    enterOtherSystemPages();
    setRow(3, 12.34, 15.0);
    setRow(7, kNotSelected, kNotSelected);
    // The save and load dialogs are answered with this path. The table read back must equal the
    // page as it stood after saving.
    const QString path = home.file(QStringLiteral("line7.cfg"));
    popups.expect(QStringLiteral("calib"), 2, path);
    panels().calibpanel2->buttonSave->click();
    const CalibTable saved = TableOnPage();
    CBF_ButtonResetCalibTable();
    popups.expect(QStringLiteral("calib"), 1, path);
    panels().calibpanel2->buttonLoad->click();
    EXPECT_EQ(TableOnPage(), saved);

    QFile bad(home.file(QStringLiteral("bad.cfg")));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    // A file of three numbers on one line must be refused with an ATTENTION popup, leaving the
    // table as it was loaded before.
    bad.write("1.0 2.0 3.0\n");
    bad.close();
    popups.expect(QStringLiteral("calib"), 1, bad.fileName()).expect(kAttention);
    panels().calibpanel2->buttonLoad->click();
    EXPECT_EQ(TableOnPage(), saved);
    EXPECT_EQ(popups.pending(), 0);
}

TEST_F(CalibPagesTest, TheAxisWindowSetsEachAxisOnlyFromARange) {
    enterOtherSystemPages();
    // A double click on the graph opens the axis window.
    QTest::mouseDClick(panels().calibpanel3->graph, Qt::LeftButton);
    EXPECT_TRUE(panels().scaleaxispanel->isVisible());
    QCPAxis* x = panels().calibpanel3->graph->xAxis;
    QCPAxis* y = panels().calibpanel3->graph->yAxis;
    panels().scaleaxispanel->xMin->setValue(100.0);
    panels().scaleaxispanel->xMax->setValue(500.0);
    panels().scaleaxispanel->yMin->setValue(300.0);
    // A y minimum equal to the y maximum is refused with a message. The valid x range is still
    // applied, and the y axis keeps its range of 0 to 2200.
    panels().scaleaxispanel->yMax->setValue(300.0);
    popups.expect(kAttention);
    ScaleAxis();
    EXPECT_EQ(popups.shown().last().text, "Y AXIS MIN must be lower than Y AXIS MAX");
    EXPECT_EQ(x->range(), QCPRange(100.0, 500.0));
    EXPECT_EQ(y->range(), QCPRange(0.0, 2200.0));
    // Reset returns the axes to 0 to 2100 and 0 to 2200, and Close hides the window.
    panels().scaleaxispanel->buttonReset->click();
    EXPECT_EQ(x->range(), QCPRange(0.0, 2100.0));
    EXPECT_EQ(y->range(), QCPRange(0.0, 2200.0));
    panels().scaleaxispanel->buttonClose->click();
    EXPECT_FALSE(panels().scaleaxispanel->isVisible());
}

} // namespace
} // namespace orvix
