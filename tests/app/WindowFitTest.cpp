// The program's windows on a 1366x768 line-side screen: the main and tool windows fit it with
// every control in view, and larger windows give the charts the room; popups open over
// their owner with their whole title; menus and windows give every mnemonic once; captions
// leave the accessible names to their controls; buttons explain themselves in a tooltip;
// assistive technology reads what the screen shows.
#include "access/ChangePwPanel.h"
#include "access/PasswordPanel.h"
#include "app/Shell.h"
#include "app/ToolMainPanel.h"
#include "calib/CalibPanel2.h"
#include "calib/CalibPanel3.h"
#include "calib/ScaleAxisPanel.h"
#include "config/ComConfPanel.h"
#include "config/OutputPathConfPanel.h"
#include "config/ProdParaConfPanel.h"
#include "config/RecordConfPanel.h"
#include "config/SensConfPanel.h"
#include "link/InterfacePanel.h"
#include "monitor/MainPanel.h"
#include "monitor/SensorViewPanel.h"
#include "scope/DataPanel.h"
#include "scope/GfPanel.h"
#include "scope/TeachTablePanel.h"
#include "scope/VecPanel.h"
#include "tests/support/PanelControls.h"
#include "tests/support/TempHome.h"
#include "toolkit/ChartLibrary.h"
#include "toolkit/Panels.h"
#include "toolkit/Popups.h"
#include "toolkit/ToolWindow.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>
#include <QWindow>

#include <utility>

using namespace orvix;

namespace {

// A 1366x768 screen less a task bar of 40 pixels and a window frame (borders and title bar).
constexpr QSize kScreen(1366, 768);
// The usable room is the screen minus the task bar and one window frame: 1366 - 16 = 1350 wide and
// 768 - 40 - 40 = 688 high.
constexpr int kTaskBar = 40;
constexpr QSize kFrame(16, 40);
constexpr QSize kRoom = kScreen - QSize(0, kTaskBar) - kFrame;

// Only a scroll area that is a direct child counts; findChild returns null when the window has
// none.
QScrollArea* ScrollOf(QWidget* window) {
    return window->findChild<QScrollArea*>(QString(), Qt::FindDirectChildrenOnly);
}

// Scrolls `area` of `widget` (in its own coordinates) into the window's viewport and tells
// whether all of it is then in view and not covered by another widget.
bool BroughtIntoView(QWidget* window, QWidget* widget, const QRect& area) {
    QScrollArea* scroll = ScrollOf(window);
    const QPoint centre = widget->mapTo(scroll->widget(), area.center());
    // The area is asked for by its centre, with margins just over half its size. For a 100x30 area
    // the margins are 51 and 16, so the whole area is requested, and events are processed so the
    // scroll takes effect.
    scroll->ensureVisible(centre.x(), centre.y(), area.width() / 2 + 1, area.height() / 2 + 1);
    QApplication::processEvents();
    const QRect shown(widget->mapTo(scroll->viewport(), area.topLeft()), area.size());
    // The widget hit at the area's centre must be the widget or one of its children. An
    // overlapping sibling, such as calibpanel3 over the data panel, makes this false.
    QWidget* hit = window->childAt(widget->mapTo(window, area.center()));
    return scroll->viewport()->rect().contains(shown) &&
           (hit == widget || widget->isAncestorOf(hit));
}

// `widget` lies whole inside its window and inside every widget between them, so none of it
// is cut off or scrolled away.
bool WholeInWindow(QWidget* widget) {
    const QRect own = widget->rect();
    // The walk checks each ancestor in turn and stops at the first window. If a holder does not
    // contain the widget, the widget is cut off there; if there is no window ancestor, the result
    // is true.
    for (QWidget* holder = widget->parentWidget(); holder; holder = holder->parentWidget()) {
        const QRect inHolder(widget->mapTo(holder, own.topLeft()), own.size());
        if (!holder->rect().contains(inHolder))
            return false;
        if (holder->isWindow())
            return true;
    }
    return true;
}

bool WidgetBroughtIntoView(QWidget* window, QWidget* widget) {
    // The widget itself is scrolled to first, with no margins, and then checked as a whole area.
    // This check scrolls again, by the area's centre.
    ScrollOf(window)->ensureWidgetVisible(widget, 0, 0);
    return BroughtIntoView(window, widget, widget->rect());
}

// Scrolls a table to one of its rows, then the window to that row.
bool RowBroughtIntoView(QWidget* window, QTableWidget* table, int row) {
    // Every cell of the row must first fit the table's own viewport after scrollToItem, and then
    // be scrollable into the window's viewport.
    for (int column = 0; column < table->columnCount(); ++column) {
        QTableWidgetItem* cell = table->item(row, column);
        table->scrollToItem(cell);
        QApplication::processEvents();
        const QRect inTable = table->visualItemRect(cell);
        if (!table->viewport()->rect().contains(inTable) ||
            !BroughtIntoView(window, table->viewport(), inTable))
            return false;
    }
    return true;
}

// The controls of `part` an operator sees in its window now (not those of windows it owns).
QList<QWidget*> ShownControls(QWidget* part) {
    QList<QWidget*> shown;
    for (QWidget* control : PanelControls(part))
        if (control->isVisibleTo(part->window()))
            shown << control;
    return shown;
}

QList<QWidget*> Named(QWidget* window, const QString& name) {
    // The accessible name must match exactly, and several controls may share one name; all of them
    // are returned.
    QList<QWidget*> found;
    for (QWidget* control : ShownControls(window))
        if (control->accessibleName() == name)
            found << control;
    return found;
}

// The mnemonic of a text: the character after a single '&', none for "&&".
QChar Mnemonic(const QString& text) {
    // Examples: "&File" gives F. "Save && &Quit" steps over "&&" by the extra ++i and gives Q. A
    // trailing "&" gives none, because the loop needs a following character.
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != QLatin1Char('&'))
            continue;
        if (text[i + 1] != QLatin1Char('&'))
            return text[i + 1].toUpper();
        ++i;
    }
    return {};
}

