#include "app/ToolMainPanel.h"

#include "app/Branding.h"
#include "toolkit/InfoText.h"
#include "toolkit/PanelWidgets.h"
#include "toolkit/WindowPlacement.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace orvix {

namespace {

const QString InfoButtonConnect = QStringLiteral(" Switch to connection settings.");
const QString InfoButtonPara = QStringLiteral(" Switch to sensor parameters.");
const QString InfoButtonTeachTable = QStringLiteral(" Switch to vector teach table.");
const QString InfoButtonCalibrate = QStringLiteral(" Switch to sensor calibration. ");
const QString InfoSelectTarget =
    QStringLiteral(" Select the source respectively the target for the parameter transfer.");
const QString InfoButtonSend = QStringLiteral(
    " All the parameters of the PC-User-Interface are transferred to the sensor or to a "
    "selectable file. \n The target of the parameter transfer is determined by the select "
    "button (RAM, EEPROM, FILE). \n Shortcut Key: F9. ");
const QString InfoButtonGet = QStringLiteral(
    " Sensor or file parameters are transferred to the PC-User-Interface. \n The source of the "
    "parameter transfer is determined by the select button (RAM, EEPROM, FILE). \n Shortcut "
    "Key: F10. ");
const QString InfoButtonGo = QStringLiteral(
    " Starts data transfer (CH_REF, CH_DIR, CH_DIF, NORM, INT, V-No:) from sensor to PC. \n The "
    "data are shown in the displays, bars and in the graph.\n Shortcut Key: F11. ");
const QString InfoButtonStop =
    QStringLiteral(" Stops data transfer from sensor to PC.\n Shortcut Key: F12. ");

// The smallest content: it fits a 1366x768 screen with a task bar and the window frame. A
// larger window gives the pages and the live-data area (its charts) the room.
constexpr int kToolWidth = 1240;
constexpr int kToolHeight = 680;

// Header band 0..60 holds the logo area. The title line is created at run time at left 280,
// top 20 and the picture sits at top 5, left 800; the transfer buttons take the right end.
constexpr int kHeaderHeight = 60;
const QRect kPictureSpot(800, 5, 160, 50);

// Page buttons in the band 63..115, x 8..280, two by two.
constexpr int kPageLeft = 8, kPageTop = 63;
constexpr int kPageButtonWidth = 134, kPageButtonHeight = 24, kPageGap = 4;

// Transfer buttons right of the picture: targets above, actions below.
constexpr int kTransferLeft = 966, kTransferRight = 1234;
constexpr int kTargetTop = 6, kActionTop = 32, kTransferHeight = 22, kTransferGap = 3;

// The transfer status line between the title line and the transfer buttons, level with SEND
// and GET, whose outcome it tells.
const QRect kTransferStatusSpot(570, kActionTop, 390, kTransferHeight);

// The page buttons start in the unselected colour; the page switch colours the selected one.
const QColor kPageUnselected(224, 224, 224);

// Places `buttons` side by side between kTransferLeft and kTransferRight.
void PlaceInRow(QWidget* content, std::initializer_list<QAbstractButton*> buttons, int top) {
    auto* row = new QWidget(content);
    row->setGeometry(kTransferLeft, top, kTransferRight - kTransferLeft, kTransferHeight);
    QHBoxLayout* layout = ButtonRow(buttons);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(kTransferGap);
    row->setLayout(layout);
}

} // namespace

ToolMainPanel::ToolMainPanel(QWidget* parent) : Panel(parent) {
    setWindowTitle(QString::fromLatin1(kToolTitle));
    content = ScrolledContent(this, QSize(kToolWidth, kToolHeight));
    buildLogoArea();
    buildPageButtons();
    buildTransferButtons();
    FitToScreen(this);
}

void ToolMainPanel::buildLogoArea() {
    logoDecoration = new QFrame(content);
    logoDecoration->setAccessibleName(QStringLiteral("logo decoration"));
    logoDecoration->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    logoDecoration->setGeometry(0, 0, kToolWidth, kHeaderHeight);
    logoDecoration->setAutoFillBackground(true);
    Stretch(logoDecoration, Qt::Horizontal);

    logoPicture = new QLabel(content);
    logoPicture->setAccessibleName(QStringLiteral("logo picture"));
    logoPicture->setGeometry(kPictureSpot);
}

void ToolMainPanel::buildPageButtons() {
    struct Page {
        QPushButton*& button;
        const char* caption;
        const QString& info;
    };
    const Page pages[] = {
        {buttonConnect, "CONNECT", InfoButtonConnect},
        {buttonPara, "PARA", InfoButtonPara},
        {buttonTeachTable, "TEACH TABLE", InfoButtonTeachTable},
        {buttonCalibration, "CALIBRATION", InfoButtonCalibrate},
    };
    for (int i = 0; i < 4; ++i) {
        QPushButton* button = RoleButton(QString::fromLatin1(pages[i].caption));
        button->setParent(content);
        button->setGeometry(kPageLeft + (i % 2) * (kPageButtonWidth + kPageGap),
                            kPageTop + (i / 2) * (kPageButtonHeight + kPageGap), kPageButtonWidth,
                            kPageButtonHeight);
        BindInfo(button, pages[i].info);
        setPageButtonColour(button, kPageUnselected);
        pages[i].button = button;
    }
    // Shown only in evaluation mode 1; the parameter page starts in mode 0.
    buttonCalibration->hide();
}

void ToolMainPanel::buildTransferButtons() {
    // The shortcut first, so that the tooltip names it.
    auto make = [](const char* caption, const QString& info, Qt::Key key = Qt::Key_unknown) {
        QPushButton* button = RoleButton(QString::fromLatin1(caption));
        if (key != Qt::Key_unknown)
            button->setShortcut(QKeySequence(key));
        BindInfo(button, info);
        return button;
    };
    selectRAM = make("RAM", InfoSelectTarget);
    selectEEPROM = make("EEPROM", InfoSelectTarget);
    selectFILE = make("FILE", InfoSelectTarget);
    for (QPushButton* target : {selectRAM, selectEEPROM, selectFILE})
        target->setCheckable(true);
    selectRAM->setChecked(true);
    PlaceInRow(content, {selectRAM, selectEEPROM, selectFILE}, kTargetTop);

    buttonSend = make("SEND", InfoButtonSend, Qt::Key_F9);
    buttonGet = make("GET", InfoButtonGet, Qt::Key_F10);
    buttonGo = make("GO", InfoButtonGo, Qt::Key_F11);
    buttonStop = make("STOP", InfoButtonStop, Qt::Key_F12);
    PlaceInRow(content, {buttonSend, buttonGet, buttonGo, buttonStop}, kActionTop);

    transferStatus = TextDisplay(QStringLiteral("transfer status"));
    transferStatus->setParent(content);
    transferStatus->setGeometry(kTransferStatusSpot);
}

void ToolMainPanel::setPageButtonColour(QPushButton* button, QColor colour) {
    SetButtonColour(button, colour);
}

QColor ToolMainPanel::pageButtonColour(QPushButton* button) const {
    return ButtonColour(button);
}

} // namespace orvix
