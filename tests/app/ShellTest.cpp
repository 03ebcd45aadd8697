/*
 * Tests the shell against a program started fresh for each test: the startup layout,
 * ShowChildPanel's page switching, DispVis, SetButtonsDimmed, the view and tools menus, the close
 * paths, SetPopupTimeout and right-click help. A popup's title is registered with popups.expect
 * before the action that shows it, and the test then reads back its text through popups.shown().
 * Each test relies on StartProgram returning 0 and ends with UnloadPanels, except the
 * startup-report test, which calls StartProgram and UnloadPanels itself.
 */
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

// Closing a configuration popup must show exactly this text, including the space before the line
// break.
const QString kReminder = QStringLiteral("Configuration datas have been recognised. \nDo not "
                                         "forget to save the configurations to file.");

class ShellTest : public OrvixTest {
protected:
    void SetUp() override { ASSERT_EQ(StartProgram(), 0); }
    void TearDown() override { UnloadPanels(); }

    // The first four entries are in page-number order, so all[p - 1] is page p: 1 connection, 2
    // parameters, 3 teach table, 4 calibration. calibpanel2 and calibpanel3 follow and have no
    // page number.
    static QList<QWidget*> pages() {
        return {interfacepanel, parapanel, ttpanel, calibpanel1, calibpanel2, calibpanel3};
    }
    // These are in the same order as pages(), so pageButtons()[p - 1] is the button of page p.
    static QList<QPushButton*> pageButtons() {
        return {toolmainpanel->buttonConnect, toolmainpanel->buttonPara,
                toolmainpanel->buttonTeachTable, toolmainpanel->buttonCalibration};
    }
    // Visible within the tool window, whether or not the window itself is shown.
    static bool shownInTool(QWidget* w) { return w->isVisibleTo(toolmainpanel); }
};

TEST_F(ShellTest, StartupShowsTheMainWindowWithSensors1To4AndKeepsTheToolWindowHidden) {
    EXPECT_TRUE(mainpanel->isVisible());
    EXPECT_TRUE(sens1234panel->isVisible());
    EXPECT_FALSE(sens5678panel->isVisible());
    EXPECT_FALSE(toolmainpanel->isVisible());
    // The view sits 22 pixels down, which is the menu bar's height as checked in WindowFitTest.
    EXPECT_EQ(sens1234panel->mapTo(mainpanel, QPoint(0, 0)), QPoint(0, 22)) << "below the menu bar";

    EXPECT_TRUE(shownInTool(parapanel));
    EXPECT_TRUE(shownInTool(datapanel));
    for (QWidget* page : {static_cast<QWidget*>(interfacepanel), static_cast<QWidget*>(ttpanel),
                          static_cast<QWidget*>(calibpanel1)})
        EXPECT_FALSE(shownInTool(page));
    // The data panel and calibpanel3 share the position (288, 63). The calibration-to-other-system
    // view therefore covers the live data when it is shown.
    EXPECT_EQ(parapanel->pos(), QPoint(8, 119));
    EXPECT_EQ(datapanel->pos(), QPoint(288, 63));
    EXPECT_EQ(calibpanel3->pos(), QPoint(288, 63));

    EXPECT_EQ(datapanel->status->text(), "NO CONNECTION SELECTED");
    EXPECT_EQ(toolmainpanel->windowTitle(), "ORVIX-Scope V4.4");
    EXPECT_EQ(target, RAM);
    EXPECT_EQ(poll, 0);
    EXPECT_EQ(proj_dir, home.path());
}

TEST_F(ShellTest, TheLogoAreaShowsTheTitleInBlackOnWhiteAndNoPicture) {
    QLabel* title = nullptr;
    for (QLabel* label : toolmainpanel->findChildren<QLabel*>())
        if (label->text() == "ORVIX-Scope V4.4")
            title = label;
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->pos(), QPoint(280, 20));
    EXPECT_EQ(title->font().pointSize(), 22);
    EXPECT_EQ(title->palette().color(QPalette::WindowText), QColor(Qt::black));
    EXPECT_EQ(title->palette().color(QPalette::Window), QColor(Qt::white));
    EXPECT_TRUE(toolmainpanel->logoPicture->pixmap().isNull());
    EXPECT_EQ(toolmainpanel->logoPicture->pos(), QPoint(800, 5));
    EXPECT_EQ(toolmainpanel->logoDecoration->palette().color(QPalette::Window), QColor(Qt::white));
}