// Texts whose mnemonic an earlier text already took.
QStringList TakenTwice(const QStringList& texts) {
    // Texts without a mnemonic are skipped. The owner becomes the latest text, so for "&Open",
    // "&Options", "&Other" the clashes are "&Open / &Options" and "&Options / &Other".
    QMap<QChar, QString> owner;
    QStringList clashes;
    for (const QString& text : texts) {
        const QChar key = Mnemonic(text);
        if (key.isNull())
            continue;
        if (owner.contains(key))
            clashes << owner[key] + QStringLiteral(" / ") + text;
        owner[key] = text;
    }
    return clashes;
}

QList<QWidget*> ProgramWindows() {
    // These twelve windows are what the per-window checks below walk through.
    return {panels().mainpanel,           panels().sensconfpanel,   panels().prodparaconfpanel,
            panels().outputpathconfpanel, panels().recordconfpanel, panels().comconfpanel,
            panels().toolmainpanel,       panels().gfpanel,         panels().vecpanel,
            panels().scaleaxispanel,      panels().passwordpanel,   panels().changepwpanel};
}

class WindowFitTest : public OrvixTest {
protected:
    void SetUp() override { ASSERT_EQ(StartProgram(), 0); }
    void TearDown() override { UnloadPanels(); }

    static void ShowOnTheScreen(QWidget* window) {
        // The window is resized before it is shown, and events are processed so layouts have
        // placed every child before any geometry is read.
        window->resize(kRoom);
        window->show();
        QApplication::processEvents();
    }

    // Every control shown in `part` of a window can be scrolled into view.
    static void ExpectEveryControlReachable(QWidget* part) {
        const QList<QWidget*> controls = ShownControls(part);
        // A part with no shown controls would pass vacuously, so an empty list fails.
        EXPECT_FALSE(controls.isEmpty());
        for (QWidget* control : controls)
            EXPECT_TRUE(WidgetBroughtIntoView(part->window(), control))
                << control->accessibleName().toStdString();
    }

    static void ExpectNamedReachable(QWidget* window, const QStringList& names) {
        for (const QString& name : names) {
            const QList<QWidget*> found = Named(window, name);
            // Each name must be found at least once, and every control carrying it must be
            // reachable.
            EXPECT_FALSE(found.isEmpty()) << name.toStdString();
            for (QWidget* control : found)
                EXPECT_TRUE(WidgetBroughtIntoView(window, control)) << name.toStdString();
        }
    }
};

} // namespace

