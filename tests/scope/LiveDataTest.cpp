// GO, STOP, PROFILE, the charts and the big displays against the simulated sensor.
#include "scope/LiveData.h"
#include "app/ToolMainPanel.h"
#include "base/AppState.h"
#include "calib/CalibPanel2.h"
#include "link/InterfacePanel.h"
#include "protocol/Commands.h"
#include "protocol/Exchange.h"
#include "protocol/FrameCodec.h"
#include "protocol/ParameterBlock.h"
#include "scope/DataPanel.h"
#include "scope/GfPanel.h"
#include "scope/LiveHistory.h"
#include "scope/TeachTablePanel.h"
#include "scope/VecPanel.h"
#include "tests/scope/ScopeFixture.h"
#include "toolkit/ChartLibrary.h"
#include "toolkit/Panels.h"
#include "toolkit/ToolWindow.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <iterator>

using namespace orvix;

namespace {

// The history index the tests read as the newest value; the raw buffer's newest is read one place
// further.
constexpr int kNewest = kHistoryValues - 3;
constexpr int kRunOn = 3; // requests after STOP before a test ends a read that goes on

// A spin box takes its right clicks in its editor.
QWidget* ClickTarget(QWidget* control) {
    if (qobject_cast<QAbstractSpinBox*>(control))
        return control->findChild<QLineEdit*>();
    return control;
}

// Buttons of the tool window, found by name.
QPushButton* Button(const QString& name) {
    return Named<QPushButton>(panels().toolmainpanel, name);
}

// What a display shows, read as the spin box's text.
QString Shown(const QString& display) {
    return Named<QAbstractSpinBox>(panels().toolmainpanel, display)->text();
}

// The newest point of trace `trace` of a chart.
double NewestPoint(QCustomPlot* chart, int trace) {
    const auto data = chart->graph(trace)->data();
    // -1 stands for an empty trace.
    return data->isEmpty() ? -1 : (data->constEnd() - 1)->value;
}

void ChooseSource(const QString& item) {
    auto* selector = Named<QComboBox>(panels().toolmainpanel, QStringLiteral("SOURCE"));
    const int index = selector->findText(item);
    // setCurrentIndex alone does not emit activated, which Qt sends only for a user's choice, so
    // it is emitted here as a user's pick would.
    selector->setCurrentIndex(index);
    emit selector->activated(index);
}

// Each test runs over TCP and over the serial link.
class LiveData : public ScopeTest, public ::testing::WithParamInterface<Link> {
protected:
    // Clicks GO and, when the simulator has received `frames` data requests, STOP.
    void goFor(int frames) {
        int requests = 0;
        // The counter and flags are captured by reference; the connection is removed right after
        // GO's click returns, which in these tests is when the read has ended.
        const auto connection = QObject::connect(&sim, &SensorSim::frameReceived, [&](u16 command) {
            if (command != kCmdDataFrame)
                return;
            // Taken at every data request, so the last request's state is what the test sees.
            goDimmedDuringRead = !Button(QStringLiteral("GO"))->isEnabled();
            stopEnabledDuringRead = Button(QStringLiteral("STOP"))->isEnabled();
            if (++requests == frames)
                Button(QStringLiteral("STOP"))->click();
            if (requests > frames + kRunOn)
                poll = 0; // the read did not stop: end it so that the test can tell
        });
        Button(QStringLiteral("GO"))->click();
        QObject::disconnect(connection);
    }