// Pages 0 and 5 are outside 1..4, so they show none of the four pages and colour no button. Page 1
// alone disables the connection page's accept button.
TEST_F(ShellTest, ShowChildPanelShowsOnePageAndColoursItsButton) {
    const QColor selected(192, 192, 192), unselected(224, 224, 224);
    for (int page = 0; page <= 5; ++page) {
        SCOPED_TRACE(page);
        // The button is re-enabled each round, so a disable left by page 1 is not mistaken for
        // page 2 doing it.
        interfacepanel->buttonAccept->setEnabled(true);
        ShowChildPanel(page);
        const QList<QWidget*> all = pages();
        for (int p = 1; p <= 4; ++p) {
            EXPECT_EQ(shownInTool(all[p - 1]), p == page);
            EXPECT_EQ(toolmainpanel->pageButtonColour(pageButtons()[p - 1]),
                      p == page ? selected : unselected);
        }
        EXPECT_FALSE(shownInTool(calibpanel2));
        EXPECT_FALSE(shownInTool(calibpanel3));
        EXPECT_EQ(interfacepanel->buttonAccept->isEnabled(), page != 1);
    }
}

TEST_F(ShellTest, DispVisShowsTheDisplaysAndChartOfTheSelectedSource) {
    // One row for each source: which number displays, bars and charts DispVis shows. chRef and
    // chDif each cover a display together with its bar.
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
    // CH_DIR is hidden first, so the final check proves that DispVis never shows it.
    datapanel->dispChDir->hide();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.source);
        datapanel->sourceSelector->setCurrentIndex(r.source);
        DispVis();
        EXPECT_EQ(source, r.source);
        EXPECT_EQ(shownInTool(datapanel->dispNorm), r.norm);
        EXPECT_EQ(shownInTool(datapanel->dispInt), r.intensity);
        EXPECT_EQ(shownInTool(datapanel->dispGf), r.gf);
        EXPECT_EQ(shownInTool(datapanel->dispChRef), r.chRef);
        EXPECT_EQ(shownInTool(datapanel->barChRef), r.chRef);
        EXPECT_EQ(shownInTool(datapanel->dispChDif), r.chDif);
        EXPECT_EQ(shownInTool(datapanel->barChDif), r.chDif);
        EXPECT_EQ(shownInTool(datapanel->graphNorm), r.gNorm);
        EXPECT_EQ(shownInTool(datapanel->graphInt), r.gInt);
        EXPECT_EQ(shownInTool(datapanel->graphGf), r.gGf);
        EXPECT_EQ(shownInTool(datapanel->graphRaw), r.gRaw);
        EXPECT_FALSE(shownInTool(datapanel->dispChDir)) << "CH_DIR is not touched";
    }

    // A source outside 0..3 leaves every display as it was (here: source 3's state).
    datapanel->sourceSelector->setCurrentIndex(-1);
    DispVis();
    EXPECT_FALSE(shownInTool(datapanel->dispNorm));
    EXPECT_TRUE(shownInTool(datapanel->dispChRef));
    EXPECT_TRUE(shownInTool(datapanel->graphRaw));
}

TEST_F(ShellTest, SetButtonsDimmedDimsTheExchangeButtonsButNeverStopOrThePageButtons) {
    const QList<QWidget*> exchange = {toolmainpanel->buttonGo,
                                      toolmainpanel->buttonSend,
                                      toolmainpanel->buttonGet,
                                      toolmainpanel->selectRAM,
                                      toolmainpanel->selectEEPROM,
                                      toolmainpanel->selectFILE,
                                      datapanel->buttonProfile,
                                      interfacepanel->buttonTryToConnect,
                                      interfacepanel->buttonDiscard,
                                      calibpanel1->buttonStart,
                                      calibpanel1->buttonCalibToOtherSystem,
                                      calibpanel3->buttonSend};
    // Dimming with 1 disables all twelve exchange controls. The stop button and the four page
    // buttons stay usable, and dimming with 0 enables all twelve again.
    SetButtonsDimmed(1);
    for (QWidget* w : exchange)
        EXPECT_FALSE(w->isEnabled()) << w->accessibleName().toStdString();
    EXPECT_TRUE(toolmainpanel->buttonStop->isEnabled());
    for (QPushButton* b : pageButtons())
        EXPECT_TRUE(b->isEnabled());
    SetButtonsDimmed(0);
    for (QWidget* w : exchange)
        EXPECT_TRUE(w->isEnabled()) << w->accessibleName().toStdString();
}

TEST_F(ShellTest, TheViewMenuSwitchesTheMonitoringViews) {
    mainpanel->itemViewSensors5678->trigger();
    EXPECT_FALSE(sens1234panel->isVisible());
    EXPECT_TRUE(sens5678panel->isVisible());
    mainpanel->itemViewNone->trigger();
    EXPECT_FALSE(sens1234panel->isVisible());
    EXPECT_FALSE(sens5678panel->isVisible());
    mainpanel->itemViewSensors1234->trigger();
    EXPECT_TRUE(sens1234panel->isVisible());
    EXPECT_FALSE(sens5678panel->isVisible());
}