TEST_F(WindowFitTest, MainAndToolWindowsFitTheScreenWithoutScrolling) {
    for (QWidget* window : {static_cast<QWidget*>(panels().mainpanel),
                            static_cast<QWidget*>(panels().toolmainpanel)}) {
        SCOPED_TRACE(window->windowTitle().toStdString());
        // Created no larger than the room the screen leaves.
        const QSize room = window->screen()->availableGeometry().size();
        EXPECT_LE(window->width(), room.width());
        EXPECT_LE(window->height(), room.height());
        ShowOnTheScreen(window);
        EXPECT_EQ(window->size(), kRoom);
        QScrollArea* scroll = ScrollOf(window);
        ASSERT_NE(scroll, nullptr);
        // The scrolled content being exactly the viewport's size, with neither scroll bar shown,
        // means nothing needs scrolling at 1350x688.
        EXPECT_EQ(scroll->widget()->size(), scroll->viewport()->size());
        EXPECT_FALSE(scroll->verticalScrollBar()->isVisible());
        EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible());
        window->hide();
    }
    // The menu bar stays in place above the scrolled content.
    ShowOnTheScreen(panels().mainpanel);
    // Even with the content scrolled 200 pixels down, the menu bar stays at the window's top-left,
    // since it lies outside the scroll area.
    ScrollOf(panels().mainpanel)->verticalScrollBar()->setValue(200);
    EXPECT_EQ(panels().mainpanel->menuBar->mapTo(panels().mainpanel, QPoint(0, 0)), QPoint(0, 0));
    EXPECT_EQ(panels().mainpanel->menuBar->height(), 22);
}

// The run status and the publishing counts appear beside the menus once the window is on the
// screen; the menu bar lays its corner out only once, so the corner must have kept their room:
// each display is wide enough for its text and lies whole in the corner and the window.
TEST_F(WindowFitTest, TheRunStatusAndPublishingCountsHaveRoomInTheMenuBar) {
    // The window is on the screen before the displays are filled, because the corner is laid out
    // only once.
    ShowOnTheScreen(panels().mainpanel);
    const std::pair<QLineEdit*, QString> shown[] = {
        {panels().mainpanel->runStatus, QStringLiteral("RUNNING 0:00:05")},
        {panels().mainpanel->publishing, QStringLiteral("published 12,340, dropped 0")},
    };
    for (const auto& [display, text] : shown) {
        display->setText(text);
        display->setVisible(true);
    }
    QApplication::processEvents();
    // Beside the text, a line edit draws its frame and a margin on either side.
    constexpr int kFrameAndMargins = 8;
    for (const auto& [display, text] : shown) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_TRUE(display->isVisible());
        // A display must be at least its text's advance plus 8. For example, a 150-pixel text
        // needs a width of 158.
        EXPECT_GE(display->width(),
                  display->fontMetrics().horizontalAdvance(text) + kFrameAndMargins);
        EXPECT_TRUE(WholeInWindow(display));
        EXPECT_TRUE(panels().mainpanel->rect().contains(
            QRect(display->mapTo(panels().mainpanel, QPoint(0, 0)), display->size())));
    }
}

