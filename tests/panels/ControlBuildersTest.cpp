// The control builders: every control of a kind names itself by its role, exposes the same
// accessible role and read-only state, and answers a right click the same way.
#include "monitor/MainPanel.h"
#include "monitor/SensorViewPanel.h"
#include "tests/support/TempHome.h"
#include "toolkit/ChartLibrary.h"
#include "toolkit/InfoText.h"
#include "toolkit/Panel.h"
#include "toolkit/PanelWidgets.h"
#include "toolkit/StripChart.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <functional>
#include <memory>

using namespace orvix;

namespace {

// Qt returns null when it has no interface for the widget; only the first display test asserts
// against that, and the others dereference the result directly.
QAccessibleInterface* Accessible(QWidget* widget) {
    return QAccessible::queryAccessibleInterface(widget);
}

// One display builder under test. name also becomes the test name suffix, make builds a parentless
// widget that the test then owns, and role is what a screen reader should report.
struct DisplayCase {
    const char* name;
    std::function<QWidget*()> make;
    QAccessible::Role role;
};

void PrintTo(const DisplayCase& c, std::ostream* out) {
    *out << c.name;
}

// All three builders get the same role name, so one expected string serves every case.
const DisplayCase kDisplays[] = {
    {"IntDisplay", [] { return IntDisplay(QStringLiteral("sensor 3 COM port"), 255); },
     QAccessible::SpinBox},
    {"DoubleDisplay", [] { return DoubleDisplay(QStringLiteral("sensor 3 COM port"), 6553.5, 1); },
     QAccessible::SpinBox},
    {"TextDisplay", [] { return TextDisplay(QStringLiteral("sensor 3 COM port")); },
     QAccessible::EditableText},
};

class DisplayBuilderTest : public OrvixTest, public ::testing::WithParamInterface<DisplayCase> {};

} // namespace

TEST_P(DisplayBuilderTest, IsAReadOnlyInputNamedByItsRoleWithoutAnEditMenu) {
    // unique_ptr deletes the parentless display when the test ends.
    std::unique_ptr<QWidget> display(GetParam().make());
    QAccessibleInterface* accessible = Accessible(display.get());
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->text(QAccessible::Name), "sensor 3 COM port");
    EXPECT_EQ(accessible->role(), GetParam().role);
    // readOnly is a property of both QAbstractSpinBox and QLineEdit, so one property read covers
    // every kind of display.
    EXPECT_TRUE(display->property("readOnly").toBool());
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(display.get())) {
        EXPECT_EQ(spin->buttonSymbols(), QAbstractSpinBox::NoButtons);
        EXPECT_TRUE(spin->alignment() & Qt::AlignRight);
    }
    // A text display tells a screen reader it is read-only; a spin box's editor is.
    QLineEdit* editor = qobject_cast<QLineEdit*>(display.get());
    if (editor) {
        EXPECT_TRUE(accessible->state().readOnly);
    } else {
        // A spin box edits through an inner QLineEdit, which must be read-only too; a text display
        // is its own editor.
        editor = display->findChild<QLineEdit*>();
    }
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isReadOnly());
    // No edit menu: the popup script fails the test on any popup, and a menu would block
    // the test, so the right click comes only once there is none.
    ASSERT_EQ(display->contextMenuPolicy(), Qt::NoContextMenu);
    ASSERT_EQ(editor->contextMenuPolicy(), Qt::NoContextMenu);
    RightClick(editor);
}

// BindInfo runs after the display is built, yet a right click on a spin box's inner editor must
// still reach the bound text; the leading space is part of the stored text.
TEST_P(DisplayBuilderTest, AnInformationTextBoundLaterIsShownOnTheEditorToo) {
    std::unique_ptr<QWidget> display(GetParam().make());
    BindInfo(display.get(), QStringLiteral(" Displays the port."));
    QWidget* editor = display->findChild<QLineEdit*>();
    // Announces the one INFO! popup this test expects, so the popup script records it instead of
    // failing the test.
    popups.expect("INFO!");
    RightClick(editor ? editor : display.get());
    ASSERT_EQ(popups.shown().size(), 1);
    EXPECT_EQ(popups.shown()[0].text, " Displays the port.");
}

