#include "app/Shell.h"
#include "access/PasswordPanel.h"
#include "app/ToolMainPanel.h"
#include "base/AppState.h"
#include "base/Clock.h"
#include "base/Reporter.h"
#include "calib/CalibPanel1.h"
#include "calib/CalibPanel2.h"
#include "calib/CalibPanel3.h"
#include "config/ConfigurationModel.h"
#include "config/ProdParaConfPanel.h"
#include "config/RecordConfPanel.h"
#include "config/SensConfPanel.h"
#include "link/InterfacePanel.h"
#include "link/TcpLink.h"
#include "monitor/MainPanel.h"
#include "monitor/RecordingSession.h"
#include "monitor/SensorViewPanel.h"
#include "scope/DataPanel.h"
#include "scope/GfPanel.h"
#include "scope/LiveData.h"
#include "scope/ParaPanel.h"
#include "scope/TeachTablePanel.h"
#include "tests/support/TempHome.h"
#include "toolkit/ChartLibrary.h"
#include "toolkit/Panels.h"
#include "toolkit/ToolWindow.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

using namespace orvix;

namespace {

const QString kReminder = QStringLiteral("Configuration datas have been recognised. \nDo not "
                                         "forget to save the configurations to file.");

class ShellTest : public OrvixTest {
protected:
    void SetUp() override { ASSERT_EQ(StartProgram(), 0); }
    void TearDown() override { UnloadPanels(); }

    static QList<QWidget*> pages() {
        return {panels().interfacepanel, panels().parapanel,   panels().ttpanel,
                panels().calibpanel1,    panels().calibpanel2, panels().calibpanel3};
    }
    static QList<QPushButton*> pageButtons() {
        return {panels().toolmainpanel->buttonConnect, panels().toolmainpanel->buttonPara,
                panels().toolmainpanel->buttonTeachTable,
                panels().toolmainpanel->buttonCalibration};
    }
    // Visible within the tool window, whether or not the window itself is shown.
    static bool shownInTool(QWidget* w) { return w->isVisibleTo(panels().toolmainpanel); }
};

TEST_F(ShellTest, StartupShowsTheMainWindowWithSensors1To4AndKeepsTheToolWindowHidden) {
    EXPECT_TRUE(panels().mainpanel->isVisible());
    EXPECT_TRUE(panels().sens1234panel->isVisible());
    EXPECT_FALSE(panels().sens5678panel->isVisible());
    EXPECT_FALSE(panels().toolmainpanel->isVisible());
    EXPECT_EQ(panels().sens1234panel->mapTo(panels().mainpanel, QPoint(0, 0)), QPoint(0, 22))
        << "below the menu bar";

    EXPECT_TRUE(shownInTool(panels().parapanel));
    EXPECT_TRUE(shownInTool(panels().datapanel));
    for (QWidget* page :
         {static_cast<QWidget*>(panels().interfacepanel), static_cast<QWidget*>(panels().ttpanel),
          static_cast<QWidget*>(panels().calibpanel1)})
        EXPECT_FALSE(shownInTool(page));
    EXPECT_EQ(panels().parapanel->pos(), QPoint(8, 119));
    EXPECT_EQ(panels().datapanel->pos(), QPoint(288, 63));
    EXPECT_EQ(panels().calibpanel3->pos(), QPoint(288, 63));

    EXPECT_EQ(panels().datapanel->status->text(), "NO CONNECTION SELECTED");
    EXPECT_EQ(panels().toolmainpanel->windowTitle(), "ORVIX-Scope V4.4");
    EXPECT_EQ(target, RAM);
    EXPECT_EQ(poll, 0);
    EXPECT_EQ(proj_dir, home.path());
}

TEST_F(ShellTest, TheLogoAreaShowsTheTitleInBlackOnWhiteAndNoPicture) {
    QLabel* title = nullptr;
    for (QLabel* label : panels().toolmainpanel->findChildren<QLabel*>())
        if (label->text() == "ORVIX-Scope V4.4")
            title = label;
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->pos(), QPoint(280, 20));
    EXPECT_EQ(title->font().pointSize(), 22);
    EXPECT_EQ(title->palette().color(QPalette::WindowText), QColor(Qt::black));
    EXPECT_EQ(title->palette().color(QPalette::Window), QColor(Qt::white));
    EXPECT_TRUE(panels().toolmainpanel->logoPicture->pixmap().isNull());
    EXPECT_EQ(panels().toolmainpanel->logoPicture->pos(), QPoint(800, 5));
    EXPECT_EQ(panels().toolmainpanel->logoDecoration->palette().color(QPalette::Window),
              QColor(Qt::white));
}

