/*
 * Defines the program's options on a QCommandLineParser and turns a parsed command line into an
 * Invocation. Interpret checks for conflicts in a fixed order. It first rejects --demo with
 * --config, then handles --review through ReviewError and SummaryError, rejects the review-only
 * options, stray arguments, and headless-only options given without --headless. Last, it reads the
 * headless values through HeadlessError. The first problem found becomes the Invocation's error
 * text, while any fields already set keep their values, so callers must check error before using
 * the rest.
 */
#include "headless/CommandLine.h"

#include <cmath>
#include <limits>

namespace orvix {

namespace {

const QString kHeadless = QStringLiteral("headless");
const QString kConfig = QStringLiteral("config");
const QString kValues = QStringLiteral("values");
const QString kDuration = QStringLiteral("duration");
const QString kSkipFailed = QStringLiteral("skip-failed");
const QString kReplace = QStringLiteral("replace");
const QString kPublish = QStringLiteral("publish");
const QString kDemo = QStringLiteral("demo");
const QString kReview = QStringLiteral("review");
const QString kSummary = QStringLiteral("summary");
const QString kSetvalue = QStringLiteral("setvalue");
const QString kTolerance = QStringLiteral("tolerance");

// The options that only a run without windows takes.
const QStringList kHeadlessOnly = {kConfig, kValues, kDuration, kSkipFailed, kReplace, kPublish};

// Accepts whole numbers from 1 to 65535: "0" and "70000" give nullopt, "500" gives 500.
std::optional<u16> ValuesOf(const QString& text) {
    bool ok = false;
    const uint values = text.toUInt(&ok);
    if (!ok || values == 0 || values > std::numeric_limits<u16>::max())
        return std::nullopt;
    return static_cast<u16>(values);
}

// Any positive finite number of seconds is accepted: "0.5" passes, while "0" and non-numbers give
// nullopt. The isfinite check rejects infinite or NaN results.
std::optional<double> DurationOf(const QString& text) {
    bool ok = false;
    const double seconds = text.toDouble(&ok);
    if (!ok || !std::isfinite(seconds) || seconds <= 0.0)
        return std::nullopt;
    return seconds;
}

QString HeadlessError(const QCommandLineParser& parser, HeadlessOptions& options) {
    // The plain options are copied before any check, so they are already filled even when an error
    // is returned.
    options.configFile = parser.value(kConfig);
    options.skipFailed = parser.isSet(kSkipFailed);
    options.replace = parser.isSet(kReplace);
    options.publishUrl = parser.value(kPublish);
    if (parser.isSet(kValues) && parser.isSet(kDuration))
        return QStringLiteral("--values and --duration exclude each other.");
    // The assignment inside the condition stores the parsed value, and the error is raised when
    // that value is nullopt.
    if (parser.isSet(kValues) && !(options.values = ValuesOf(parser.value(kValues))))
        return QStringLiteral("--values: a whole number from 1 to 65535, not \"%1\".")
            .arg(parser.value(kValues));
    if (parser.isSet(kDuration) && !(options.duration = DurationOf(parser.value(kDuration))))
        return QStringLiteral("--duration: a number of seconds above 0, not \"%1\".")
            .arg(parser.value(kDuration));
    return {};
}

// Zero and up are accepted. The same check serves both the set value and the tolerance.
std::optional<double> SetvalueOf(const QString& text) {
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value) || value < 0.0)
        return std::nullopt;
    return value;
}

QString SummaryError(const QCommandLineParser& parser, ReviewSummaryOptions& options) {
    options.files = parser.positionalArguments();
    options.configFile = parser.value(kConfig);
    // Comparing the two isSet results makes exactly one of the pair an error.
    if (parser.isSet(kSetvalue) != parser.isSet(kTolerance))
        return QStringLiteral("--setvalue and --tolerance go together.");
    // With neither option given, options.tolerance is left as it was.
    if (!parser.isSet(kSetvalue))
        return {};
    if (parser.isSet(kConfig))
        return QStringLiteral("--config and --setvalue exclude each other: the set value and "
                              "tolerance come from one of them.");
    const std::optional<double> setvalue = SetvalueOf(parser.value(kSetvalue));
    const std::optional<double> tolerance = SetvalueOf(parser.value(kTolerance));
    // Both texts are reported together: "--setvalue 90 --tolerance x" names both "90" and "x".
    if (!setvalue || !tolerance)
        return QStringLiteral("--setvalue and --tolerance: numbers from 0 up, not \"%1\" and "
                              "\"%2\".")
            .arg(parser.value(kSetvalue), parser.value(kTolerance));
    options.tolerance = Tolerance{*setvalue, *tolerance};
    return {};
}

QString ReviewError(const QCommandLineParser& parser, Invocation& invocation) {
    // Checks run in order: files present, no --headless or --demo, no headless-only option, then
    // either the summary path or the plain review window.
    if (parser.positionalArguments().isEmpty())
        return QStringLiteral("--review needs at least one record file.");
    for (const QString& name : {kHeadless, kDemo})
        if (parser.isSet(name))
            return QStringLiteral("--review and --%1 exclude each other.").arg(name);
    // Every headless-only option except --config is rejected alongside --review.
    for (const QString& name : kHeadlessOnly)
        if (name != kConfig && parser.isSet(name))
            return QStringLiteral("--%1 needs --headless.").arg(name);
    if (parser.isSet(kSummary)) {
        invocation.mode = StartMode::ReviewSummary;
        return SummaryError(parser, invocation.summary);
    }
    // Without --summary, the mode stays Windows and only reviewFiles is filled. The options that
    // belong to the summary are rejected.
    for (const QString& name : {kConfig, kSetvalue, kTolerance})
        if (parser.isSet(name))
            return QStringLiteral("--%1 goes with --review --summary; the review window takes "
                                  "set values and tolerances beside each file.")
                .arg(name);
    invocation.reviewFiles = parser.positionalArguments();
    return {};
}

} // namespace