    bool goDimmedDuringRead = false;
    bool stopEnabledDuringRead = false;
};

TEST_P(LiveData, GoShowsEveryFrameAndStopEndsTheReadAfterItsPass) {
    ASSERT_NO_FATAL_FAILURE(open(GetParam()));
    // Four data requests, with STOP clicked while the fourth waits for its reply.
    goFor(4);

    // STOP came while the fourth request waited for its reply: that pass was finished and
    // shown, and no fifth request followed.
    EXPECT_EQ(sim.commands(), QList<u16>(4, kCmdDataFrame));
    EXPECT_EQ(poll, 0);
    EXPECT_TRUE(goDimmedDuringRead);
    EXPECT_TRUE(stopEnabledDuringRead);
    EXPECT_TRUE(Button(QStringLiteral("GO"))->isEnabled());
    EXPECT_NE(panels().datapanel->status->text(), "TIMEOUT");

    const SimMeasurement& m = sim.model().last();
    // Each display shows the last measurement; gloss factor values are the sensor's integers
    // divided by 10.
    EXPECT_EQ(Shown(QStringLiteral("CH_REF display")), QString::number(m.chRef));
    EXPECT_EQ(Shown(QStringLiteral("CH_DIR display")), QString::number(m.chDir));
    EXPECT_EQ(Shown(QStringLiteral("CH_DIF display")), QString::number(m.chDif));
    EXPECT_EQ(Named<QProgressBar>(panels().toolmainpanel, QStringLiteral("CH_DIR bar"))->value(),
              m.chDir);
    EXPECT_EQ(Shown(QStringLiteral("NORM display")), QString::number(m.norm));
    EXPECT_EQ(Shown(QStringLiteral("INT display")), QString::number(m.intensity));
    EXPECT_DOUBLE_EQ(panels().datapanel->dispGf->value(), m.gf / 10.0);
    EXPECT_EQ(Shown(QStringLiteral("vector number display")), QString::number(m.vec));
    EXPECT_EQ(Shown(QStringLiteral("temperature display")), QString::number(m.temp));
    EXPECT_DOUBLE_EQ(panels().gfpanel->dispGfBig->value(), m.gf / 10.0);
    EXPECT_EQ(panels().vecpanel->dispVecBig->value(), m.vec);
    EXPECT_DOUBLE_EQ(Named<QDoubleSpinBox>(panels().calibpanel2, QStringLiteral("GF RAW"))->value(),
                     m.gfRaw / 10.0);

    // Every history took the four frames; the chart of the source shows its history.
    EXPECT_EQ(liveRecord().normbuf[kNewest], m.norm);
    EXPECT_EQ(liveRecord().intbuf[kNewest], m.intensity);
    EXPECT_DOUBLE_EQ(liveRecord().gfbuf[kNewest], m.gf / 10.0);
    EXPECT_EQ(liveRecord().rawbuf[kNewest + 1], m.chDir);
    EXPECT_NE(liveRecord().normbuf[kNewest - 9], 0);
    QCustomPlot* chart = Named<QCustomPlot>(panels().toolmainpanel, QStringLiteral("NORM chart"));
    // The chart holds kHistorySamples points however many frames came.
    EXPECT_EQ(chart->graph(0)->data()->size(), kHistorySamples);
    EXPECT_EQ(NewestPoint(chart, 0), m.norm);
}

TEST_P(LiveData, ASensorThatStopsAnsweringEndsTheReadInTimeout) {
    ASSERT_NO_FATAL_FAILURE(open(GetParam()));
    SimFaults faults;
    // Three data frames are answered, the fourth is not.
    faults.silentAfter = 3;
    sim.setFaults(faults);
    // Another page is shown first so that the timeout's switch to the connection page can be seen.
    ShowChildPanel(3);
    Button(QStringLiteral("GO"))->click();

    EXPECT_EQ(sim.commands(), QList<u16>(4, kCmdDataFrame)); // no retry
    EXPECT_EQ(poll, 0);
    EXPECT_EQ(panels().datapanel->status->text(), "TIMEOUT");
    EXPECT_EQ(panels().interfacepanel->status->text(), "TIMEOUT");
    EXPECT_TRUE(panels().interfacepanel->isVisibleTo(panels().toolmainpanel));
    EXPECT_FALSE(panels().ttpanel->isVisibleTo(panels().toolmainpanel));
    EXPECT_TRUE(Button(QStringLiteral("GO"))->isEnabled());
    // The displays keep the last frame that came.
    EXPECT_EQ(Shown(QStringLiteral("NORM display")), QString::number(sim.model().last().norm));
}

INSTANTIATE_TEST_SUITE_P(Links, LiveData, ::testing::Values(Link::Tcp, Link::Serial),
                         ::testing::PrintToStringParamName());

class LiveDataOverTcp : public ScopeTest {
protected:
    // Every test of this suite starts with the tool connected over TCP.
    void SetUp() override {
        ScopeTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(open(Link::Tcp));
    }
    void goFor(int frames) {
        int requests = 0;
        // Unlike LiveData::goFor, this counts every frame the simulator receives, not only data
        // requests.
        const auto connection = QObject::connect(&sim, &SensorSim::frameReceived, [&](u16) {
            if (++requests == frames)
                Button(QStringLiteral("STOP"))->click();
            if (requests > frames + kRunOn)
                poll = 0;
        });
        Button(QStringLiteral("GO"))->click();
        QObject::disconnect(connection);
    }
};

TEST_F(LiveDataOverTcp, TheLimitTracesComeFromTheSelectedRowAsItStandsOnThePage) {
    // NORM is charted with limits from teach-table row 2: 500 with 25 gives traces at 525 and 475.
    ChooseSource(QStringLiteral("NORM"));
    Named<QSpinBox>(panels().toolmainpanel, QStringLiteral("No."))->setValue(2);
    panels().ttpanel->setCellValue(2, 0, 500);
    panels().ttpanel->setCellValue(2, 1, 25);
    goFor(2);
    QCustomPlot* chart = panels().datapanel->graphNorm;
    EXPECT_EQ(NewestPoint(chart, 1), 525);
    EXPECT_EQ(NewestPoint(chart, 2), 475);
    EXPECT_EQ(liveRecord().intbuf[kNewest + 1], 0); // the other sources carry no limits

    // With 990, 990 + 25 would be 1015 but the upper trace shows 1000, while the lower shows 965.
    panels().ttpanel->setCellValue(2, 0, 990);
    goFor(1);
    EXPECT_EQ(NewestPoint(chart, 1), 1000);
    EXPECT_EQ(NewestPoint(chart, 2), 965);
}

TEST_F(LiveDataOverTcp, ClicksOnASignalChartChooseFixedOrAutomaticScaling) {
    ChooseSource(QStringLiteral("INT"));
    QCustomPlot* chart = Named<QCustomPlot>(panels().toolmainpanel, QStringLiteral("INT chart"));
    ASSERT_TRUE(chart->isVisibleTo(panels().toolmainpanel));
    // Intensities between 1000 and 2000, with 2000 and 1000 placed explicitly so both ends are
    // present.
    for (int k = 0; k < kHistoryValues; ++k)
        liveRecord().intbuf[k] = 1000 + (k * 7) % 1001;
    liveRecord().intbuf[5] = 2000;
    liveRecord().intbuf[6] = 1000;

    // A double click chooses automatic scaling: 1000 to 2000 is shown as 975 to 2025, 25 beyond
    // each end.
    QTest::mouseDClick(chart, Qt::LeftButton);
    EXPECT_EQ(liveRecord().scale, 1);
    ShowGraph();
    EXPECT_DOUBLE_EQ(chart->yAxis->range().lower, 975);
    EXPECT_DOUBLE_EQ(chart->yAxis->range().upper, 2025);

    // With a value of 10 in the history the automatic range's lower end is expected at 0.
    liveRecord().intbuf[7] = 10;
    ShowGraph();
    EXPECT_DOUBLE_EQ(chart->yAxis->range().lower, 0);

    // A single click goes back to the fixed range 0 to 4096.
    QTest::mouseClick(chart, Qt::LeftButton);
    EXPECT_EQ(liveRecord().scale, 0);
    ShowGraph();
    EXPECT_DOUBLE_EQ(chart->yAxis->range().lower, 0);
    EXPECT_DOUBLE_EQ(chart->yAxis->range().upper, 4096);
}

TEST_F(LiveDataOverTcp, ProfileReadsTheBlocksDrawsThemAndShowsTheClosingFrame) {
    // A piece measured before, so that the profile has points to show.
    FillTxBuf(kCmdDataFrame, 0, 0, 0);
    ASSERT_TRUE(GetDataFrame(Links().scope()).done());
    ASSERT_GT(sim.model().last().profileCount, 0);
    // Clears the log so only the profile read's commands are compared.
    sim.clearReceived();
    // Fixed scaling before the read.
    liveRecord().scaleprof = 0;
    QPushButton* profile = Named<QPushButton>(panels().toolmainpanel, QStringLiteral("PROFILE"));
    profile->show();
    profile->click();

    // Ten profile blocks, then the closing data frame.
    QList<u16> expected = Repeated(kCmdProfileBlock, 10);
    expected << kCmdDataFrame;
    EXPECT_EQ(sim.commands(), expected);
    QCustomPlot* chart =
        Named<QCustomPlot>(panels().toolmainpanel, QStringLiteral("profile chart"));
    EXPECT_TRUE(chart->isVisibleTo(panels().toolmainpanel));
    EXPECT_TRUE(profile->isEnabled());
    const SimMeasurement& m = sim.model().last();
    EXPECT_EQ(liveRecord().profile.anzprof, m.profileCount);
    // Fixed scaling draws kProfilePoints points against a y range up to 200.
    EXPECT_EQ(chart->graph(0)->data()->size(), kProfilePoints);
    EXPECT_DOUBLE_EQ(chart->yAxis->range().upper, 200.0);
    EXPECT_DOUBLE_EQ(panels().datapanel->dispPP->value(), m.pp / 10.0);

    // A double click zooms on the points at once; a click goes back to the fixed axes.
    QTest::mouseDClick(chart, Qt::LeftButton);
    EXPECT_EQ(chart->graph(0)->data()->size(), m.profileCount);
    EXPECT_DOUBLE_EQ(chart->xAxis->range().upper, m.profileCount + 1);
    // The y range ends at the largest value in tenths plus 3.
    EXPECT_DOUBLE_EQ(chart->yAxis->range().upper, m.profileMax / 10.0 + 3.0);

    // Example: a largest value of 450 gives 450 / 10 + 3 = 48, and a count of 120 puts the x
    // range's end at 121.
    liveRecord().profile.minprof = 20;
    liveRecord().profile.maxprof = 450;
    liveRecord().profile.anzprof = 120;
    QTest::mouseDClick(chart, Qt::LeftButton);
    // The lower end stays at 0 although the smallest value is 20.
    EXPECT_DOUBLE_EQ(chart->yAxis->range().lower, 0.0);
    EXPECT_DOUBLE_EQ(chart->yAxis->range().upper, 48.0);
    EXPECT_DOUBLE_EQ(chart->xAxis->range().upper, 121); // 122 points per screen

    QTest::mouseClick(chart, Qt::LeftButton);
    EXPECT_EQ(liveRecord().scaleprof, 0);
    EXPECT_DOUBLE_EQ(chart->yAxis->range().upper, 200.0);
    // Back on fixed scaling the line has all kProfilePoints points again.
    EXPECT_EQ(chart->graph(0)->data()->size(), kProfilePoints);

    // GO hides the profile chart again.
    goFor(1);
    EXPECT_FALSE(chart->isVisibleTo(panels().toolmainpanel));
}

// Under either scaling the chart's line holds only the valid points of the profile record:
// none beyond the sensor's count, none outside its smallest and largest value.
TEST_F(LiveDataOverTcp, TheProfileChartDrawsOnlyValidPoints) {
    std::fill(std::begin(liveRecord().profile.profileBuf),
              std::end(liveRecord().profile.profileBuf), 50.0); // an earlier, longer piece
    liveRecord().profile.profileBuf[10] = 0.0;                  // a block that failed
    liveRecord().profile.minprof = 400;
    liveRecord().profile.maxprof = 600;
    liveRecord().profile.anzprof = 100;
    QCustomPlot* chart = panels().datapanel->graphProfile;
    // Both scalings: 0 fixed, 1 zoomed.
    for (u16 scaling : {0, 1}) {
        SCOPED_TRACE(scaling);
        liveRecord().scaleprof = scaling;
        ShowProfile();
        int drawn = 0;
        for (const QCPGraphData& point : *chart->graph(0)->data()) {
            // Valid means under the count of 100 and not index 10; every other point must be NaN.
            const bool valid = point.key < 100 && point.key != 10;
            EXPECT_EQ(std::isnan(point.value), !valid) << point.key;
            drawn += valid && point.value == 50.0;
        }
        // 100 points under the count, minus index 10, leave 99 drawn at 50.0.
        EXPECT_EQ(drawn, 99);
    }
    // The profile record is zeroed again with a count of 0 so later use starts from an empty
    // profile.
    std::fill(std::begin(liveRecord().profile.profileBuf),
              std::end(liveRecord().profile.profileBuf), 0.0);
    liveRecord().profile.anzprof = 0;
}

TEST_F(LiveDataOverTcp, AProfileReadWhoseSensorFallsSilentAsksForEveryBlockAndEndsInTimeout) {
    SimFaults faults;
    // Four profile blocks are answered; the other six are still asked for before the closing data
    // frame.
    faults.silentAfter = 4;
    sim.setFaults(faults);
    panels().datapanel->buttonProfile->show();
    panels().datapanel->buttonProfile->click();

    QList<u16> expected = Repeated(kCmdProfileBlock, 10);
    expected << kCmdDataFrame;
    EXPECT_EQ(sim.commands(), expected); // the missing blocks are asked for all the same
    EXPECT_EQ(panels().datapanel->status->text(), "TIMEOUT");
    // The timeout shows the connection page, while the profile chart stays visible.
    EXPECT_TRUE(panels().interfacepanel->isVisibleTo(panels().toolmainpanel));
    EXPECT_TRUE(panels().datapanel->graphProfile->isVisibleTo(panels().toolmainpanel));
    EXPECT_TRUE(panels().datapanel->buttonProfile->isEnabled());
}

TEST_F(LiveDataOverTcp, ChoosingASourceShowsItsHistoryAndHidesTheProfile) {
    // The profile chart is shown first so the test can see that choosing a source hides it.
    panels().datapanel->graphProfile->show();
    // A distinct value in the newest GF slot, to find as the chart's last point.
    liveRecord().gfbuf[kNewest] = 44.4;
    ChooseSource(QStringLiteral("GF"));
    EXPECT_FALSE(panels().datapanel->graphProfile->isVisibleTo(panels().toolmainpanel));
    QCustomPlot* chart = Named<QCustomPlot>(panels().toolmainpanel, QStringLiteral("GF chart"));
    EXPECT_TRUE(chart->isVisibleTo(panels().toolmainpanel));
    EXPECT_FALSE(panels().datapanel->graphNorm->isVisibleTo(panels().toolmainpanel));
    EXPECT_DOUBLE_EQ(NewestPoint(chart, 0), 44.4);
}

TEST_F(LiveDataOverTcp, TheBigDisplaysOpenByDoubleClickAndCloseByRightClick) {
    // Each small display, the window it opens, and the big display whose right click closes it.
    const struct {
        QAbstractSpinBox* display;
        QWidget* window;
        QAbstractSpinBox* big;
    } cases[] = {{panels().datapanel->dispGf, panels().gfpanel, panels().gfpanel->dispGfBig},
                 {panels().datapanel->dispVec, panels().vecpanel, panels().vecpanel->dispVecBig}};
    ChooseSource(QStringLiteral("GF"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.display->accessibleName().toStdString());
        // The double click goes to the spin box's line edit, where it takes mouse input.
        QTest::mouseDClick(c.display->findChild<QLineEdit*>(), Qt::LeftButton);
        EXPECT_TRUE(c.window->isVisible());
        RightClick(c.big->findChild<QLineEdit*>());
        EXPECT_FALSE(c.window->isVisible());
    }
}

TEST_F(LiveDataOverTcp, TheBigGlossFactorIsRedWithoutAVectorAndGreenWithOne) {
    const QColor red(0xFF, 0x00, 0x00), green(0x00, 0xFF, 0x00);
    Reading reading;
    // A vector number of 255 means no vector and turns the big gloss factor red; 3 turns it green.
    reading.vec = 255;
    SetPanelData(reading);
    EXPECT_EQ(panels().gfpanel->dispGfBig->palette().color(QPalette::Text), red);
    reading.vec = 3;
    SetPanelData(reading);
    EXPECT_EQ(panels().gfpanel->dispGfBig->palette().color(QPalette::Text), green);
    EXPECT_EQ(panels().vecpanel->dispVecBig->value(), 3);
}

TEST_F(LiveDataOverTcp, TheControlsExplainThemselves) {
    const struct {
        const char* name;
        const char* title;
        QString text;
    } cases[] = {
        {"GO", "INFO!",
         " Starts data transfer (CH_REF, CH_DIR, CH_DIF, NORM, INT, V-No:) from sensor to PC. \n"
         " The data are shown in the displays, bars and in the graph.\n Shortcut Key: F11. "},
        {"STOP", "INFO!", " Stops data transfer from sensor to PC.\n Shortcut Key: F12. "},
        {"PROFILE", "INFO!", " Get Profile, of whole piece. "},
        {"SOURCE", "INFO!", " Select a signal to be displayed in the graph."},
        {"GF display", "Info",
         " Displays the current gloss factor. \n Double click opens a big display. \n"
         " Close the big display with a right mouse click."},
    };
    for (const auto& c : cases) {
        // Each right click is expected to open one popup with the case's title; its text is
        // compared exactly, spaces and line breaks included.
        popups.expect(QString::fromLatin1(c.title));
        RightClick(
            ClickTarget(Named<QWidget>(panels().toolmainpanel, QString::fromLatin1(c.name))));
        ASSERT_FALSE(popups.shown().isEmpty()) << c.name;
        EXPECT_EQ(popups.shown().last().text, c.text) << c.name;
    }
}

} // namespace