TEST_F(ShellTest, TheToolsItemSwapsTheWindowsAndClosingTheToolWindowSwapsBack) {
    // The clock is declared first so it is in place for the connection check that triggering the
    // tools item starts.
    VirtualClock clock; // the tool window's connection check waits for a sensor that never answers
    mainpanel->itemScopeTool->trigger();
    EXPECT_TRUE(toolmainpanel->isVisible());
    EXPECT_FALSE(mainpanel->isVisible());

    // poll is set before the close, so that a 0 afterwards shows the close reset it.
    poll = 1;
    toolmainpanel->close();
    EXPECT_EQ(poll, 0);
    EXPECT_TRUE(mainpanel->isVisible());
    EXPECT_FALSE(toolmainpanel->isVisible());
    EXPECT_FALSE(Links().scope().tcpOpen);
}

TEST_F(ShellTest, ClosingTheMainWindowStopsTheLoopsAndEndsTheEventLoop) {
    poll = 1;
    configurationModel->setRecMode({kRecordUntilStop, 1, 1}); // a run until stopped
    popups.expect("ATTENTION!", 1);                           // yes, end the run with the program
    // The outer task runs once exec() starts and begins the run. The inner task, queued from it,
    // runs afterwards, so the window closes while the run is going on and the ATTENTION! question
    // is asked.
    QTimer::singleShot(0, [] {
        QTimer::singleShot(0, [] { mainpanel->close(); }); // during the run
        mainpanel->itemRunStart->trigger();
    });
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_EQ(popups.shown().size(), 1) << "asked, as a run was going on";
    EXPECT_EQ(poll, 0);
    EXPECT_FALSE(recordingSession->recording());
}

TEST_F(ShellTest, ARightClickShowsTheControlsInformationText) {
    popups.expect("INFO!");
    // A right click only shows the help text. The INFO! popup's text keeps its leading space and
    // its " \n " line breaks exactly.
    RightClick(toolmainpanel->buttonSend);
    ASSERT_EQ(popups.shown().size(), 1);
    EXPECT_EQ(popups.shown()[0].text,
              " All the parameters of the PC-User-Interface are transferred to the sensor or to "
              "a selectable file. \n The target of the parameter transfer is determined by the "
              "select button (RAM, EEPROM, FILE). \n Shortcut Key: F9. ");

    popups.expect("Info"); // the gloss factor display's explanation has its own title
    RightClick(datapanel->dispGf);
    ASSERT_EQ(popups.shown().size(), 2);
    EXPECT_TRUE(popups.shown()[1].text.startsWith(" Displays the current gloss factor."));
}

TEST_F(ShellTest, ClosingAConfigurationPopupRemindsToSaveAndRemovesIt) {
    for (QAction* item : {mainpanel->itemConfSensors, mainpanel->itemConfRecordMode,
                          mainpanel->itemConfProductParameters}) {
        SCOPED_TRACE(item->text().toStdString());
        item->trigger();
        // Each configuration item opens its popup as the active modal widget; this is how the test
        // finds it without naming its panel.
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
    // The parameter page is shown first, so that the timeout can be seen switching to the
    // connection page.
    ShowChildPanel(2);
    poll = 1;
    comecho = 1;
    // Both status texts are set to something other than TIMEOUT, so the expectations prove that
    // SetPopupTimeout wrote them.
    datapanel->status->setText(QStringLiteral("ORVIX GLOSS"));
    interfacepanel->status->setText(QStringLiteral("ORVIX GLOSS"));
    SetPopupTimeout();
    EXPECT_EQ(poll, 0);
    EXPECT_EQ(comecho, 0);
    EXPECT_EQ(datapanel->status->text(), "TIMEOUT");
    EXPECT_EQ(interfacepanel->status->text(), "TIMEOUT");
    EXPECT_TRUE(shownInTool(interfacepanel));
    EXPECT_FALSE(shownInTool(parapanel));
    // The accept button ends up disabled, as it does when page 1 is shown through ShowChildPanel.
    EXPECT_FALSE(interfacepanel->buttonAccept->isEnabled());
}

TEST_F(ShellTest, ARightClickOnTheBigGlossFactorWindowHidesIt) {
    gfpanel->show();
    RightClick(gfpanel);
    EXPECT_FALSE(gfpanel->isVisible());
}

// A report of the core that nothing would show stops the start instead of getting lost.
class StartupReportTest : public OrvixTest {};

TEST_F(StartupReportTest, AReportWithoutReceiverStopsTheStart) {
    // The report is created before the start, with nothing to receive it, so StartProgram returns
    // -1. This fixture has no TearDown, so the panels are unloaded here.
    Reporter<int> unheard("a report without receiver");
    EXPECT_EQ(StartProgram(), -1);
    UnloadPanels();
}

} // namespace
