/*
 * Builds both printouts as a sequence of calls on a Report, where the order of the calls is the
 * layout. ComposeMonitoringReport lists the enabled product parameters and then one section for
 * each sensor view that is present, each through AppendView.
 */
#include "print/Printouts.h"

#include <QDir>

namespace orvix {

namespace {

// Parameters from here on carry a label: their value is asked at the start of a run.
constexpr int kFirstLabelledParameter = 6;
// Empty lines between the product parameters and the first picture.
constexpr int kLinesAfterParameters = 2;

void AppendParameter(Report& report, int k, const PrintedParameter& parameter) {
    report.AppendText(QStringLiteral("Parameter %1:\t").arg(k));
    // Parameters 1..5 print only their value, while later ones print "Parameter 7:\tlabel =
    // value".
    if (k >= kFirstLabelledParameter)
        report.AppendText(parameter.label + QStringLiteral(" = "));
    report.AppendLine(parameter.value);
}

void AppendView(Report& report, const QString& heading, const QString& caption,
                const ViewSection& section) {
    report.AppendLine(heading);
    report.AppendEmptyLine();
    report.AppendPicture(section.picture, caption);
    report.AppendEmptyLine();
    report.AppendLine(QStringLiteral("Corresponding Files are:"));
    for (const QString& file : section.files)
        report.AppendLine(file);
}

} // namespace

void ComposeConfigurationReport(Report& report, const QString& path, const QString& text) {
    report.SetTitleStyle();
    report.AppendLine(QStringLiteral("Configuration Data"));
    report.AppendEmptyLine();
    // The body style comes after the title and its empty line, so the heading keeps the title
    // style.
    report.SetBodyStyle(kConfigurationBodySize);
    report.AppendLine(QStringLiteral("Configuration Data of the file:"));
    report.AppendLine(QDir::toNativeSeparators(path));
    report.AppendEmptyLine();
    report.AppendFileText(text);
}

void ComposeMonitoringReport(Report& report, const MonitoringData& data) {
    report.SetTitleStyle();
    report.AppendLine(QStringLiteral("Monitoring Data"));
    report.AppendEmptyLine();
    report.SetBodyStyle(kMonitoringBodySize);
    for (int k = 1; k <= kProductParameters; ++k)
        if (data.parameters[k].enabled)
            AppendParameter(report, k, data.parameters[k]);
    // These two empty lines are written even when neither view has a section.
    for (int line = 0; line < kLinesAfterParameters; ++line)
        report.AppendEmptyLine();
    if (data.page1)
        AppendView(report, QStringLiteral("Screenshot of Page1:"), QStringLiteral("Page1"),
                   *data.page1);
    if (data.page2) {
        // A page break comes only when Page1 was printed, so a lone Page2 section follows the
        // parameters without a blank page before it.
        if (data.page1)
            report.NewPage();
        // The second view's heading is worded like the first one's.
        AppendView(report, QStringLiteral("Screenshot of Page2:"), QStringLiteral("Page2"),
                   *data.page2);
    }
}

} // namespace orvix
