/*
 * Keeps the two sensor views and the main window's slot lines in step with the configuration
 * model. BindSensorViews connects the model's sensorChanged and slotDisplayChanged signals to
 * per-slot refreshes. It then shows every slot once and wires each set value and tolerance spin
 * box back to editSlotDisplay, so typed values go into the slot display. Group maps a slot number
 * to the view that holds it.
 */
#include "monitor/SensorViewBinding.h"

#include "config/ConfigurationModel.h"
#include "monitor/MainPanel.h"
#include "monitor/SensorViewPanel.h"
#include "toolkit/ChartLibrary.h"
#include "toolkit/PanelWidgets.h"
#include "toolkit/Panels.h"
#include "toolkit/ShowValue.h"

#include <QPushButton>
#include <initializer_list>

namespace orvix {

namespace {

// Slots 1..kSlotsPerView belong to sens1234panel and the rest to sens5678panel; slot 6, for
// example, goes to sens5678panel, whose slotGroup asserts that it lies in 5..8.
SensorViewPanel::SlotGroup& Group(int slot) {
    return (slot <= SensorViewPanel::kSlotsPerView ? sens1234panel : sens5678panel)
        ->slotGroup(slot);
}

// A display numeric that the operator may type over, or a read-only indicator.
void SetEditable(QDoubleSpinBox* display, bool editable) {
    // A read-only display without arrows leaves the operator no way to change the value, so
    // valueChanged comes only from code.
    display->setReadOnly(!editable);
    display->setButtonSymbols(editable ? QAbstractSpinBox::UpDownArrows
                                       : QAbstractSpinBox::NoButtons);
}

// A slot that takes no part shows only its name, on the view and on the main window, and
// no missing-data indicator; one that takes part leaves its indicators as a run set them.
void ShowTakingPart(int slot, bool enabled) {
    SensorViewPanel::SlotGroup& g = Group(slot);
    MainPanel::SlotLine& line = mainpanel->slot[slot];
    for (QWidget* w : std::initializer_list<QWidget*>{
             g.chart, g.setValue, g.tolerance, g.reset, g.gf, g.pp, g.mean, g.stdDev,
             g.outOfTolerance, g.status, line.gf, line.vec, line.rows})
        w->setVisible(enabled);
    if (!enabled) {
        g.missingData->setVisible(false);
        line.missingData->setVisible(false);
    }
}

void ShowSlotSettings(const ConfigurationModel& model, int slot) {
    const SensorConf& s = model.sensor(slot);
    SensorViewPanel::SlotGroup& g = Group(slot);
    // Any nonzero enable counts as taking part.
    const bool enabled = s.enable != 0;
    ShowTakingPart(slot, enabled);
    ShowText(g.comPort, QString::number(s.comPort));
    ShowText(g.address, s.ipAddress);
    // comProtocol 0 shows the COM port and any other value shows the address; a disabled slot
    // shows neither, whatever ShowTakingPart did.
    g.comPort->setVisible(enabled && s.comProtocol == 0);
    g.address->setVisible(enabled && s.comProtocol != 0);
    // A nonzero fixSetvalue or fixTolerance locks that display.
    SetEditable(g.setValue, s.fixSetvalue == 0);
    SetEditable(g.tolerance, s.fixTolerance == 0);
    g.reset->setEnabled(s.enableReset != 0);
}

void ShowSlotDisplay(const ConfigurationModel& model, int slot) {
    const SlotDisplay& d = model.slotDisplay(slot);
    SensorViewPanel::SlotGroup& g = Group(slot);
    ShowText(g.name, d.name);
    ShowText(mainpanel->slot[slot].name, d.name);
    ShowValue(g.setValue, d.setvalue);
    ShowValue(g.tolerance, d.tolerance);
}

// Each call adds another pair of connections, so this runs once per slot, from BindSensorViews
// only.
void TakeTypedValues(ConfigurationModel& model, int slot) {
    SensorViewPanel::SlotGroup& g = Group(slot);
    ConfigurationModel* m = &model;
    // The model is the context object, so the connection ends with the model, and the captured
    // pointer is never used after that.
    QObject::connect(g.setValue, &QDoubleSpinBox::valueChanged, m, [m, slot](double value) {
        m->editSlotDisplay(slot, [value](SlotDisplay& d) { d.setvalue = value; });
    });
    QObject::connect(g.tolerance, &QDoubleSpinBox::valueChanged, m, [m, slot](double value) {
        m->editSlotDisplay(slot, [value](SlotDisplay& d) { d.tolerance = value; });
    });
}

} // namespace

void ShowSlotNoData(int slot) {
    ShowNoData(Group(slot).gf);
    ShowNoData(mainpanel->slot[slot].gf);
}

void BindSensorViews(ConfigurationModel& model) {
    // The main panel is the context, so these refreshes stop when the main window goes; each
    // signal carries the 1-based slot number.
    const ConfigurationModel* m = &model;
    QObject::connect(m, &ConfigurationModel::sensorChanged, mainpanel,
                     [m](int slot) { ShowSlotSettings(*m, slot); });
    QObject::connect(m, &ConfigurationModel::slotDisplayChanged, mainpanel,
                     [m](int slot) { ShowSlotDisplay(*m, slot); });
    // Slots are 1-based, as slotGroup and mainpanel->slot expect, and every slot is shown once
    // here because the signals only report later changes.
    for (int slot = 1; slot <= kSensorSlots; ++slot) {
        ShowSlotSettings(model, slot);
        ShowSlotDisplay(model, slot);
        TakeTypedValues(model, slot);
    }
}

} // namespace orvix