TEST_F(ShellTest, ShowChildPanelShowsOnePageAndColoursItsButton) {
    const QColor selected(192, 192, 192), unselected(224, 224, 224);
    for (int page = 0; page <= 5; ++page) {
        SCOPED_TRACE(page);
        panels().interfacepanel->buttonAccept->setEnabled(true);
        ShowChildPanel(page);
        const QList<QWidget*> all = pages();
        for (int p = 1; p <= 4; ++p) {
            EXPECT_EQ(shownInTool(all[p - 1]), p == page);
            EXPECT_EQ(panels().toolmainpanel->pageButtonColour(pageButtons()[p - 1]),
                      p == page ? selected : unselected);
        }
        EXPECT_FALSE(shownInTool(panels().calibpanel2));
        EXPECT_FALSE(shownInTool(panels().calibpanel3));
        EXPECT_EQ(panels().interfacepanel->buttonAccept->isEnabled(), page != 1);
    }
}

TEST_F(ShellTest, DispVisShowsTheDisplaysAndChartOfTheSelectedSource) {
    struct Row {
        int source;
        bool norm, intensity, gf, chRef, chDif, gNorm, gInt, gGf, gRaw;
    };
    const Row rows[] = {
        {0, true, true, false, false, true, true, false, false, false},
        {1, true, true, false, false, true, false, true, false, false},
        {2, false, false, true, true, false, false, false, true, false},
        {3, false, false, false, true, true, false, false, false, true},
    };
    panels().datapanel->dispChDir->hide();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.source);
        panels().datapanel->sourceSelector->setCurrentIndex(r.source);
        DispVis();
        EXPECT_EQ(shownInTool(panels().datapanel->dispNorm), r.norm);
        EXPECT_EQ(shownInTool(panels().datapanel->dispInt), r.intensity);
        EXPECT_EQ(shownInTool(panels().datapanel->dispGf), r.gf);
        EXPECT_EQ(shownInTool(panels().datapanel->dispChRef), r.chRef);
        EXPECT_EQ(shownInTool(panels().datapanel->barChRef), r.chRef);
        EXPECT_EQ(shownInTool(panels().datapanel->dispChDif), r.chDif);
        EXPECT_EQ(shownInTool(panels().datapanel->barChDif), r.chDif);
        EXPECT_EQ(shownInTool(panels().datapanel->graphNorm), r.gNorm);
        EXPECT_EQ(shownInTool(panels().datapanel->graphInt), r.gInt);
        EXPECT_EQ(shownInTool(panels().datapanel->graphGf), r.gGf);
        EXPECT_EQ(shownInTool(panels().datapanel->graphRaw), r.gRaw);
        EXPECT_FALSE(shownInTool(panels().datapanel->dispChDir)) << "CH_DIR is not touched";
    }

    // A source outside 0..3 leaves every display as it was (here: source 3's state).
    panels().datapanel->sourceSelector->setCurrentIndex(-1);
    DispVis();
    EXPECT_FALSE(shownInTool(panels().datapanel->dispNorm));
    EXPECT_TRUE(shownInTool(panels().datapanel->dispChRef));
    EXPECT_TRUE(shownInTool(panels().datapanel->graphRaw));
}

TEST_F(ShellTest, SetButtonsDimmedDimsTheExchangeButtonsButNeverStopOrThePageButtons) {
    const QList<QWidget*> exchange = {panels().toolmainpanel->buttonGo,
                                      panels().toolmainpanel->buttonSend,
                                      panels().toolmainpanel->buttonGet,
                                      panels().toolmainpanel->selectRAM,
                                      panels().toolmainpanel->selectEEPROM,
                                      panels().toolmainpanel->selectFILE,
                                      panels().datapanel->buttonProfile,
                                      panels().interfacepanel->buttonTryToConnect,
                                      panels().interfacepanel->buttonDiscard,
                                      panels().calibpanel1->buttonStart,
                                      panels().calibpanel1->buttonCalibToOtherSystem,
                                      panels().calibpanel3->buttonSend};
    SetButtonsDimmed(1);
    for (QWidget* w : exchange)
        EXPECT_FALSE(w->isEnabled()) << w->accessibleName().toStdString();
    EXPECT_TRUE(panels().toolmainpanel->buttonStop->isEnabled());
    for (QPushButton* b : pageButtons())
        EXPECT_TRUE(b->isEnabled());
    SetButtonsDimmed(0);
    for (QWidget* w : exchange)
        EXPECT_TRUE(w->isEnabled()) << w->accessibleName().toStdString();
}

TEST_F(ShellTest, TheViewMenuSwitchesTheMonitoringViews) {
    panels().mainpanel->itemViewSensors5678->trigger();
    EXPECT_FALSE(panels().sens1234panel->isVisible());
    EXPECT_TRUE(panels().sens5678panel->isVisible());
    panels().mainpanel->itemViewNone->trigger();
    EXPECT_FALSE(panels().sens1234panel->isVisible());
    EXPECT_FALSE(panels().sens5678panel->isVisible());
    panels().mainpanel->itemViewSensors1234->trigger();
    EXPECT_TRUE(panels().sens1234panel->isVisible());
    EXPECT_FALSE(panels().sens5678panel->isVisible());
}