// The name generator gives readable names such as
// Builders/DisplayBuilderTest.AnInformationTextBoundLaterIsShownOnTheEditorToo/IntDisplay.
INSTANTIATE_TEST_SUITE_P(Builders, DisplayBuilderTest, ::testing::ValuesIn(kDisplays),
                         [](const auto& info) { return std::string(info.param.name); });

class ControlBuilderTest : public OrvixTest {};

TEST_F(ControlBuilderTest, ACaptionIsTheBuddyOfItsControlAndLeavesItTheName) {
    QWidget page;
    // The layout reparents caption and display to page, which deletes them when it goes out of
    // scope.
    auto* layout = new QHBoxLayout(&page);
    QSpinBox* display = IntDisplay(QStringLiteral("MAXVEC-No."), 31);
    // The & marks the mnemonic and stays in the text. The display keeps the plain role name, while
    // the caption's own name gains a caption suffix, so the two never read the same.
    QLabel* caption = Caption(QStringLiteral("MAX&VEC-No."), display);
    layout->addWidget(caption);
    layout->addWidget(display);
    EXPECT_EQ(caption->buddy(), display);
    EXPECT_EQ(caption->text(), "MAX&VEC-No.");
    EXPECT_EQ(Accessible(display)->text(QAccessible::Name), "MAXVEC-No.");
    EXPECT_EQ(Accessible(caption)->text(QAccessible::Name), "MAXVEC-No. caption");
}

TEST_F(ControlBuilderTest, ButtonsAreNamedByTheirCaptionWithoutMnemonicOrLineBreak) {
    // A caption's accessible name drops a single &, turns && into one & and turns a line break
    // into a space. A non-empty role replaces the caption as the name, while the button text stays
    // the caption.
    const struct {
        const char* caption;
        const char* role;
        const char* name;
    } cases[] = {
        {"SEND", "", "SEND"},
        {"&TRY TO CONNECT", "", "TRY TO CONNECT"},
        {"CALIBRATE TO\nOTHER SYSTEM", "", "CALIBRATE TO OTHER SYSTEM"},
        {"SAVE && EXIT", "", "SAVE & EXIT"},
        {"RESET", "sensor 7 reset", "sensor 7 reset"},
    };
    for (const auto& c : cases) {
        std::unique_ptr<QPushButton> button(
            RoleButton(QString::fromLatin1(c.caption), QString::fromLatin1(c.role)));
        EXPECT_EQ(button->text(), QString::fromLatin1(c.caption));
        EXPECT_EQ(Accessible(button.get())->text(QAccessible::Name), QString::fromLatin1(c.name));
        EXPECT_EQ(Accessible(button.get())->role(), QAccessible::Button);
    }
}

TEST_F(ControlBuilderTest, AButtonRowSharesItsWidthEqually) {
    QWidget row;
    QPushButton* accept = RoleButton(QStringLiteral("ACCEPT"));
    QPushButton* discard = RoleButton(QStringLiteral("DISCARD SETTINGS"));
    // setLayout reparents both buttons to row. Widths are read only after show and processEvents
    // have let the layout share out the 400 pixels.
    row.setLayout(ButtonRow({accept, discard}));
    row.resize(400, 40);
    row.show();
    QApplication::processEvents();
    EXPECT_EQ(accept->width(), discard->width());
    EXPECT_EQ(accept->parentWidget(), &row);
}

