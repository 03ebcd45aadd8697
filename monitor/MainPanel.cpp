#include "monitor/MainPanel.h"

#include "toolkit/PanelWidgets.h"
#include "toolkit/WindowPlacement.h"

#include <QAction>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSpinBox>

namespace orvix {

namespace {

constexpr int kMainWidth = 1200;
constexpr int kMenuBarHeight = 22;
// Room for "published 99,999,999, dropped 99,999,999".
constexpr int kPublishingWidth = 280;
constexpr int kRunStatusWidth = 220;
constexpr int kCornerSpacing = 6;
constexpr int kMaxRows = 999999999;
// Below the menu bar: the monitoring views above, the slot lines in the band at the bottom.
// The smallest content fits a 1366x768 screen with a task bar and the window frame; a larger
// window gives the views (and their charts) the room.
constexpr int kContentHeight = 660;
constexpr int kSlotBandHeight = 147;
constexpr int kSlotBandMargin = MainPanel::kSlotBandRoom - kSlotBandHeight;
constexpr int kSlotColumns = 4; // two rows of four slot lines

// The window's title, named like the tool window's.
const char* const kMainTitle = "ORVIX-Monitoring V4.4";

// The gloss factor travels in tenths of a 16-bit word (0.0 .. 6553.5); the vector number
// is a word too (255 = no vector).
constexpr double kMaxGf = 6553.5;
constexpr int kGfDecimals = 1;
constexpr int kMaxVec = 65535;

// The menu bar lays its corner out by the corner's size hint, and not again when a display
// inside it shows up later: the hint is the room of both displays, whichever of them shows.
class MenuCorner : public QWidget {
public:
    QSize sizeHint() const override {
        return {kRunStatusWidth + kPublishingWidth + kCornerSpacing, kMenuBarHeight};
    }
};

QString SlotLineRole(int slot, const char* role) {
    return QStringLiteral("sensor %1 %2").arg(slot).arg(QLatin1String(role));
}

} // namespace

MainPanel::MainPanel(QWidget* parent) : Panel(parent) {
    setWindowTitle(QString::fromLatin1(kMainTitle));
    buildMenus();
    content = ScrolledContent(this, QSize(kMainWidth, kContentHeight), menuBar);
    buildSlotLines();
    FitToScreen(this);
}

void MainPanel::buildMenus() {
    menuBar = new QMenuBar;
    menuBar->setAccessibleName(QStringLiteral("main menu"));
    menuBar->setFixedHeight(kMenuBarHeight);
    publishing = TextDisplay(QStringLiteral("publishing"));
    publishing->setMinimumWidth(kPublishingWidth);
    publishing->setVisible(false);
    runStatus = TextDisplay(QStringLiteral("run status"));
    runStatus->setMinimumWidth(kRunStatusWidth);
    runStatus->setVisible(false);
    auto* corner = new MenuCorner;
    auto* cornerRow = new QHBoxLayout(corner);
    cornerRow->setSpacing(kCornerSpacing);
    cornerRow->setContentsMargins(0, 0, 0, 0);
    cornerRow->addWidget(runStatus);
    cornerRow->addWidget(publishing);
    menuBar->setCornerWidget(corner);

    auto menu = [this](const QString& title, const QString& role) {
        QMenu* m = menuBar->addMenu(title);
        m->setAccessibleName(role);
        return m;
    };
    menuFile = menu(tr("&File"), QStringLiteral("File"));
    menuConfiguration = menu(tr("&Configuration"), QStringLiteral("Configuration"));
    menuTools = menu(tr("&Tools"), QStringLiteral("Tools"));
    menuPassword = menu(tr("&Password"), QStringLiteral("Password"));
    menuRun = menu(tr("&Run"), QStringLiteral("Run"));
    menuPrint = menu(tr("Pr&int"), QStringLiteral("Print"));
    menuView = menu(tr("&View"), QStringLiteral("View"));

    itemLoadConfiguration = menuFile->addAction(tr("&Load configuration..."));
    itemSaveConfiguration = menuFile->addAction(tr("&Save configuration..."));
    itemSaveStartup = menuFile->addAction(tr("Save as s&tartup configuration"));
    itemOpenRecording = menuFile->addAction(tr("Open &recording..."));

    itemConfSensors = menuConfiguration->addAction(tr("&Sensors..."));
    itemConfProductParameters = menuConfiguration->addAction(tr("&Product parameters..."));
    itemConfOutputFile = menuConfiguration->addAction(tr("&Output file..."));
    itemConfRecordMode = menuConfiguration->addAction(tr("&Record mode..."));
    itemConfPublishing = menuConfiguration->addAction(tr("P&ublishing..."));

    itemScopeTool = menuTools->addAction(tr("&Scope tool"));

    itemLock = menuPassword->addAction(tr("&Lock"));
    itemEnterPassword = menuPassword->addAction(tr("&Enter password..."));
    itemChangePassword = menuPassword->addAction(tr("&Change password..."));

    itemRunStart = menuRun->addAction(tr("&Start recording"));
    itemRunPause = menuRun->addAction(tr("&Pause recording"));
    itemRunContinue = menuRun->addAction(tr("&Continue recording"));
    itemRunStop = menuRun->addAction(tr("S&top recording"));
    // Idle: only the start item is usable until a run begins.
    for (QAction* item : {itemRunPause, itemRunContinue, itemRunStop})
        item->setEnabled(false);

    itemPrintConfiguration = menuPrint->addAction(tr("Print &configuration..."));
    itemPrintData = menuPrint->addAction(tr("Print &data..."));

    itemViewSensors1234 = menuView->addAction(tr("Sensors &1-4"));
    itemViewSensors5678 = menuView->addAction(tr("Sensors &5-8"));
    itemViewNone = menuView->addAction(tr("&No sensor view"));
}

void MainPanel::buildSlotLines() {
    auto* band = new QWidget(content);
    band->resize(kMainWidth, kSlotBandHeight);
    KeepAtBottom(band, kSlotBandMargin);
    auto* grid = new QGridLayout(band);
    grid->setContentsMargins(8, 0, 8, 0);

    slot[0] = {};
    for (int n = 1; n <= kSlots; ++n) {
        SlotLine& s = slot[n];
        auto* frame = new QFrame;
        frame->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
        s.line = frame;
        s.line->setAccessibleName(SlotLineRole(n, "line"));
        s.name = TextDisplay(SlotLineRole(n, "name"));
        s.gf = DoubleDisplay(SlotLineRole(n, "GF"), kMaxGf, kGfDecimals);
        AllowNoData(s.gf);
        s.vec = IntDisplay(SlotLineRole(n, "vector number"), kMaxVec);
        s.rows = IntDisplay(SlotLineRole(n, "rows"), kMaxRows);
        s.rows->setSuffix(QStringLiteral(" rows"));
        s.missingData = MissingDataIndicator(SlotLineRole(n, "no data"));
        // A disabled slot hides its numerics; the line keeps its shape.
        KeepPlaceWhenHidden(s.gf);
        KeepPlaceWhenHidden(s.vec);
        KeepPlaceWhenHidden(s.rows);

        // Name, rows written and indicator on top, the two values below.
        auto* box = new QGridLayout(s.line);
        box->setContentsMargins(6, 4, 6, 4);
        box->addWidget(s.name, 0, 0, 1, 2);
        box->addWidget(s.rows, 0, 2);
        box->addWidget(s.missingData, 0, 3);
        box->addWidget(Caption(QStringLiteral("GF"), s.gf), 1, 0);
        box->addWidget(s.gf, 1, 1);
        box->addWidget(Caption(QStringLiteral("V-No:"), s.vec), 1, 2);
        box->addWidget(s.vec, 1, 3);
        box->setColumnStretch(1, 1);
        box->setColumnStretch(3, 1);
        grid->addWidget(s.line, (n - 1) / kSlotColumns, (n - 1) % kSlotColumns);
    }
}

} // namespace orvix
