// The tool window "ORVIX-Scope V4.4": the logo area in its header band, the four page
// buttons, the transfer target selectors RAM / EEPROM / FILE and the SEND, GET, GO and STOP
// buttons. The pages and the live-data area are placed on its content at start-up.
#pragma once

#include "toolkit/Panel.h"

#include <QColor>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace orvix {

class ToolMainPanel : public Panel {
    Q_OBJECT
public:
    explicit ToolMainPanel(QWidget* parent = nullptr);

    // Everything the window shows, at the positions of the tool's layout; it fills the window
    // and scrolls only when the window is smaller than its minimum. Pages and the title line
    // are placed on it.
    QWidget* content;

    // Page buttons; their colour marks the page shown.
    QPushButton *buttonConnect, *buttonPara, *buttonTeachTable, *buttonCalibration;

    // Transfer target: three toggle buttons; RAM is on at start.
    QPushButton *selectRAM, *selectEEPROM, *selectFILE;

    // Shortcuts F9, F10, F11 and F12.
    QPushButton *buttonSend, *buttonGet, *buttonGo, *buttonStop;

    // Read-only: what SEND or GET last did with the parameters, and where.
    QLineEdit* transferStatus;

    // Logo area: the decoration framing the logo (its background is the branding colour)
    // and the picture control.
    QFrame* logoDecoration;
    QLabel* logoPicture;

    void setPageButtonColour(QPushButton* button, QColor colour);
    QColor pageButtonColour(QPushButton* button) const;

private:
    void buildLogoArea();
    void buildPageButtons();
    void buildTransferButtons();
};

} // namespace orvix