TEST_F(ControlBuilderTest, ASelectorNamesItsRoleAndReportsItsItemAsTheValue) {
    Panel panel; // installs the program's accessibility
    // One Selector overload takes text/code pairs and stores each code as item data, so EXT1 at
    // index 1 carries 2; the other overload takes plain texts.
    QComboBox* coded = Selector(QStringLiteral("trigger mode"), {{"CONT", 0}, {"EXT1", 2}});
    QComboBox* indexed =
        Selector(QStringLiteral("SOURCE"), {QStringLiteral("NORM"), QStringLiteral("INT")});
    // Parenting the selectors to panel makes the panel delete them.
    coded->setParent(&panel);
    indexed->setParent(&panel);
    EXPECT_EQ(coded->itemData(1).toInt(), 2);
    EXPECT_EQ(indexed->itemText(1), "INT");
    for (QComboBox* selector : {coded, indexed}) {
        selector->setCurrentIndex(1);
        QAccessibleInterface* accessible = Accessible(selector);
        EXPECT_EQ(accessible->role(), QAccessible::ComboBox);
        EXPECT_EQ(accessible->text(QAccessible::Name), selector->accessibleName());
        // The value a screen reader hears is the selected item's text, here the item at index 1.
        EXPECT_EQ(accessible->text(QAccessible::Value), selector->currentText());
    }
}

TEST_F(ControlBuilderTest, AnEditableComboBoxReportsItsTypedTextAsTheValue) {
    Panel panel;
    auto* host = new QComboBox(&panel);
    host->setEditable(true);
    host->addItem(QStringLiteral("sensor-a"));
    host->setAccessibleName(QStringLiteral("host field"));
    // The typed text is not one of the items, yet it is what the accessible value reports.
    host->lineEdit()->setText(QStringLiteral("10.0.0.7"));
    QAccessibleInterface* accessible = Accessible(host);
    EXPECT_EQ(accessible->text(QAccessible::Name), "host field");
    EXPECT_EQ(accessible->text(QAccessible::Value), "10.0.0.7");
    // The list and the editor stay reachable as the combo box's children.
    ASSERT_EQ(accessible->childCount(), 2);
    EXPECT_EQ(accessible->child(0)->object(), host->view());
    EXPECT_EQ(accessible->child(1)->object(), host->lineEdit());
    EXPECT_EQ(accessible->indexOfChild(accessible->child(1)), 1);
    // showMenu must be listed among the actions so that assistive tools can open the list.
    EXPECT_TRUE(accessible->actionInterface()->actionNames().contains(
        QAccessibleActionInterface::showMenuAction()));
}

TEST_F(ControlBuilderTest, BothMissingDataIndicatorsOfASlotAreOneKind) {
    // The main window's slot line and the sensor view's group each build their own indicator for
    // slot 2. Both must match in name, text, colours and bold font, and both must start hidden.
    // retainSizeWhenHidden keeps the indicator's space in the layout, so showing it moves nothing.
    MainPanel main;
    SensorViewPanel view(1);
    const auto* line = qobject_cast<QLabel*>(main.slot[2].missingData);
    const auto* group = qobject_cast<QLabel*>(view.slotGroup(2).missingData);
    ASSERT_TRUE(line && group);
    EXPECT_EQ(line->accessibleName(), "sensor 2 no data");
    EXPECT_EQ(group->accessibleName(), line->accessibleName());
    for (const QLabel* indicator : {line, group}) {
        EXPECT_EQ(indicator->text(), "NO DATA");
        EXPECT_EQ(indicator->palette().color(QPalette::Window), QColor(0xFF, 0x00, 0x00));
        EXPECT_EQ(indicator->palette().color(QPalette::WindowText), QColor(Qt::white));
        EXPECT_TRUE(indicator->font().bold());
        EXPECT_TRUE(indicator->sizePolicy().retainSizeWhenHidden());
        EXPECT_TRUE(indicator->isHidden());
    }
}