// Must run before the parser processes the arguments, or the options would be unknown to it.
void DefineOptions(QCommandLineParser& parser) {
    parser.setApplicationDescription(
        QStringLiteral("Operator program for ORVIX gloss sensors: monitoring and recording of "
                       "up to eight sensors, and the scope tool for one sensor.\n"
                       "Without options it opens its windows."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOptions({
        {kHeadless, QStringLiteral("Record without windows: the recording run of the "
                                   "configuration, progress on the terminal, until the count "
                                   "or duration is reached or SIGINT/SIGTERM stops it.")},
        {kConfig,
         QStringLiteral("With --headless or --review --summary: the configuration file "
                        "(default: StartupFile.cfg in the program directory). Asked product "
                        "parameters 6-10 take their "
                        "values from its keys \"Value Parameter 6\" .. \"Value Parameter 10\" "
                        "in the section [Product Parameters]."),
         QStringLiteral("file")},
        {kValues,
         QStringLiteral("With --headless: end after <n> values per sensor (an interval run "
                        "counts <n> orders)."),
         QStringLiteral("n")},
        {kDuration, QStringLiteral("With --headless: end after <seconds> of recording."),
         QStringLiteral("seconds")},
        {kDemo, QStringLiteral("Try the program without sensors: three simulated sensors in a "
                               "new demo program directory below the temporary directory, "
                               "configured to record; the real start-up configuration is not "
                               "touched. Also with --headless.")},
        {kSkipFailed,
         QStringLiteral("With --headless: a sensor that does not answer at the start is left "
                        "out of the run instead of ending the start.")},
        {kReplace, QStringLiteral("With --headless: record files of an earlier run are emptied "
                                  "and written anew instead of ending the start.")},
        {kPublish,
         QStringLiteral("With --headless: publish every recorded row, each sensor's status and "
                        "the run's state to the MQTT broker at <url> (mqtt://host:port or "
                        "mqtts://host:port), below the topic orvix/<host name>."),
         QStringLiteral("url")},
        {kReview, QStringLiteral("Open the record files given as arguments in a review window: "
                                 "charts over time, statistics, export. Files still being "
                                 "written can be followed.")},
        {kSummary, QStringLiteral("With --review: print each file's statistics on the terminal "
                                  "instead (count, mean, standard deviation, minimum, maximum, "
                                  "and the share of gloss factors out of tolerance), without "
                                  "a display. The set value and tolerance come from the slot of "
                                  "the file's sensor name in the configuration (--config, "
                                  "default StartupFile.cfg) or from --setvalue and --tolerance. "
                                  "Exit status 1 when a file cannot be read, 2 when rows were "
                                  "left out.")},
        {kSetvalue, QStringLiteral("With --review --summary: the set value of every file."),
         QStringLiteral("value")},
        {kTolerance, QStringLiteral("With --review --summary: the tolerance of every file."),
         QStringLiteral("value")},
    });
    // Files are accepted only with --review; Interpret rejects positional arguments in every other
    // case.
    parser.addPositionalArgument(QStringLiteral("files"),
                                 QStringLiteral("With --review: the record files."),
                                 QStringLiteral("[FILE...]"));
}

Invocation Interpret(const QCommandLineParser& parser) {
    Invocation invocation;
    // --demo is recorded first and combines with either the windows or --headless.
    invocation.demo = parser.isSet(kDemo);
    if (invocation.demo && parser.isSet(kConfig)) {
        invocation.error = QStringLiteral("--demo brings its own configuration; --config "
                                          "cannot be given with it.");
        return invocation;
    }
    if (parser.isSet(kReview)) {
        invocation.error = ReviewError(parser, invocation);
        return invocation;
    }
    // Without --review, any of the summary's options is an error.
    for (const QString& name : {kSummary, kSetvalue, kTolerance})
        if (parser.isSet(name)) {
            invocation.error = QStringLiteral("--%1 needs --review.").arg(name);
            return invocation;
        }
    // Outside review, any positional argument is an error, and the message names the first one.
    if (!parser.positionalArguments().isEmpty()) {
        invocation.error =
            QStringLiteral("Unexpected argument \"%1\".").arg(parser.positionalArguments().first());
        return invocation;
    }
    if (!parser.isSet(kHeadless)) {
        // The loop does not stop at the first match, so the error names the last option set in
        // kHeadlessOnly's order: --values with --publish reports "--publish needs --headless."
        for (const QString& name : kHeadlessOnly)
            if (parser.isSet(name))
                invocation.error = QStringLiteral("--%1 needs --headless.").arg(name);
        return invocation;
    }
    // The mode is set before validation, so an Invocation with an error can still report Headless.
    invocation.mode = StartMode::Headless;
    invocation.error = HeadlessError(parser, invocation.headless);
    return invocation;
}

} // namespace orvix
