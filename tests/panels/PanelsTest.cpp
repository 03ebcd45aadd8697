/*
 * Builds each top-level panel of the program and checks its size, control names, information
 * texts, function-key shortcuts, start values, caption behaviour and layout. The parameterised
 * test builds every panel from kPanels and holds it to a maximum size once shown. The other tests
 * each build their own panels and read the public control members directly. Tests on the OrvixTest
 * fixture can watch popups, while those declared with plain TEST run without it.
 */
#include "app/ToolMainPanel.h"
#include "link/InterfacePanel.h"
#include "monitor/MainPanel.h"
#include "scope/DataPanel.h"
#include "scope/GfPanel.h"
#include "scope/ParaPanel.h"
#include "scope/TeachTablePanel.h"
#include "scope/VecPanel.h"
#include "tests/support/PanelControls.h"
#include "tests/support/TempHome.h"
#include "toolkit/ChartLibrary.h"
#include "toolkit/InfoText.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTest>
#include <functional>
#include <memory>

using namespace orvix;

namespace {

// One panel to check: name is the test name suffix, make returns a new panel that the test owns,
// and maximumSize is the largest size the shown panel may take.
struct PanelCase {
    const char* name;
    std::function<Panel*()> make;
    QSize maximumSize;
};

const PanelCase kPanels[] = {
    {"MainPanel", [] { return new MainPanel; }, {1200, 820}},
    {"ToolMainPanel", [] { return new ToolMainPanel; }, {1240, 860}},
    {"InterfacePanel", [] { return new InterfacePanel; }, {272, 730}},
    {"ParaPanel", [] { return new ParaPanel; }, {272, 730}},
    {"TeachTablePanel", [] { return new TeachTablePanel; }, {272, 730}},
    {"DataPanel", [] { return new DataPanel; }, {944, 790}},
    {"GfPanel", [] { return new GfPanel; }, {800, 600}},
    {"VecPanel", [] { return new VecPanel; }, {800, 600}},
};

// Returns the first label whose buddy is control, or null if there is none, so tests can find a
// caption without knowing the layout.
QLabel* CaptionOf(QWidget* panel, QWidget* control) {
    for (QLabel* label : panel->findChildren<QLabel*>())
        if (label->buddy() == control)
            return label;
    return nullptr;
}

void PrintTo(const PanelCase& c, std::ostream* out) {
    *out << c.name;
}

class PanelTest : public OrvixTest, public ::testing::WithParamInterface<PanelCase> {};

} // namespace