TEST_F(WindowFitTest, EveryControlOfEveryPageIsInTheWindowAtOnce) {
    // All eight slots are enabled, so every slot line has all its controls to check.
    for (int slot = 1; slot <= 8; ++slot)
        panels().sensconfpanel->slot[slot].enable->click();
    ShowOnTheScreen(panels().mainpanel);
    for (QAction* view :
         {panels().mainpanel->itemViewSensors1234, panels().mainpanel->itemViewSensors5678}) {
        view->trigger();
        QApplication::processEvents();
        for (QWidget* control : ShownControls(panels().mainpanel))
            EXPECT_TRUE(WholeInWindow(control)) << control->accessibleName().toStdString();
    }

    ShowOnTheScreen(panels().toolmainpanel);
    // The calibration page's button shows in evaluation mode 1; every page is checked with
    // it there.
    SetPageButtonVisible(kCalibrationPage, true);
    const auto expectWhole = [](const char* page) {
        QApplication::processEvents();
        const QList<QWidget*> controls = ShownControls(panels().toolmainpanel);
        // At least 20 controls must be shown, so that a page which failed to appear cannot pass
        // with an almost empty list.
        EXPECT_GE(controls.size(), 20) << page;
        for (QWidget* control : controls)
            EXPECT_TRUE(WholeInWindow(control))
                << page << ": " << control->accessibleName().toStdString();
    };
    for (const auto& [page, name] :
         {std::pair{kConnectionPage, "CONNECT"}, std::pair{kParameterPage, "PARA"},
          std::pair{kTeachTablePage, "TEACH TABLE"}, std::pair{kCalibrationPage, "CALIBRATION"}}) {
        ShowChildPanel(page);
        expectWhole(name);
    }
    // Page 0 hides the four pages; calibpanel3 is raised over calibpanel2 as in the
    // calibration-to-other-system view.
    ShowChildPanel(0);
    panels().calibpanel2->show();
    panels().calibpanel3->show();
    panels().calibpanel3->raise();
    expectWhole("CALIBRATION TO OTHER SYSTEM");
    // The live data with every display and the profile in view.
    panels().calibpanel2->hide();
    panels().calibpanel3->hide();
    ShowChildPanel(kParameterPage);
    // Every child of the data panel is forced visible, which is the most any source can show at
    // once.
    for (QWidget* display : panels().datapanel->findChildren<QWidget*>())
        display->setVisible(true);
    expectWhole("live data");
}

TEST_F(WindowFitTest, LargerWindowsGiveTheChartsTheRoom) {
    panels().sensconfpanel->slot[1].enable->click();
    ShowOnTheScreen(panels().toolmainpanel);
    ShowChildPanel(kTeachTablePage);
    // Sizes are measured at kRoom first and then compared after both windows grow by 400x300.
    const QSize data = panels().datapanel->graphNorm->size();
    const int table = panels().ttpanel->table->height();
    ShowOnTheScreen(panels().mainpanel);
    const QSize history = panels().sens1234panel->slotGroup(1).chart->size();

    const QSize larger = kRoom + QSize(400, 300);
    for (QWidget* window : {static_cast<QWidget*>(panels().toolmainpanel),
                            static_cast<QWidget*>(panels().mainpanel)}) {
        window->resize(larger);
        QApplication::processEvents();
    }
    // The growth is split: most of the 400 extra pixels must reach the data chart's width (more
    // than 300), and more than 100 of the 300 must reach its height.
    EXPECT_GT(panels().datapanel->graphNorm->width(), data.width() + 300);
    EXPECT_GT(panels().datapanel->graphNorm->height(), data.height() + 100);
    EXPECT_GT(panels().ttpanel->table->height(), table + 200);
    EXPECT_GT(panels().sens1234panel->slotGroup(1).chart->width(), history.width() + 100);
    EXPECT_GT(panels().sens1234panel->slotGroup(1).chart->height(), history.height() + 100);
    // The slot lines stay at the bottom, in view.
    EXPECT_TRUE(WholeInWindow(panels().mainpanel->slot[8].gf));
    // Slot 8's line must move below y = 688, the kRoom height, showing that the slot lines follow
    // the bottom edge and do not stay at their old place.
    EXPECT_GT(panels().mainpanel->slot[8].gf->mapTo(panels().mainpanel, QPoint(0, 0)).y(),
              kRoom.height());
}

TEST_F(WindowFitTest, EveryControlOfTheMainWindowCanBeReachedWithEitherView) {
    // Every slot enabled, so that every slot shows all its controls.
    for (int slot = 1; slot <= 8; ++slot)
        panels().sensconfpanel->slot[slot].enable->click();
    ShowOnTheScreen(panels().mainpanel);
    ExpectEveryControlReachable(panels().mainpanel);
    QStringList slotLines;
    for (int slot = 1; slot <= 8; ++slot)
        slotLines << QStringLiteral("sensor %1 name").arg(slot)
                  << QStringLiteral("sensor %1 GF").arg(slot)
                  << QStringLiteral("sensor %1 vector number").arg(slot);
    ExpectNamedReachable(panels().mainpanel, slotLines);

    // The 5..8 view brings in the reset, tolerance and chart controls of slots 5 to 8, which are
    // checked by name.
    panels().mainpanel->itemViewSensors5678->trigger();
    ExpectEveryControlReachable(panels().mainpanel);
    QStringList view5678;
    for (int slot = 5; slot <= 8; ++slot)
        view5678 << QStringLiteral("sensor %1 reset").arg(slot)
                 << QStringLiteral("sensor %1 out of tolerance").arg(slot)
                 << QStringLiteral("sensor %1 chart").arg(slot);
    ExpectNamedReachable(panels().mainpanel, view5678);
}

