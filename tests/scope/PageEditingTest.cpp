// Editing the parameter and teach table pages as an operator does with the mouse: the wheel
// changes only the control that has the keyboard focus, and what was changed since the last
// SEND or GET stays marked until the next one.
#include "app/ToolMainPanel.h"
#include "link/InterfacePanel.h"
#include "protocol/ParameterBlock.h"
#include "scope/ParaPanel.h"
#include "scope/TeachTablePanel.h"
#include "tests/scope/ScopeToolFixture.h"
#include "toolkit/Panels.h"
#include "toolkit/ToolWindow.h"
#include "toolkit/UnsentMarks.h"

#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QWheelEvent>

using namespace orvix;

namespace {

// One notch of the wheel turned towards the operator over the middle of `control`; true
// when the control took it, false when it left it to what holds it (which then scrolls).
bool TurnWheel(QWidget* control) {
    const QPointF centre = QRectF(control->rect()).center();
    QWheelEvent wheel(centre, control->mapToGlobal(centre), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(control, &wheel);
    return wheel.isAccepted();
}

QVariant ValueOf(QWidget* control) {
    if (auto* selector = qobject_cast<QComboBox*>(control))
        return selector->currentIndex();
    return control->property("value");
}

bool Marked(const QWidget* control) {
    return control->accessibleDescription() == UnsentMarks::kDescription &&
           !control->styleSheet().isEmpty();
}

bool Marked(const QTableWidgetItem* cell) {
    return cell->data(Qt::AccessibleDescriptionRole).toString() == UnsentMarks::kDescription &&
           cell->data(Qt::BackgroundRole).isValid();
}

class PageEditingTest : public ScopeToolTest {
protected:
    void SetUp() override {
        ScopeToolTest::SetUp();
        panels().toolmainpanel->show();
        panels().toolmainpanel->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(panels().toolmainpanel));
    }

    void connect() {
        ASSERT_NO_FATAL_FAILURE(pointAt(Link::Tcp));
        panels().interfacepanel->buttonTryToConnect->click();
        ASSERT_TRUE(panels().interfacepanel->buttonAccept->isEnabled());
        panels().interfacepanel->buttonAccept->click();
    }

    // Every control of the parameter page the operator can change.
    static QList<QWidget*> EditableControls() {
        QList<QWidget*> controls;
        for (QWidget* w : panels().parapanel->findChildren<QWidget*>()) {
            auto* spin = qobject_cast<QAbstractSpinBox*>(w);
            if ((spin && !spin->isReadOnly()) || qobject_cast<QComboBox*>(w) ||
                qobject_cast<QAbstractSlider*>(w))
                controls << w;
        }
        return controls;
    }
};

} // namespace

TEST_F(PageEditingTest, TheWheelScrollsPastControlsWithoutFocusAndChangesTheFocusedOne) {
    ShowChildPanel(kParameterPage);
    panels().parapanel->setFocus();
    const QList<QWidget*> controls = EditableControls();
    ASSERT_GE(controls.size(), 16);
    for (QWidget* control : controls) {
        SCOPED_TRACE(control->accessibleName().toStdString());
        EXPECT_EQ(control->focusPolicy(), Qt::StrongFocus) << "the wheel gives no focus";
        const QVariant before = ValueOf(control);
        EXPECT_FALSE(TurnWheel(control)) << "left to the page to scroll";
        EXPECT_EQ(ValueOf(control), before);
    }

    // EXT TEACH, once it has the focus, takes the wheel.
    panels().parapanel->extteach->setFocus();
    ASSERT_TRUE(panels().parapanel->extteach->hasFocus());
    EXPECT_TRUE(TurnWheel(panels().parapanel->extteach));
    EXPECT_EQ(panels().parapanel->extteach->currentText(), "ON");
}

TEST_F(PageEditingTest, EditedValuesStayMarkedUntilSendAndAValueSetBackIsNoEdit) {
    ASSERT_NO_FATAL_FAILURE(connect());
    ShowChildPanel(kParameterPage);
    for (QWidget* control : EditableControls())
        EXPECT_FALSE(Marked(control)) << control->accessibleName().toStdString();

    panels().parapanel->extteach->setCurrentIndex(1);
    panels().parapanel->hold->setValue(panels().parapanel->hold->value() + 5);
    panels().ttpanel->setCellValue(3, 1, 42.0);
    EXPECT_TRUE(Marked(panels().parapanel->extteach));
    EXPECT_TRUE(Marked(panels().parapanel->hold));
    EXPECT_TRUE(Marked(panels().ttpanel->table->item(3, 1)));
    EXPECT_FALSE(Marked(panels().parapanel->average));
    EXPECT_FALSE(Marked(panels().ttpanel->table->item(3, 2)));

    panels().parapanel->hold->setValue(panels().parapanel->hold->value() - 5);
    EXPECT_FALSE(Marked(panels().parapanel->hold)) << "back to the value sent";

    panels().toolmainpanel->buttonSend->click();
    EXPECT_FALSE(Marked(panels().parapanel->extteach));
    EXPECT_FALSE(Marked(panels().ttpanel->table->item(3, 1)));
    EXPECT_EQ(sim.model().ram()[kExtteach], 1);
}

TEST_F(PageEditingTest, ASendThatTimesOutLeavesTheEditsMarkedAndAReadClearsThem) {
    ASSERT_NO_FATAL_FAILURE(connect());
    panels().parapanel->average->setValue(panels().parapanel->average->value() * 2);
    SimFaults silent;
    silent.silentAfter = 0;
    sim.setFaults(silent);
    panels().toolmainpanel->buttonSend->click();
    ASSERT_EQ(panels().interfacepanel->status->text(), "TIMEOUT");
    EXPECT_TRUE(Marked(panels().parapanel->average));

    // A read of the sensor's parameters (here the try that connects again) shows what the
    // sensor holds: nothing is unsent any more.
    sim.setFaults({});
    panels().interfacepanel->buttonTryToConnect->click();
    EXPECT_FALSE(Marked(panels().parapanel->average));
    EXPECT_EQ(panels().parapanel->average->value(), sim.model().ram()[kAverage]);
}