// Width and height are read after show, once the layout has sized the panel.
TEST_P(PanelTest, ConstructsOffscreenWithinItsPlaceAndNamesEveryControl) {
    std::unique_ptr<Panel> panel(GetParam().make());
    panel->show();
    EXPECT_LE(panel->width(), GetParam().maximumSize.width());
    EXPECT_LE(panel->height(), GetParam().maximumSize.height());
    EXPECT_FALSE(PanelControls(panel.get()).isEmpty());
    EXPECT_EQ(UnnamedControls(panel.get()), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Panels, PanelTest, ::testing::ValuesIn(kPanels),
                         [](const auto& info) { return std::string(info.param.name); });

class InfoTextTest : public OrvixTest {};

// The texts are compared exactly, including leading and trailing spaces and \n breaks.
TEST_F(InfoTextTest, RightClickShowsTheControlsExactText) {
    ToolMainPanel tool;
    InterfacePanel connection;
    ParaPanel parameters;
    TeachTablePanel teach;
    DataPanel data;
    const struct {
        QWidget* control;
        const char* text;
    } cases[] = {
        {tool.buttonSend,
         " All the parameters of the PC-User-Interface are transferred to the sensor or to a "
         "selectable file. \n The target of the parameter transfer is determined by the select "
         "button (RAM, EEPROM, FILE). \n Shortcut Key: F9. "},
        {tool.selectEEPROM,
         " Select the source respectively the target for the parameter transfer."},
        {tool.buttonCalibration, " Switch to sensor calibration. "},
        {tool.buttonStop, " Stops data transfer from sensor to PC.\n Shortcut Key: F12. "},
        {connection.sensorId, " Insert sensor identification. \n This ID will be displayed in "
                              "some panels of the software."},
        {connection.comPortSelector, " Select a serial COM-PORT."},
        {parameters.power, " Select the intensity of the transmitter LED. \n 0 = no intensity,  "
                           "1000 = full intensity."},
        {parameters.extteach, "See Manual."},
        {parameters.profilend, " Select the profile range in [%], when \n TRIGGER=SELF or "
                               "TRIGGER=EXT3. \n Push PROFILE to show the result."},
        {teach.buttonResetTable, " Reset the TEACH TABLE. \n All cells are set to 1."},
        {data.barChDif, " Displays the RAW values of CH_REF, CH_DIR  and CH_DIF."},
        {data.graphProfile, " Displays the current profile of the last piece.\n Left mouse "
                            "double click starts an auto zoom of X and Y Axis. \n Left mouse "
                            "click scales the AXIS fix."},
    };
    // clear empties the shown list and expect announces the next popup, so each control must raise
    // exactly one popup.
    for (const auto& c : cases) {
        popups.clear();
        popups.expect("INFO!");
        RightClick(c.control);
        ASSERT_EQ(popups.shown().size(), 1) << c.control->accessibleName().toStdString();
        EXPECT_EQ(popups.shown()[0].text, QString::fromLatin1(c.text))
            << c.control->accessibleName().toStdString();
    }
}

// maxno is a spin box. A right click on its inner editor must show the spin box's own text,
// checked only by its start because the text goes on.
TEST_F(InfoTextTest, ARightClickOnTheEditorOfASpinBoxShowsTheSpinBoxText) {
    ParaPanel parameters;
    popups.expect("INFO!");
    RightClick(parameters.maxno->findChild<QLineEdit*>());
    ASSERT_EQ(popups.shown().size(), 1);
    EXPECT_TRUE(popups.shown()[0].text.startsWith(
        " Select the number of vectors in the TEACH TABLE to be checked (beginning from row 0)."));
}

// No information text is bound to the monitoring lines or the big GF display. Right clicks on the
// big display and on its inner editor raise no popup, and each click emits rightClicked once.
TEST_F(InfoTextTest, MonitoringLinesAndBigDisplaysHaveNoInformationText) {
    MainPanel main;
    GfPanel gf;
    QSignalSpy hideRequest(&gf, &Panel::rightClicked);
    for (int n = 1; n <= 8; ++n) {
        EXPECT_TRUE(InfoOf(main.slot[n].gf).isEmpty());
        EXPECT_TRUE(InfoOf(main.slot[n].vec).isEmpty());
    }
    RightClick(gf.dispGfBig);
    RightClick(gf.dispGfBig->findChild<QLineEdit*>());
    EXPECT_TRUE(popups.shown().isEmpty());
    // The big display passes its right click on to its window, which hides itself on it.
    EXPECT_EQ(hideRequest.count(), 2);
}

// Uses plain TEST, without the OrvixTest fixture. The window is made active because window
// shortcuts act only in an active window. clicked may arrive after keyClick returns, so the test
// waits up to a second if it has not yet.
TEST(ToolWindowTest, TransferButtonsCarryTheirFunctionKeys) {
    ToolMainPanel tool;
    EXPECT_EQ(tool.windowTitle(), "ORVIX-Scope V4.4");
    const struct {
        QPushButton* button;
        Qt::Key key;
    } cases[] = {{tool.buttonSend, Qt::Key_F9},
                 {tool.buttonGet, Qt::Key_F10},
                 {tool.buttonGo, Qt::Key_F11},
                 {tool.buttonStop, Qt::Key_F12}};
    tool.show();
    QApplication::setActiveWindow(&tool);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&tool));
    for (const auto& c : cases) {
        EXPECT_EQ(c.button->shortcut(), QKeySequence(c.key));
        QSignalSpy clicked(c.button, &QPushButton::clicked);
        QTest::keyClick(&tool, c.key);
        EXPECT_TRUE(clicked.count() == 1 || clicked.wait(1000)) << c.button->text().toStdString();
    }
}