TEST_F(WindowFitTest, EveryControlOfEveryToolPageCanBeReached) {
    ShowOnTheScreen(panels().toolmainpanel);
    // Each of pages 1 to 4 is shown in turn and every control on it must scroll into view.
    for (int page = 1; page <= 4; ++page) {
        SCOPED_TRACE(page);
        ShowChildPanel(page);
        ExpectEveryControlReachable(panels().toolmainpanel);
    }
    ShowChildPanel(3);
    ExpectNamedReachable(panels().toolmainpanel,
                         {QStringLiteral("auto increment"), QStringLiteral("RESET TABLE"),
                          QStringLiteral("TEACH DATA TO")});
    // Every teach table row must be reachable in every column, both within the table and within
    // the window.
    for (int row = 0; row < TeachTablePanel::kRows; ++row)
        EXPECT_TRUE(RowBroughtIntoView(panels().toolmainpanel, panels().ttpanel->table, row))
            << "teach row " << row;
}

TEST_F(WindowFitTest, TheCalibrationToAnotherSystemCanBeWorkedThrough) {
    ShowOnTheScreen(panels().toolmainpanel);
    ShowChildPanel(0);
    panels().calibpanel2->show();
    panels().calibpanel3->show();
    panels().calibpanel3->raise();
    // The shown controls of calibpanel2 are checked in the tool window, since that window is the
    // one that holds the scroll area.
    ExpectEveryControlReachable(panels().calibpanel2);
    ExpectNamedReachable(panels().toolmainpanel,
                         {QStringLiteral("SEND CALIBRATION DATA"),
                          QStringLiteral("calibration graph"), QStringLiteral("CALCULATE")});
    for (int row = 0; row < CalibPanel2::kRows; ++row)
        EXPECT_TRUE(RowBroughtIntoView(panels().toolmainpanel, panels().calibpanel2->table, row))
            << "calibration row " << row;
}

TEST_F(WindowFitTest, PopupsAndSideWindowsFitTheScreen) {
    for (QWidget* window : ProgramWindows()) {
        if (window == panels().mainpanel || window == panels().toolmainpanel)
            continue;
        // adjustSize lets each window take its preferred size, which must fit the 1350x688 room.
        window->adjustSize();
        EXPECT_LE(window->width(), kRoom.width()) << window->windowTitle().toStdString();
        EXPECT_LE(window->height(), kRoom.height()) << window->windowTitle().toStdString();
    }
}

