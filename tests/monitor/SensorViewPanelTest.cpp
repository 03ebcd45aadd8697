/*
 * Checks the widget structure of SensorViewPanel on two views whose first slots are 1 and 5. It
 * covers the mapping from slot numbers to groups, accessible names, read-only displays, the
 * missing-data label, caption visibility, chart setup and the absence of information popups. The
 * fixture builds both views fresh for each test.
 */
#include "monitor/SensorViewPanel.h"
#include "tests/support/PanelControls.h"
#include "tests/support/TempHome.h"

#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>

using namespace orvix;

class SensorViewPanelTest : public OrvixTest {
protected:
    // The constructor argument is the view's first slot; the tests use second for slots 5 to 8.
    SensorViewPanel first{1};
    SensorViewPanel second{5};
};

// How the views fit the main window is the window test's; here every control has a name.
TEST_F(SensorViewPanelTest, BothViewsNameEveryControl) {
    for (SensorViewPanel* view : {&first, &second}) {
        EXPECT_FALSE(PanelControls(view).isEmpty());
        EXPECT_EQ(UnnamedControls(view), QStringList());
    }
}

TEST_F(SensorViewPanelTest, ControlNamesTellTheSlotsApart) {
    QSet<QString> names;
    for (SensorViewPanel* view : {&first, &second})
        for (QWidget* control : PanelControls(view))
            EXPECT_FALSE(names.contains(control->accessibleName()))
                << control->accessibleName().toStdString();
    // slotGroup takes a slot number, not an index: on the view starting at 5, slotGroup(7) is
    // group[2], named for slot 7.
    EXPECT_EQ(first.slotGroup(2).gf->accessibleName(), "sensor 2 GF");
    EXPECT_EQ(second.slotGroup(7).reset->accessibleName(), "sensor 7 reset");
}

TEST_F(SensorViewPanelTest, SlotNumbersMapToTheGroupsOfTheirView) {
    EXPECT_EQ(second.firstSlot, 5);
    // slotGroup(slot) must be group[slot − firstSlot], and both the title and the names use the
    // slot number itself.
    for (int slot = 5; slot <= 8; ++slot) {
        SensorViewPanel::SlotGroup& g = second.slotGroup(slot);
        EXPECT_EQ(&g, &second.group[slot - 5]);
        EXPECT_EQ(g.group->title(), QStringLiteral("SENSOR %1").arg(slot));
        EXPECT_EQ(g.name->accessibleName(), QStringLiteral("sensor %1 name").arg(slot));
    }
    EXPECT_EQ(&first.slotGroup(1), &first.group[0]);
    EXPECT_EQ(&first.slotGroup(4), &first.group[3]);
}

TEST_F(SensorViewPanelTest, DisplaysAreReadOnlyWithoutButtons) {
    for (SensorViewPanel::SlotGroup& g : second.group) {
        // Every display starts at 0 and offers neither arrows nor editing.
        for (QDoubleSpinBox* display :
             {g.gf, g.pp, g.mean, g.stdDev, g.outOfTolerance, g.setValue, g.tolerance}) {
            EXPECT_TRUE(display->isReadOnly()) << display->accessibleName().toStdString();
            EXPECT_EQ(display->buttonSymbols(), QAbstractSpinBox::NoButtons);
            EXPECT_EQ(display->value(), 0.0);
        }
        for (QLineEdit* text : {g.name, g.status, g.comPort, g.address})
            EXPECT_TRUE(text->isReadOnly()) << text->accessibleName().toStdString();
    }
}

// 6553.5 is 65535 tenths, the most a 16-bit word holds in tenths. QDoubleSpinBox clamps and rounds
// on setValue, so reading back 6553.5 and 1234.56 unchanged shows the maximum is not lower and at
// least two decimals are kept.
TEST_F(SensorViewPanelTest, DisplaysHoldEveryGlossValueAWordInTenthsCarries) {
    SensorViewPanel::SlotGroup& g = first.slotGroup(3);
    g.gf->setValue(6553.5);
    g.mean->setValue(1234.56);
    g.outOfTolerance->setValue(100.0);
    EXPECT_EQ(g.gf->value(), 6553.5);
    EXPECT_EQ(g.mean->value(), 1234.56);
    EXPECT_EQ(g.outOfTolerance->value(), 100.0);
}

TEST_F(SensorViewPanelTest, MissingDataIndicatorStartsHiddenAndFollowsItsVisibility) {
    // show() comes first because isVisible is false for any widget of a window that is not shown;
    // isVisibleTo being false then means the label was hidden on purpose.
    first.show();
    SensorViewPanel::SlotGroup& g = first.slotGroup(2);
    EXPECT_FALSE(g.missingData->isVisibleTo(&first));
    EXPECT_EQ(g.missingData->accessibleName(), "sensor 2 no data");
    EXPECT_EQ(qobject_cast<QLabel*>(g.missingData)->text(), "NO DATA");
    g.missingData->setVisible(true);
    EXPECT_TRUE(g.missingData->isVisible());
}

TEST_F(SensorViewPanelTest, HidingADisplayHidesItsCaptionToo) {
    first.show();
    SensorViewPanel::SlotGroup& g = first.slotGroup(1);
    // The caption is found as the label whose buddy is the COM port field, so the test does not
    // depend on the layout.
    QLabel* caption = nullptr;
    for (QLabel* label : first.findChildren<QLabel*>())
        if (label->buddy() == g.comPort)
            caption = label;
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->text(), "COM PORT");
    g.comPort->setVisible(false);
    EXPECT_FALSE(caption->isVisible());
    g.comPort->setVisible(true);
    EXPECT_TRUE(caption->isVisible());
}

TEST_F(SensorViewPanelTest, ChartDrawsThreeTracesOnALightGreyPlotArea) {
    QCustomPlot* chart = second.slotGroup(8).chart;
    // The chart must have three graphs, a light grey E0E0E0 plot background and an x range 1000
    // wide.
    ASSERT_EQ(chart->graphCount(), 3);
    EXPECT_EQ(chart->axisRect()->backgroundBrush().color(), QColor(0xE0, 0xE0, 0xE0));
    EXPECT_EQ(chart->xAxis->range().upper - chart->xAxis->range().lower, 1000.0);
}

TEST_F(SensorViewPanelTest, MonitoringControlsShowNoInformationText) {
    // The popup script fails the test on any popup.
    for (SensorViewPanel::SlotGroup& g : first.group) {
        // Right-clicks each of these controls in every group of the first view; none may raise a
        // popup.
        RightClick(g.reset);
        RightClick(g.gf);
        RightClick(g.chart);
    }
    EXPECT_TRUE(popups.shown().isEmpty());
}
