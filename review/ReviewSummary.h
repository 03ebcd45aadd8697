// `orvix --review FILE... --summary`: the statistics of record files as lines of text, without
// a display, and the set value and tolerance that judge a file's gloss factors.
#pragma once

#include "config/ConfigurationModel.h"
#include "review/RecordReader.h"
#include "review/ReviewStatistics.h"

#include <QStringList>
#include <QTextStream>

namespace orvix {

// The set value and tolerance that the sensor views show for the slot named `sensorName`;
// nothing when no slot has that name.
std::optional<Tolerance> ConfiguredTolerance(const ConfigurationModel& model,
                                             const QString& sensorName);

// The statistics lines of a file over `span`: one per column, the gloss factor judged against
// `tolerance` when there is one.
QList<StatisticsLine> StatisticsLines(const RecordReader& reader, const KeySpan& span,
                                      const QString& spanName,
                                      const std::optional<Tolerance>& tolerance);

struct ReviewSummaryOptions {
    QStringList files;
    // Judges every file's gloss factor; without it a file takes the set value and tolerance
    // of the configuration's slot of its sensor name.
    std::optional<Tolerance> tolerance;
    QString configFile; // empty: the start-up configuration file, when there is one
};

// Exit statuses of a summary.
constexpr int kSummaryDone = 0;        // every file read whole
constexpr int kSummaryFileUnread = 1;  // a file (or the configuration) could not be read
constexpr int kSummaryRowsLeftOut = 2; // rows were left out; the statistics cover the rest

// Reads every file and writes its header and statistics to `out`, what could not be read to
// `err`; returns the exit status.
int PrintReviewSummary(const ReviewSummaryOptions& options, QTextStream& out, QTextStream& err);

} // namespace orvix