TEST_F(WindowFitTest, PopupsOpenCentredOverTheWindowTheyBelongTo) {
    const struct {
        QWidget* popup;
        QWidget* owner;
    } cases[] = {
        {panels().sensconfpanel, panels().mainpanel},
        {panels().prodparaconfpanel, panels().mainpanel},
        {panels().outputpathconfpanel, panels().mainpanel},
        {panels().recordconfpanel, panels().mainpanel},
        {panels().passwordpanel, panels().mainpanel},
        {panels().changepwpanel, panels().mainpanel},
        {panels().comconfpanel, panels().sensconfpanel},
        {panels().gfpanel, panels().toolmainpanel},
        {panels().vecpanel, panels().toolmainpanel},
        {panels().scaleaxispanel, panels().toolmainpanel},
    };
    const QRect screen = panels().mainpanel->screen()->availableGeometry();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.popup->windowTitle().toStdString());
        c.owner->show();
        // The owner is placed 20 pixels right of and 10 pixels below the available area's corner,
        // so centring can be seen.
        c.owner->move(screen.topLeft() + QPoint(20, 10));
        EXPECT_TRUE(c.popup->isWindow());
        EXPECT_EQ(c.popup->parentWidget(), c.owner);
        // InstallPopup must leave the popup a window child of its owner, with the owner's window
        // as its transient parent.
        InstallPopup(c.popup);
        QApplication::processEvents();
        ASSERT_TRUE(c.popup->windowHandle());
        EXPECT_EQ(c.popup->windowHandle()->transientParent(), c.owner->windowHandle());
        const QRect popup = c.popup->frameGeometry();
        const QRect owner = c.owner->frameGeometry();
        // The title bar stays on the screen even when the popup is larger than it.
        EXPECT_TRUE(screen.contains(popup.topLeft()));
        // The whole title fits beside the title bar's buttons.
        EXPECT_GE(c.popup->width(),
                  c.popup->fontMetrics().horizontalAdvance(c.popup->windowTitle()) + 100);
        // If the popup fits within its owner, its centre must lie within 1 pixel of the owner's
        // centre, counting both axes together. If it only fits the screen, it must lie wholly on
        // it. If it is larger than the screen, only its top-left is checked.
        if (popup.width() <= owner.width() && popup.height() <= owner.height()) {
            EXPECT_LE((popup.center() - owner.center()).manhattanLength(), 1);
        } else if (popup.width() <= screen.width() && popup.height() <= screen.height()) {
            EXPECT_TRUE(screen.contains(popup));
        }
        RemovePopup(c.popup);
    }
}

TEST_F(WindowFitTest, DialogsOpenOverTheWindowTheOperatorWorksIn) {
    // The dialog owner follows the installed popup, and with no popup it is the shown main or tool
    // window.
    EXPECT_EQ(DialogOwner(), panels().mainpanel);
    InstallPopup(panels().recordconfpanel);
    EXPECT_EQ(DialogOwner(), panels().recordconfpanel);
    RemovePopup(panels().recordconfpanel);
    panels().mainpanel->hide();
    panels().toolmainpanel->show();
    EXPECT_EQ(DialogOwner(), panels().toolmainpanel);
}

TEST_F(WindowFitTest, MenuTitlesAndTheItemsOfEachMenuHaveDistinctMnemonics) {
    QStringList titles;
    for (QAction* menu : panels().mainpanel->menuBar->actions()) {
        titles << menu->text();
        EXPECT_FALSE(Mnemonic(menu->text()).isNull()) << menu->text().toStdString();
        QStringList items;
        for (QAction* item : menu->menu()->actions())
            items << item->text();
        // Items only need to differ within one menu; two menus may reuse a letter.
        EXPECT_EQ(TakenTwice(items), QStringList()) << menu->text().toStdString();
    }
    // There are seven menu titles, each with its own mnemonic.
    EXPECT_EQ(titles.size(), 7);
    EXPECT_EQ(TakenTwice(titles), QStringList());
}

TEST_F(WindowFitTest, NoWindowGivesAMnemonicTwice) {
    for (QWidget* window : ProgramWindows()) {
        QStringList texts;
        // Only texts whose window is this window count. Popups are child widgets but separate
        // windows, so their mnemonics are checked on their own.
        for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
            if (button->window() == window)
                texts << button->text();
        for (QLabel* label : window->findChildren<QLabel*>())
            if (label->window() == window)
                texts << label->text();
        EXPECT_EQ(TakenTwice(texts), QStringList()) << window->windowTitle().toStdString();
    }
}

TEST_F(WindowFitTest, ComboBoxesAreNamedByTheirRoleAndShowTheirItemAsTheValue) {
    int seen = 0;
    for (QWidget* window : ProgramWindows())
        for (QComboBox* combo : window->findChildren<QComboBox*>()) {
            // Moving to the second item, where there is one, shows that the value follows the
            // selection and is not fixed to the first item.
            if (combo->count() > 1)
                combo->setCurrentIndex(1);
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(combo);
            EXPECT_EQ(accessible->role(), QAccessible::ComboBox);
            EXPECT_EQ(accessible->text(QAccessible::Name), combo->accessibleName());
            EXPECT_EQ(accessible->text(QAccessible::Value), combo->currentText());
            // The text a screen reader asks for is the item shown, not only the role.
            QAccessibleTextInterface* text = accessible->textInterface();
            ASSERT_NE(text, nullptr) << combo->accessibleName().toStdString();
            // The whole text range of the combo must read as the current item.
            EXPECT_EQ(text->text(0, text->characterCount()), combo->currentText());
            ++seen;
        }
    // At least ten combo boxes must be seen, so that an empty search cannot pass.
    EXPECT_GE(seen, 10);
}

