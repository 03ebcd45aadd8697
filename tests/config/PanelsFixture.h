// The panels that the configuration's logic works on, created as the program creates them
// and wired to their callbacks, in a temporary program directory.
#pragma once

#include "app/MainPanel.h"
#include "app/Panels.h"
#include "config/ComConfPanel.h"
#include "config/OutputPathConfPanel.h"
#include "config/ProdParaConfPanel.h"
#include "config/RecordConfPanel.h"
#include "config/SensConfPanel.h"
#include "link/InterfacePanel.h"
#include "monitor/SensorViewPanel.h"
#include "tests/support/TempHome.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <memory>

namespace orvix {

class ConfigurationPanelsTest : public OrvixTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // What the operator would see once the panel is shown.
    static bool Shown(const QWidget* widget) { return widget->isVisibleTo(widget->window()); }

    static SensConfPanel::SlotFields& Fields(int slot);
    static SensorViewPanel::SlotGroup& Display(int slot);
    static MainPanel::SlotLine& MainLine(int slot);

    // Types `text` into a history field and confirms it with the return key.
    static void EnterAddress(QComboBox* field, const QString& text);
    static QStringList ListOf(const QComboBox* field);

private:
    std::unique_ptr<MainPanel> main;
    std::unique_ptr<SensorViewPanel> view1234, view5678;
    std::unique_ptr<SensConfPanel> sensors;
    std::unique_ptr<ProdParaConfPanel> prodPara;
    std::unique_ptr<OutputPathConfPanel> outputPath;
    std::unique_ptr<RecordConfPanel> record;
    std::unique_ptr<ComConfPanel> connection;
    std::unique_ptr<InterfacePanel> interface;
};

} // namespace orvix
