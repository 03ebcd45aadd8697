// The command line of the operator program: the windows by default, a recording run without
// windows with --headless, the demonstration line with --demo, record files read back with
// --review (in a window, or as a summary on the terminal with --summary), and the usual --help
// and --version.
#pragma once

#include "headless/HeadlessRun.h"
#include "review/ReviewSummary.h"

#include <QCommandLineParser>

namespace orvix {

enum class StartMode { Windows, Headless, ReviewSummary };

struct Invocation {
    StartMode mode = StartMode::Windows;
    bool demo = false; // three simulated sensors in a demo program directory
    HeadlessOptions headless;
    QStringList reviewFiles;      // not empty: the windows open these files in a review window
    ReviewSummaryOptions summary; // with StartMode::ReviewSummary
    QString error;                // not empty: the command line cannot be used, for this reason
};

// Adds the program's options, --help and --version to `parser`.
void DefineOptions(QCommandLineParser& parser);

// What a parsed command line asks for.
Invocation Interpret(const QCommandLineParser& parser);

} // namespace orvix
