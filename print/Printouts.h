// What the two printouts hold: the text of a configuration file, and the monitoring report
// with the product parameters, the pictures of the two sensor views and the record files of
// their slots. Composed from the values given; nothing here looks at a panel.
#pragma once

#include "config/ConfigurationFile.h"
#include "print/Report.h"

#include <QImage>
#include <QStringList>
#include <array>
#include <optional>

namespace orvix {

constexpr int kConfigurationBodySize = 10;
constexpr int kMonitoringBodySize = 12;

struct PrintedParameter {
    bool enabled = false;
    QString label; // shown for parameters 6..10, whose value was asked with it
    QString value; // the value of the last run
};

// The section of one sensor view: its picture and one line per enabled slot.
struct ViewSection {
    QImage picture;
    QStringList files;
};

struct MonitoringData {
    std::array<PrintedParameter, kProductParameters + 1> parameters; // 1..10
    std::optional<ViewSection> page1; // sensors 1-4; absent when none of them is enabled
    std::optional<ViewSection> page2; // sensors 5-8
};

void ComposeConfigurationReport(Report& report, const QString& path, const QString& text);
void ComposeMonitoringReport(Report& report, const MonitoringData& data);

} // namespace orvix