TEST_F(WindowFitTest, NoCaptionCarriesTheAccessibleNameOfAControl) {
    for (QWidget* window : ProgramWindows()) {
        QSet<QString> controlNames;
        for (QWidget* control : PanelControls(window))
            controlNames << control->accessibleName().toLower();
        for (QLabel* label : window->findChildren<QLabel*>()) {
            if (label->window() != window)
                continue;
            const QString name =
                QAccessible::queryAccessibleInterface(label)->text(QAccessible::Name);
            EXPECT_FALSE(controlNames.contains(name.toLower()))
                << window->windowTitle().toStdString() << ": label " << name.toStdString();
            // A label with a buddy must leave the name to that buddy, which must then have a name
            // of its own.
            if (label->buddy()) {
                EXPECT_FALSE(label->buddy()->accessibleName().isEmpty()) << name.toStdString();
            }
        }
    }
}

TEST_F(WindowFitTest, TheLinkSelectorReadsAsTheLinkItShows) {
    panels().interfacepanel->linkSelector->setCurrentIndex(1);
    QAccessibleInterface* accessible =
        QAccessible::queryAccessibleInterface(panels().interfacepanel->linkSelector);
    EXPECT_EQ(accessible->text(QAccessible::Name), "link selector");
    QAccessibleTextInterface* text = accessible->textInterface();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(0, text->characterCount()), "TCP/IP");
}

TEST_F(WindowFitTest, ATableCellReadsAsTheTextItShows) {
    // The teach table cell is set to 2.0 once; only the decimals change between the two readings.
    panels().ttpanel->setCellValue(4, 1, 2.0);
    QAccessibleTableInterface* table =
        QAccessible::queryAccessibleInterface(panels().ttpanel->table)->tableInterface();
    ASSERT_NE(table, nullptr);
    const struct {
        int decimals;
        const char* shown;
    } modes[] = {{1, "2.0"}, {0, "2"}};
    // With 1 decimal the cell reads "2.0", and with 0 it reads "2", which is what is shown on the
    // screen.
    for (const auto& mode : modes) {
        panels().ttpanel->setCellDecimals(mode.decimals);
        EXPECT_EQ(table->cellAt(4, 1)->text(QAccessible::Name), mode.shown);
    }
    // The calibration table's cell is set through the edit role and must read "12.5".
    panels().calibpanel2->table->item(3, 0)->setData(Qt::EditRole, 12.5);
    QAccessibleTableInterface* calibTable =
        QAccessible::queryAccessibleInterface(panels().calibpanel2->table)->tableInterface();
    EXPECT_EQ(calibTable->cellAt(3, 0)->text(QAccessible::Name), "12.5");
}

TEST_F(WindowFitTest, EveryButtonSaysWhatItDoesInItsTooltipWithItsShortcut) {
    for (QWidget* window : ProgramWindows())
        for (QPushButton* button : window->findChildren<QPushButton*>())
            if (button->window() == window) {
                EXPECT_FALSE(button->toolTip().trimmed().isEmpty())
                    << window->windowTitle().toStdString() << ": "
                    << button->accessibleName().toStdString();
            }
    const struct {
        QPushButton* button;
        const char* key;
    } shortcuts[] = {{panels().toolmainpanel->buttonSend, "(F9)"},
                     {panels().toolmainpanel->buttonGet, "(F10)"},
                     {panels().toolmainpanel->buttonGo, "(F11)"},
                     {panels().toolmainpanel->buttonStop, "(F12)"}};
    for (const auto& s : shortcuts) {
        // The four exchange buttons end their one-line tooltips with their function key, from F9
        // for send to F12 for stop.
        EXPECT_TRUE(s.button->toolTip().endsWith(QLatin1String(s.key)))
            << s.button->toolTip().toStdString();
        EXPECT_FALSE(s.button->toolTip().contains(QLatin1Char('\n')));
    }
}
