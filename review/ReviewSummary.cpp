/*
 * Prints the summary of record files as text: each file is read to its end, then its header, row
 * span and one statistics line per column are written, the gloss-factor column judged against a
 * set value and tolerance. That tolerance comes from the options when given, otherwise from a
 * configuration read once by LoadConfiguration and matched to the file's sensor name by
 * ConfiguredTolerance. StatisticsLines builds the StatisticsLine records that the CSV export also
 * uses; here it always covers the whole file. PrintReviewSummary carries one exit status across
 * all files.
 */
#include "review/ReviewSummary.h"

#include "base/AppState.h"
#include "config/IniStore.h"
#include "monitor/RunConfiguration.h"

#include <QFileInfo>

namespace orvix {

namespace {

// The column name is padded to 8 characters on the left of each row, each number to 14 on the
// right.
constexpr int kNameWidth = 8;
constexpr int kNumberWidth = 14;

QString Span(const RecordTable& table) {
    if (table.rows() == 0)
        return QStringLiteral("no rows");
    // First and last row in file order; in a file whose clock went back these need not be the
    // earliest and latest seconds.
    const CivilSeconds first = table.second(0), last = table.second(table.rows() - 1);
    return QStringLiteral("%1 rows, %2 %3 .. %4 %5")
        .arg(table.rows())
        .arg(DateText(first), TimeText(first), DateText(last), TimeText(last));
}

QString Cell(const QString& text) {
    // A positive width pads on the left, right-aligning the text; longer text is not cut.
    return QStringLiteral("%1").arg(text, kNumberWidth);
}

QString StatisticsRow(const StatisticsLine& line) {
    const ColumnStatistics& s = line.statistics;
    // The negative width left-aligns the column name.
    QString row = QStringLiteral("  %1%2").arg(line.column, -kNameWidth).arg(s.count, kNumberWidth);
    for (double value : {s.mean, s.stdDev, s.minimum, s.maximum})
        row += Cell(s.count > 0 ? StatisticsNumber(value) : QStringLiteral("-"));
    // Only a judged column carries percentOut, so only its row gets the last cell, matching the
    // heading added below when there is a tolerance.
    if (s.percentOut)
        row += Cell(StatisticsNumber(*s.percentOut));
    return row;
}

void PrintHeader(const RecordReader& reader, QTextStream& out) {
    out << reader.path() << '\n';
    out << "  Sensor: " << reader.header().sensorName << '\n';
    for (const HeaderParameter& p : reader.header().parameters)
        out << "  Parameter " << p.k << ": " << p.text << '\n';
    out << "  " << Span(reader.table()) << '\n';
}

void PrintStatistics(const RecordReader& reader, const std::optional<Tolerance>& tolerance,
                     const QString& toleranceSource, QTextStream& out) {
    if (tolerance)
        out << "  Set value " << StatisticsNumber(tolerance->setvalue) << ", tolerance "
            << StatisticsNumber(tolerance->tolerance) << " (" << toleranceSource << ")\n";
    out << QStringLiteral("  %1%2")
               .arg(QStringLiteral("column"), -kNameWidth)
               .arg(QStringLiteral("count"), kNumberWidth);
    for (const char* name : {"mean", "std dev", "minimum", "maximum"})
        out << Cell(QString::fromLatin1(name));
    out << (tolerance ? Cell(QStringLiteral("% out of tol.")) : QString()) << '\n';
    // The default KeySpan covers the whole file, named "file" in the span field.
    for (const StatisticsLine& line :
         StatisticsLines(reader, {}, QStringLiteral("file"), tolerance))
        out << StatisticsRow(line) << '\n';
}

// The configuration whose slots give set values and tolerances: the file named, else the
// start-up configuration when there is one. False when a named file cannot be used.
bool LoadConfiguration(const QString& configFile, ConfigurationModel& model, QTextStream& err) {
    const QString path =
        configFile.isEmpty() ? ProjectFile(QStringLiteral("StartupFile.cfg")) : configFile;
    QString problem;
    const int read = LoadConfigurationFile(model, path, &problem);
    // A missing start-up file is no error: the summary runs without configured tolerances.
    if (read == kIniFileMissing && configFile.isEmpty())
        return true;
    if (read != 0) {
        err << "The configuration file " << path << " cannot be used: "
            << (read == kIniFileMissing ? QStringLiteral("it does not exist") : problem) << ".\n";
        // A named file that fails stops the summary; an unreadable start-up file is reported and
        // the summary goes on.
        return configFile.isEmpty();
    }
    ShowConfiguredSlots(model);
    return true;
}

} // namespace

std::optional<Tolerance> ConfiguredTolerance(const ConfigurationModel& model,
                                             const QString& sensorName) {
    // The first slot with the name wins; an empty sensor name never matches, so such a file gets
    // no tolerance.
    for (int slot = 1; slot <= kSensorSlots; ++slot) {
        const SlotDisplay& display = model.slotDisplay(slot);
        if (!sensorName.isEmpty() && display.name == sensorName)
            return Tolerance{display.setvalue, display.tolerance};
    }
    return std::nullopt;
}

QList<StatisticsLine> StatisticsLines(const RecordReader& reader, const KeySpan& span,
                                      const QString& spanName,
                                      const std::optional<Tolerance>& tolerance) {
    QList<StatisticsLine> lines;
    const RecordTable& table = reader.table();
    for (std::size_t c = 0; c < table.columns().size(); ++c) {
        const RecordColumn& column = table.columns()[c];
        const std::optional<Tolerance> judged =
            column.id() == kGfColumnId ? tolerance : std::nullopt;
        lines.append({QFileInfo(reader.path()).fileName(), reader.header().sensorName,
                      column.name(), spanName,
                      StatisticsOf(table, static_cast<int>(c), span, judged), judged});
    }
    return lines;
}

int PrintReviewSummary(const ReviewSummaryOptions& options, QTextStream& out, QTextStream& err) {
    ConfigurationModel model;
    // The configuration is only read when no tolerance was given on the command line.
    if (!options.tolerance && !LoadConfiguration(options.configFile, model, err))
        return kSummaryFileUnread;
    int status = kSummaryDone;
    for (const QString& path : options.files) {
        RecordReader reader(path);
        const bool read = reader.readToEnd();
        for (const QString& message : reader.messages())
            err << message << '\n';
        // The reader's messages are already written; an unread file sets status 1 and prints
        // nothing.
        if (!read || !reader.headerComplete()) {
            status = kSummaryFileUnread;
            continue;
        }
        // Status 2 is only set from 0, so an unread file keeps status 1 even when later files lose
        // rows.
        if (status == kSummaryDone && !reader.messages().isEmpty())
            status = kSummaryRowsLeftOut;
        const QString sensor = reader.header().sensorName;
        const std::optional<Tolerance> configured = ConfiguredTolerance(model, sensor);
        PrintHeader(reader, out);
        // A given tolerance overrides the configured one, and the source text says which was used.
        PrintStatistics(reader, options.tolerance ? options.tolerance : configured,
                        options.tolerance
                            ? QStringLiteral("given")
                            : QStringLiteral("slot \"%1\" of the configuration").arg(sensor),
                        out);
    }
    out.flush();
    err.flush();
    return status;
}

} // namespace orvix
