// The program's panels as start-up leaves them, in a temporary program directory, for the
// configuration's logic to work on.
#pragma once

#include "config/ComConfPanel.h"
#include "config/ConfigurationModel.h"
#include "config/OutputPathConfPanel.h"
#include "config/ProdParaConfPanel.h"
#include "config/RecordConfPanel.h"
#include "config/SensConfPanel.h"
#include "link/InterfacePanel.h"
#include "monitor/MainPanel.h"
#include "monitor/SensorViewPanel.h"
#include "tests/support/TempHome.h"
#include "toolkit/Panels.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

namespace orvix {

class ConfigurationPanelsTest : public OrvixTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // What the operator would see once the panel that holds the widget is shown (the
    // sensors 5-8 view, say, is hidden behind the 1-4 view at start).
    static bool Shown(const QWidget* widget);

    // The configuration the panels show.
    static ConfigurationModel& Model();
    static SensConfPanel::SlotFields& Fields(int slot);
    static SensorViewPanel::SlotGroup& Display(int slot);
    static MainPanel::SlotLine& MainLine(int slot);

    // Types `text` into a history field and confirms it with the return key.
    static void EnterAddress(QComboBox* field, const QString& text);
    static QStringList ListOf(const QComboBox* field);
};

} // namespace orvix