TEST_F(ControlBuilderTest, AStripChartShowsTheBlockItIsGivenOldestAtTheLeft) {
    std::unique_ptr<QCustomPlot> chart(
        StripChart(QStringLiteral("NORM chart"), {101, 0.0, 1000.0},
                   {{"value", Qt::blue}, {"upper limit", Qt::red, Qt::DashLine}}));
    EXPECT_EQ(chart->accessibleName(), "NORM chart");
    ASSERT_EQ(chart->graphCount(), 2);
    EXPECT_EQ(chart->graph(1)->name(), "upper limit");
    EXPECT_EQ(chart->graph(1)->pen().style(), Qt::DashLine);
    EXPECT_EQ(chart->xAxis->range(), QCPRange(0, 100));

    // Samples are interleaved one per graph for each point: (1, 11), (2, 12), (3, 13) make three
    // points. That gives values 1..3 on the first graph and 11..13 on the dashed limit, keyed 0,
    // 1, 2 from the oldest.
    const double samples[] = {1, 11, 2, 12, 3, 13};
    // PlotStrip changes the x range but must leave the y range as the caller set it.
    chart->yAxis->setRange(-2.0, 15.0);
    PlotStrip(chart.get(), samples, 1001);
    ASSERT_EQ(chart->graph(0)->dataCount(), 3);
    EXPECT_EQ(chart->graph(0)->data()->at(0)->value, 1);
    EXPECT_EQ(chart->graph(0)->data()->at(2)->value, 3);
    EXPECT_EQ(chart->graph(1)->data()->at(2)->key, 2);
    EXPECT_EQ(chart->graph(1)->data()->at(2)->value, 13);
    EXPECT_EQ(chart->xAxis->range(), QCPRange(0, 1000));
    EXPECT_EQ(chart->yAxis->range(), QCPRange(-2.0, 15.0));
}

TEST_F(ControlBuilderTest, ABurstOfUpdatesCostsOneRedrawWithTheLastData) {
    std::unique_ptr<QCustomPlot> chart(
        StripChart(QStringLiteral("GF chart"), {101, 0.0, 200.0}, {{"value", Qt::blue}}));
    // Showing the chart and processing events first lets the initial paint happen before the spy
    // starts counting.
    chart->show();
    QApplication::processEvents();
    QSignalSpy redraws(chart.get(), &QCustomPlot::afterReplot);
    // Each of the twenty updates replaces the data at once, but the redraw waits for the event
    // loop and then happens only once.
    for (double value = 1; value <= 20; ++value) {
        const double sample[] = {value};
        PlotStrip(chart.get(), sample, 101);
        EXPECT_EQ(chart->graph(0)->data()->at(0)->value, value) << "every update lands in the data";
    }
    EXPECT_EQ(redraws.count(), 0) << "no redraw before the event loop runs";
    QApplication::processEvents();
    EXPECT_EQ(redraws.count(), 1);
}

TEST_F(ControlBuilderTest, ADisplayWithoutDataSaysSoUntilTheNextValue) {
    std::unique_ptr<QDoubleSpinBox> display(DoubleDisplay(QStringLiteral("GF"), 6553.5, 1));
    AllowNoData(display.get());
    display->setValue(0.0);
    EXPECT_EQ(display->text(), "0.0") << "a real 0 is no missing value";
    display->setValue(70.4);
    // ShowNoData replaces the text, sets an accessible description and a base colour other than
    // white. The next setValue must clear all three.
    ShowNoData(display.get());
    EXPECT_TRUE(ShowsNoData(display.get()));
    EXPECT_EQ(display->text(), "NO DATA");
    EXPECT_EQ(Accessible(display.get())->text(QAccessible::Description), "NO DATA");
    EXPECT_NE(display->palette().color(QPalette::Base), QColor(Qt::white));
    display->setValue(70.5);
    EXPECT_FALSE(ShowsNoData(display.get()));
    EXPECT_EQ(display->text(), "70.5");
    EXPECT_EQ(Accessible(display.get())->text(QAccessible::Description), "");
}
