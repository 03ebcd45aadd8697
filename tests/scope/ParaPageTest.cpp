// The parameter page's rules on the real panels: dimming, visibility and list contents by
// mode, the edit warnings, and the transfer target toggles.
#include "app/ToolMainPanel.h"
#include "protocol/ParameterBlock.h"
#include "scope/DataPanel.h"
#include "scope/ParaCallbacks.h"
#include "scope/ParaPanel.h"
#include "scope/ParaRules.h"
#include "scope/TeachTablePanel.h"
#include "tests/scope/ScopeToolFixture.h"
#include "toolkit/Panels.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QTableWidget>
#include <functional>

using namespace orvix;

namespace {

// isVisibleTo asks whether the widget would be shown inside the main panel, so the answer holds
// even while that window is not on screen.
bool Shown(QWidget* widget) {
    return widget->isVisibleTo(panels().toolmainpanel);
}

// Picks an item by its data code rather than its position, since removed items shift positions.
// The ASSERT returns only from this helper, and its failure is still recorded.
void Choose(QComboBox* selector, int code) {
    const int position = selector->findData(code);
    ASSERT_GE(position, 0) << code;
    selector->setCurrentIndex(position);
}

// Sets a value without its callback, as the start of a case.
void Quietly(QSpinBox* numeric, int value) {
    // Blocks the spin box's signals until the end of the scope, so setting the starting value
    // raises no warning and changes nothing else on the page.
    const QSignalBlocker quiet(numeric);
    numeric->setValue(value);
}

// Lists each item as text=code, so both the caption and its data are compared.
QStringList Items(const QComboBox* selector) {
    QStringList items;
    for (int i = 0; i < selector->count(); ++i)
        items << selector->itemText(i) + "=" + selector->itemData(i).toString();
    return items;
}

QStringList TeachTableCaptions() {
    QStringList captions;
    for (int column = 0; column < TeachTablePanel::kColumns; ++column)
        captions << panels().ttpanel->table->horizontalHeaderItem(column)->text();
    return captions;
}

using ParaPageTest = ScopeToolTest;

// Evaluation mode 1 comes first, so the teach table reads GF and GF TOL. Each row gives a trigger
// code and the enabled and shown states it must produce, plus the caption of the third column.
TEST_F(ParaPageTest, EachTriggerModeDimsAndShowsWhatItUses) {
    Choose(panels().parapanel->evalmode, 1);
    const struct {
        int trigger;
        bool extteach, average, sttrsh, profile, profileShown, triggerShown;
        const char* column3;
    } cases[] = {
        {0, true, true, false, false, false, false, ""},
        {1, true, false, true, true, true, true, "PP TOL"},
        {2, false, true, false, false, false, true, ""},
        {3, false, true, false, false, false, true, ""},
        {4, false, false, false, true, true, true, "PP TOL"},
        {5, false, true, false, false, false, true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.trigger);
        Choose(panels().parapanel->trigger, c.trigger);
        EXPECT_EQ(GetPanelValues()[kTrigger], c.trigger);
        EXPECT_EQ(panels().parapanel->extteach->isEnabled(), c.extteach);
        EXPECT_EQ(panels().parapanel->average->isEnabled(), c.average);
        EXPECT_EQ(panels().parapanel->sttrsh->isEnabled(), c.sttrsh);
        EXPECT_EQ(panels().parapanel->profilbeg->isEnabled(), c.profile);
        EXPECT_EQ(panels().parapanel->profilend->isEnabled(), c.profile);
        EXPECT_EQ(Shown(panels().datapanel->buttonProfile), c.profileShown);
        EXPECT_EQ(Shown(panels().datapanel->dispPP), c.profileShown);
        EXPECT_EQ(Shown(panels().datapanel->dispTrigger), c.triggerShown);
        EXPECT_EQ(TeachTableCaptions(), (QStringList{"GF", "GF TOL", c.column3, ""}));
        // Where external teach is dimmed, its value must also have been set back to 0.
        if (!c.extteach) {
            EXPECT_EQ(panels().parapanel->extteach->currentData().toInt(), 0);
        }
    }
    Choose(panels().parapanel->evalmode, 0);
    EXPECT_EQ(TeachTableCaptions(), (QStringList{"NORM", "N TOL", "INT", "I TOL"}));
}

// Turning external teach on removes the four EXT items and keeps SELF chosen; turning it off
// brings them back. Two rounds with a refresh through evalmode, first 1 then 0, show the items are
// not added twice.
TEST_F(ParaPageTest, ExternalTeachRemovesTheExtItemsAndRestoresThemOnce) {
    const QStringList all{"CONT=0", "SELF=1", "EXT1=2", "EXT2=3", "EXT3=4", "EXT4=5"};
    ASSERT_EQ(Items(panels().parapanel->trigger), all);
    Choose(panels().parapanel->trigger, 1);
    for (int round = 0; round < 2; ++round) {
        Choose(panels().parapanel->extteach, 1);
        EXPECT_EQ(Items(panels().parapanel->trigger), (QStringList{"CONT=0", "SELF=1"}));
        EXPECT_EQ(panels().parapanel->trigger->currentText(), "SELF");
        Choose(panels().parapanel->extteach, 0);
        EXPECT_EQ(Items(panels().parapanel->trigger), all);
        EXPECT_EQ(panels().parapanel->trigger->currentText(), "SELF");
        // Every later refresh of the page with external teach off keeps the items once.
        Choose(panels().parapanel->evalmode, 1 - round);
        EXPECT_EQ(Items(panels().parapanel->trigger), all);
    }
}

// Trigger code 4 is only valid after the EXT items are restored. The refresh with external teach
// off must rebuild the list before it selects EXT3, and it dims average just as trigger 4 does in
// the table above.
TEST_F(ParaPageTest, TheRefreshShowsAnExtTriggerAfterExternalTeachWasOn) {
    Choose(panels().parapanel->extteach, 1);
    ParameterSet set = GetPanelValues();
    set[kExtteach] = 0;
    set[kTrigger] = 4;
    RefreshParaPanel(set);
    EXPECT_EQ(panels().parapanel->trigger->currentText(), "EXT3");
    EXPECT_FALSE(panels().parapanel->average->isEnabled());
}

// A MAXVEC-No. of 6 warns with either direct output mode, 5 does not, and binary output never
// warns. Each case starts from 0 set quietly, so the change to c.maxno is the one that runs the
// callback. The expected popup is registered before that change, and nothing may still be pending
// after it.
TEST_F(ParaPageTest, MaxVecNoWarnsOnlyWhenTooHighForADirectOutputMode) {
    const struct {
        int maxno, outmode;
        bool warns;
    } cases[] = {
        {6, kOutDirectLo, true},  {6, kOutDirectHi, true}, {6, kOutBinary, false},
        {5, kOutDirectLo, false}, {31, kOutBinary, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.maxno * 10 + c.outmode);
        Quietly(panels().parapanel->maxno, 0);
        Choose(panels().parapanel->digitalout, c.outmode);
        if (c.warns)
            popups.expect("INFO!");
        panels().parapanel->maxno->setValue(c.maxno);
        EXPECT_EQ(popups.pending(), 0);
        if (c.warns) {
            EXPECT_EQ(popups.shown().last().text, kMaxNoWarning);
        }
    }
    // Switching the output mode with a high MAXVEC-No. warns too.
    Quietly(panels().parapanel->maxno, 6);
    popups.expect("INFO!");
    Choose(panels().parapanel->digitalout, kOutDirectHi);
}

// Rows whose index is below MAXVEC-No. get a green header and all others a red one; with 0, every
// row is red.
TEST_F(ParaPageTest, MaxVecNoColoursTheCheckedRowsGreenAndTheOthersRed) {
    for (int checked : {10, 0, 31}) {
        SCOPED_TRACE(checked);
        panels().parapanel->maxno->setValue(checked);
        for (int row = 0; row < TeachTablePanel::kRows; ++row)
            EXPECT_EQ(panels().ttpanel->table->verticalHeaderItem(row)->foreground().color(),
                      row < checked ? QColor(0, 0x80, 0) : QColor(0xFF, 0, 0));
    }
}

// Member pointers pick each begin/end pair. The begin is set quietly and the end with its
// callback, which warns but never changes the value. The cases show the profile end must be at
// least 25 above the begin and the analog end at least 10 above. Three cases warn, so the first
// popup is the profile warning and the third the analog one.
TEST_F(ParaPageTest, TheRangeChecksWarnButKeepTheValues) {
    const struct {
        QSpinBox* ParaPanel::*begin;
        QSpinBox* ParaPanel::*end;
        int from, to;
        bool warns;
    } cases[] = {
        {&ParaPanel::profilbeg, &ParaPanel::profilend, 10, 35, false},
        {&ParaPanel::profilbeg, &ParaPanel::profilend, 10, 34, true},
        {&ParaPanel::profilbeg, &ParaPanel::profilend, 40, 40, true},
        {&ParaPanel::anaoutbeg, &ParaPanel::anaoutend, 0, 10, false},
        {&ParaPanel::anaoutbeg, &ParaPanel::anaoutend, 0, 9, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1..%2").arg(c.from).arg(c.to).toStdString());
        Quietly(panels().parapanel->*c.begin, c.from);
        if (c.warns)
            popups.expect("INFO!");
        (panels().parapanel->*c.end)->setValue(c.to);
        EXPECT_EQ(popups.pending(), 0);
        EXPECT_EQ((panels().parapanel->*c.end)->value(), c.to);
    }
    const QList<PopupRecord>& shown = popups.shown();
    ASSERT_EQ(shown.size(), 3);
    EXPECT_EQ(shown[0].text, kProfileRangeWarning);
    EXPECT_EQ(shown[2].text, kAnalogRangeWarning);
}

// Mode 1 selects data source index 2, shows the calibration button, dims intlim, enables bias and
// gives teach cells one decimal. Mode 0 reverses each of these.
TEST_F(ParaPageTest, TheEvaluationModeSwitchesSourceCalibrationButtonAndDecimals) {
    Choose(panels().parapanel->evalmode, 1);
    EXPECT_EQ(panels().datapanel->sourceSelector->currentIndex(), 2);
    EXPECT_TRUE(Shown(panels().toolmainpanel->buttonCalibration));
    EXPECT_FALSE(panels().parapanel->intlim->isEnabled());
    EXPECT_TRUE(panels().parapanel->bias->isEnabled());
    EXPECT_EQ(panels().ttpanel->cellDecimals(), 1);
    EXPECT_TRUE(Shown(panels().datapanel->dispGf));

    Choose(panels().parapanel->evalmode, 0);
    EXPECT_EQ(panels().datapanel->sourceSelector->currentIndex(), 0);
    EXPECT_FALSE(Shown(panels().toolmainpanel->buttonCalibration));
    EXPECT_TRUE(panels().parapanel->intlim->isEnabled());
    EXPECT_FALSE(panels().parapanel->bias->isEnabled());
    EXPECT_EQ(panels().ttpanel->cellDecimals(), 0);
    EXPECT_TRUE(Shown(panels().datapanel->dispNorm));
}

TEST_F(ParaPageTest, DynamicPowerDimsThePowerSlider) {
    Choose(panels().parapanel->pmod, 1);
    EXPECT_FALSE(panels().parapanel->power->isEnabled());
    Choose(panels().parapanel->pmod, 0);
    EXPECT_TRUE(panels().parapanel->power->isEnabled());
}

// Writes all head words and two teach cells, one of them fractional, through SetPanelValues, then
// reads them back. Head word 0 (700) must also appear in powerValue.
TEST_F(ParaPageTest, GetAndSetPanelValuesCarryEveryParameterAndCell) {
    ParameterSet values;
    const u16 head[kHeadWords] = {700, 1, 32, 1,   20,      80,   4,  kOutDirectHi,
                                  3,   0, 5,  900, kBiasOn, 2000, 20, 70};
    std::copy(std::begin(head), std::end(head), values.head.begin());
    values.teach[30][3] = 12.5;
    values.teach[0][0] = 45.3;
    SetPanelValues(values);
    const ParameterSet read = GetPanelValues();
    EXPECT_TRUE(std::equal(std::begin(read.head), std::end(read.head), std::begin(head)));
    EXPECT_DOUBLE_EQ(read.teach[30][3], 12.5);
    EXPECT_DOUBLE_EQ(read.teach[0][0], 45.3);
    EXPECT_EQ(panels().parapanel->powerValue->value(), 700);
}

// The three toggles behave as one choice held in the global target. Pressing the checked EEPROM or
// FILE falls back to RAM, and pressing a checked RAM keeps it on. The step list ends on RAM, so
// the second way of pressing starts from the same state.
TEST_F(ParaPageTest, TheTargetTogglesActAsOneChoiceWithRamAsTheFallBack) {
    const struct {
        QPushButton* ToolMainPanel::*toggle;
        int target;
        bool ram, eeprom, file;
    } steps[] = {
        {&ToolMainPanel::selectEEPROM, EEPROM, false, true, false},
        {&ToolMainPanel::selectEEPROM, RAM, true, false, false}, // EEPROM on, then off
        {&ToolMainPanel::selectFILE, DATFILE, false, false, true},
        {&ToolMainPanel::selectEEPROM, EEPROM, false, true, false},
        {&ToolMainPanel::selectRAM, RAM, true, false, false},
        {&ToolMainPanel::selectRAM, RAM, true, false, false}, // RAM cannot be turned off
        {&ToolMainPanel::selectFILE, DATFILE, false, false, true},
        {&ToolMainPanel::selectFILE, RAM, true, false, false},
    };
    // By mouse, and by the accessibility toggle action that screen readers use.
    const std::function<void(QPushButton*)> ways[] = {
        [](QPushButton* toggle) { toggle->click(); },
        [](QPushButton* toggle) {
            // Runs the toggle action through the button's accessibility interface instead of a
            // click.
            QAccessible::queryAccessibleInterface(toggle)->actionInterface()->doAction(
                QAccessibleActionInterface::toggleAction());
        },
    };
    // Runs the whole step list once for each way of pressing, checking target and all three check
    // states after every step.
    for (const auto& press : ways) {
        int step = 0;
        for (const auto& s : steps) {
            SCOPED_TRACE(step++);
            press(panels().toolmainpanel->*s.toggle);
            EXPECT_EQ(target, s.target);
            EXPECT_EQ(panels().toolmainpanel->selectRAM->isChecked(), s.ram);
            EXPECT_EQ(panels().toolmainpanel->selectEEPROM->isChecked(), s.eeprom);
            EXPECT_EQ(panels().toolmainpanel->selectFILE->isChecked(), s.file);
        }
    }
}

} // namespace