TEST(ToolWindowTest, PageButtonColourReadsBackAndTargetsStartOnRam) {
    ToolMainPanel tool;
    tool.show();
    // Both page buttons checked start at grey 224. The new colour reads back after processEvents,
    // and changing buttonPara leaves buttonConnect alone.
    EXPECT_EQ(tool.pageButtonColour(tool.buttonPara), QColor(224, 224, 224));
    tool.setPageButtonColour(tool.buttonPara, QColor(192, 192, 192));
    QApplication::processEvents();
    EXPECT_EQ(tool.pageButtonColour(tool.buttonPara), QColor(192, 192, 192));
    EXPECT_EQ(tool.pageButtonColour(tool.buttonConnect), QColor(224, 224, 224));

    // All three transfer targets are checkable, and RAM is the one checked at start.
    EXPECT_TRUE(tool.selectRAM->isChecked());
    EXPECT_FALSE(tool.selectEEPROM->isChecked());
    EXPECT_FALSE(tool.selectFILE->isChecked());
    for (QPushButton* target : {tool.selectRAM, tool.selectEEPROM, tool.selectFILE})
        EXPECT_TRUE(target->isCheckable());
    // The calibration page exists in evaluation mode 1 only; the page starts in mode 0.
    EXPECT_FALSE(tool.buttonCalibration->isVisibleTo(&tool));
}