TEST_F(ShellTest, TheToolsItemSwapsTheWindowsAndClosingTheToolWindowSwapsBack) {
    VirtualClock clock; // the tool window's connection check waits for a sensor that never answers
    panels().mainpanel->itemScopeTool->trigger();
    EXPECT_TRUE(panels().toolmainpanel->isVisible());
    EXPECT_FALSE(panels().mainpanel->isVisible());

    poll = 1;
    panels().toolmainpanel->close();
    EXPECT_EQ(poll, 0);
    EXPECT_TRUE(panels().mainpanel->isVisible());
    EXPECT_FALSE(panels().toolmainpanel->isVisible());
    EXPECT_FALSE(Links().scope().tcpOpen);
}

TEST_F(ShellTest, ClosingTheMainWindowStopsTheLoopsAndEndsTheEventLoop) {
    poll = 1;
    configurationModel->setRecMode({kRecordUntilStop, 1, 1}); // a run until stopped
    popups.expect("ATTENTION!", 1);                           // yes, end the run with the program
    QTimer::singleShot(0, [] {
        QTimer::singleShot(0, [] { panels().mainpanel->close(); }); // during the run
        panels().mainpanel->itemRunStart->trigger();
    });
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_EQ(popups.shown().size(), 1) << "asked, as a run was going on";
    EXPECT_EQ(poll, 0);
    EXPECT_FALSE(recordingSession->recording());
}

TEST_F(ShellTest, ARightClickShowsTheControlsInformationText) {
    popups.expect("INFO!");
    RightClick(panels().toolmainpanel->buttonSend);
    ASSERT_EQ(popups.shown().size(), 1);
    EXPECT_EQ(popups.shown()[0].text,
              " All the parameters of the PC-User-Interface are transferred to the sensor or to "
              "a selectable file. \n The target of the parameter transfer is determined by the "
              "select button (RAM, EEPROM, FILE). \n Shortcut Key: F9. ");

    popups.expect("Info"); // the gloss factor display's explanation has its own title
    RightClick(panels().datapanel->dispGf);
    ASSERT_EQ(popups.shown().size(), 2);
    EXPECT_TRUE(popups.shown()[1].text.startsWith(" Displays the current gloss factor."));
}

TEST_F(ShellTest, ClosingAConfigurationPopupRemindsToSaveAndRemovesIt) {
    for (QAction* item :
         {panels().mainpanel->itemConfSensors, panels().mainpanel->itemConfRecordMode,
          panels().mainpanel->itemConfProductParameters}) {
        SCOPED_TRACE(item->text().toStdString());
        item->trigger();
        QWidget* popup = QApplication::activeModalWidget();
        ASSERT_NE(popup, nullptr);
        EXPECT_TRUE(popup->isVisible());
        popups.expect("INFO!");
        popup->close();
        EXPECT_FALSE(popup->isVisible());
        ASSERT_FALSE(popups.shown().isEmpty());
        EXPECT_EQ(popups.shown().last().text, kReminder);
    }
}

TEST_F(ShellTest, SetPopupTimeoutStopsTheReadAndShowsTimeoutOnTheConnectionPage) {
    ShowChildPanel(2);
    poll = 1;
    comecho = 1;
    panels().datapanel->status->setText(QStringLiteral("ORVIX GLOSS"));
    panels().interfacepanel->status->setText(QStringLiteral("ORVIX GLOSS"));
    SetPopupTimeout();
    EXPECT_EQ(poll, 0);
    EXPECT_EQ(comecho, 0);
    EXPECT_EQ(panels().datapanel->status->text(), "TIMEOUT");
    EXPECT_EQ(panels().interfacepanel->status->text(), "TIMEOUT");
    EXPECT_TRUE(shownInTool(panels().interfacepanel));
    EXPECT_FALSE(shownInTool(panels().parapanel));
    EXPECT_FALSE(panels().interfacepanel->buttonAccept->isEnabled());
}

TEST_F(ShellTest, ARightClickOnTheBigGlossFactorWindowHidesIt) {
    panels().gfpanel->show();
    RightClick(panels().gfpanel);
    EXPECT_FALSE(panels().gfpanel->isVisible());
}

// A report of the core that nothing would show stops the start instead of getting lost.
class StartupReportTest : public OrvixTest {};

TEST_F(StartupReportTest, AReportWithoutReceiverStopsTheStart) {
    Reporter<int> unheard("a report without receiver");
    EXPECT_EQ(StartProgram(), -1);
    UnloadPanels();
}

} // namespace