TEST(StartValuesTest, ConnectionPageStartsOnRs232Com1AndPort10001) {
    InterfacePanel page;
    EXPECT_EQ(page.linkSelector->currentIndex(), 0);
    EXPECT_EQ(page.linkSelector->currentText(), "RS-232");
    EXPECT_EQ(page.linkSelector->itemText(1), "TCP/IP");
    // maxLength caps what can be typed: host 255, port 31, sensor ID 99.
    EXPECT_EQ(page.comPortSelector->value(), 1);
    EXPECT_EQ(page.comPortSelector->maximum(), 255) << "only ports the serial link can open";
    EXPECT_TRUE(page.hostField->currentText().isEmpty());
    EXPECT_EQ(page.hostField->count(), 0);
    EXPECT_EQ(page.portNumber->text(), "10001");
    EXPECT_EQ(page.hostField->lineEdit()->maxLength(), 255);
    EXPECT_EQ(page.portNumber->maxLength(), 31);
    EXPECT_EQ(page.sensorId->maxLength(), 99);
    EXPECT_TRUE(page.status->isReadOnly());
    EXPECT_FALSE(page.buttonAccept->isEnabled());
    // Typing a host does not add it to the history; the page's logic keeps the list.
    page.hostField->lineEdit()->setText("sensor-a");
    // By default an editable QComboBox adds the typed text on Return, so a count of 0 shows that
    // default is switched off.
    QTest::keyClick(page.hostField->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(page.hostField->count(), 0);
}

TEST(StartValuesTest, ParameterPageStartsInModeZeroTriggerContTeachOffStat) {
    ParaPanel page;
    EXPECT_EQ(page.evalmode->currentData().toInt(), 0);
    EXPECT_EQ(page.trigger->currentData().toInt(), 0);
    EXPECT_EQ(page.trigger->currentText(), "CONT");
    EXPECT_EQ(page.extteach->currentData().toInt(), 0);
    EXPECT_EQ(page.pmod->currentData().toInt(), 0);
    EXPECT_EQ(page.pmod->currentText(), "STAT");
    // Each trigger's item data equals its index, from 0 for CONT to 5 for EXT4.
    const char* triggers[] = {"CONT", "SELF", "EXT1", "EXT2", "EXT3", "EXT4"};
    ASSERT_EQ(page.trigger->count(), 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(page.trigger->itemText(i), triggers[i]);
        EXPECT_EQ(page.trigger->itemData(i).toInt(), i);
    }
    EXPECT_EQ(page.power->minimum(), 0);
    EXPECT_EQ(page.power->maximum(), 1000);
    EXPECT_EQ(page.maxno->maximum(), 31);
    // A set read from a sensor may hold any word; the averaging of the calibration is 32768.
    page.average->setValue(32768);
    // 32768 is one above the largest signed 16-bit value, so reading it back shows average is not
    // capped at 32767.
    EXPECT_EQ(page.average->value(), 32768);
    // powerValue must follow power with no event loop turn in between.
    page.power->setValue(777);
    EXPECT_EQ(page.powerValue->value(), 777);
}

TEST(CaptionTest, ACaptionIsHiddenAndDimmedWithItsControl) {
    InterfacePanel page;
    page.show();
    QLabel* hostCaption = CaptionOf(&page, page.hostField);
    QLabel* comCaption = CaptionOf(&page, page.comPortSelector);
    ASSERT_TRUE(hostCaption && comCaption);
    // The host field starts hidden and its caption with it; swapping which control is shown swaps
    // which caption is shown.
    EXPECT_FALSE(hostCaption->isVisible());
    EXPECT_TRUE(comCaption->isVisible());
    page.comPortSelector->hide();
    page.hostField->show();
    EXPECT_FALSE(comCaption->isVisible());
    EXPECT_TRUE(hostCaption->isVisible());

    ParaPanel parameters;
    QLabel* biasCaption = CaptionOf(&parameters, parameters.bias);
    ASSERT_TRUE(biasCaption);
    // bias starts disabled, and its caption is dimmed along with it.
    EXPECT_FALSE(biasCaption->isEnabled());
    parameters.bias->setEnabled(true);
    EXPECT_TRUE(biasCaption->isEnabled());
}

TEST(TeachTableTest, CellsKeepTheirValueAndShowTheModesDecimals) {
    TeachTablePanel page;
    // The table has 31 rows numbered 0..30 and four columns, and untouched cells read 0.
    ASSERT_EQ(page.table->rowCount(), 31);
    ASSERT_EQ(page.table->columnCount(), 4);
    const char* captions[] = {"NORM", "N TOL", "INT", "I TOL"};
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(page.table->horizontalHeaderItem(c)->text(), captions[c]);
    EXPECT_EQ(page.table->verticalHeaderItem(0)->text(), "0");
    EXPECT_EQ(page.table->verticalHeaderItem(30)->text(), "30");
    EXPECT_EQ(page.cellValue(30, 3), 0.0);
    EXPECT_EQ(page.rowNo->minimum(), 0);
    EXPECT_EQ(page.rowNo->maximum(), 30);

    page.setCellValue(4, 0, 45.37);
    const QAbstractItemDelegate* delegate = page.table->itemDelegate();
    // displayText is the delegate's rendering of the stored value, and QLocale::c() pins the
    // decimal point. The cell keeps 45.37 while showing 45 with no decimals and 45.4 with one.
    auto shown = [&] {
        return static_cast<const QStyledItemDelegate*>(delegate)->displayText(
            page.table->item(4, 0)->data(Qt::DisplayRole), QLocale::c());
    };
    EXPECT_EQ(shown(), "45");
    page.setCellDecimals(1);
    EXPECT_EQ(shown(), "45.4");
    EXPECT_DOUBLE_EQ(page.cellValue(4, 0), 45.37);
}

TEST(LiveDataTest, StartsShowingTheDisplaysOfSourceNormAndTriggerCont) {
    DataPanel data;
    data.show();
    // NORM is the start source, so the NORM, INT, channel, bar and NORM chart displays show, while
    // the GF, RAW and profile ones stay hidden.
    EXPECT_EQ(data.sourceSelector->currentIndex(), 0);
    const QStringList sources = {"NORM", "INT", "GF", "RAW"};
    for (int i = 0; i < sources.size(); ++i)
        EXPECT_EQ(data.sourceSelector->itemText(i), sources[i]);
    for (QWidget* shown :
         {static_cast<QWidget*>(data.dispNorm), static_cast<QWidget*>(data.dispInt),
          static_cast<QWidget*>(data.dispChDir), static_cast<QWidget*>(data.dispChDif),
          static_cast<QWidget*>(data.barChDif), static_cast<QWidget*>(data.graphNorm),
          static_cast<QWidget*>(data.dispComPort), static_cast<QWidget*>(data.status)})
        EXPECT_TRUE(shown->isVisible()) << shown->accessibleName().toStdString();
    for (QWidget* hidden :
         {static_cast<QWidget*>(data.dispGf), static_cast<QWidget*>(data.dispChRef),
          static_cast<QWidget*>(data.barChRef), static_cast<QWidget*>(data.graphInt),
          static_cast<QWidget*>(data.graphGf), static_cast<QWidget*>(data.graphRaw),
          static_cast<QWidget*>(data.graphProfile), static_cast<QWidget*>(data.buttonProfile),
          static_cast<QWidget*>(data.dispPP), static_cast<QWidget*>(data.dispHost)})
        EXPECT_FALSE(hidden->isVisible()) << hidden->accessibleName().toStdString();
    EXPECT_EQ(data.graphNorm->graphCount(), 3);
    EXPECT_EQ(data.graphRaw->graphCount(), 3);
    EXPECT_EQ(data.graphProfile->graphCount(), 1);
    // The signal charts share one place, so switching the source does not move the layout.
    const QRect normPlace = data.graphNorm->geometry();
    data.graphNorm->hide();
    data.graphGf->show();
    QApplication::processEvents();
    // Geometry is compared after processEvents, once the layout has placed the chart shown instead
    // of the NORM chart.
    EXPECT_EQ(data.graphGf->geometry(), normPlace);
}

TEST(MainWindowTest, MenusCarryMnemonicsAndEightSlotLines) {
    MainPanel main;
    main.show();
    const QList<QMenu*> menus = {main.menuFile,     main.menuConfiguration, main.menuTools,
                                 main.menuPassword, main.menuRun,           main.menuPrint,
                                 main.menuView};
    // Every menu title and item must carry a & mnemonic; Run holds four items, with Start enabled
    // and Stop disabled before a run.
    for (QMenu* menu : menus) {
        EXPECT_TRUE(menu->title().contains('&')) << menu->title().toStdString();
        for (QAction* item : menu->actions())
            EXPECT_TRUE(item->text().contains('&')) << item->text().toStdString();
    }
    EXPECT_EQ(main.menuRun->actions().size(), 4);
    EXPECT_TRUE(main.itemRunStart->isEnabled());
    EXPECT_FALSE(main.itemRunStop->isEnabled());
    for (int n = 1; n <= 8; ++n) {
        const MainPanel::SlotLine& s = main.slot[n];
        ASSERT_TRUE(s.line && s.name && s.gf && s.vec && s.missingData);
        EXPECT_TRUE(s.gf->isReadOnly());
        EXPECT_EQ(s.gf->buttonSymbols(), QAbstractSpinBox::NoButtons);
        EXPECT_TRUE(s.vec->isReadOnly());
        EXPECT_FALSE(s.missingData->isVisible());
        EXPECT_FALSE(s.missingData->accessibleName().isEmpty());
        // The slot lines lie in the band at the bottom, below the monitoring views.
        const QRect line(s.line->mapTo(&main, QPoint(0, 0)), s.line->size());
        const int bottom = main.content->mapTo(&main, QPoint(0, main.content->height())).y();
        EXPECT_GE(line.top(), bottom - MainPanel::kSlotBandRoom);
        EXPECT_LE(line.bottom(), bottom);
    }
}
