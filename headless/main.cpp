// orvix: the operator program. The windows live in orvix-gui beside this executable and are
// started in this process's place, so that a run without windows never loads a widget
// library.
#include "base/AppState.h"
#include "demo/DemoLine.h"
#include "headless/CommandLine.h"
#include "headless/StopSignals.h"
#include "link/SensorLink.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <unistd.h>
#include <vector>

using namespace orvix;

namespace {

int StartWindows(char** argv, QTextStream& err) {
    const QByteArray gui =
        QFile::encodeName(QCoreApplication::applicationDirPath() + QStringLiteral("/orvix-gui"));
    execv(gui.constData(), argv);
    err << "Cannot start the windows (" << QFile::decodeName(gui)
        << "): " << QString::fromLocal8Bit(std::strerror(errno)) << Qt::endl;
    return EXIT_FAILURE;
}

// The review window of `files`, in orvix-gui: its command line written out in full, so that
// it reads the files as this process did.
int StartReviewWindow(const QStringList& files, QTextStream& err) {
    QList<QByteArray> arguments = {QByteArrayLiteral("orvix-gui"), QByteArrayLiteral("--review"),
                                   QByteArrayLiteral("--")};
    for (const QString& file : files)
        arguments << QFile::encodeName(file);
    std::vector<char*> argv;
    for (QByteArray& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    return StartWindows(argv.data(), err);
}

// The demo line's directory becomes the program directory.
bool StartDemo(std::optional<DemoLine>& demo, HeadlessOptions& options, QTextStream& out,
               QTextStream& err) {
    QString error;
    if (!demo.emplace().start(&error)) {
        err << "The demo cannot start: " << error << Qt::endl;
        return false;
    }
    qputenv("ORVIX_HOME", QFile::encodeName(demo->home()));
    options.configFile = demo->home() + QStringLiteral("/StartupFile.cfg");
    out << "Demo program directory: " << demo->home() << Qt::endl;
    return true;
}

int Headless(HeadlessOptions options, bool demo, QTextStream& out, QTextStream& err) {
    std::optional<DemoLine> line;
    if (demo && !StartDemo(line, options, out, err))
        return kExitNotStarted;
    HeadlessConsole console{out, err, isatty(STDOUT_FILENO) == 1};
    // Before the recording loop runs there is nothing to finish: nothing has been written,
    // and the program ends at once.
    StopSignals stop([&err](int) {
        if (StopHeadlessRun())
            return;
        err << "Stopped before the recording began; nothing was recorded." << Qt::endl;
        std::fflush(nullptr);
        std::_Exit(kExitNotStarted);
    });
    if (!stop.ok())
        err << "SIGINT and SIGTERM cannot be caught; they end the program at once." << Qt::endl;
    proj_dir = ProjectDirectory();
    return RunHeadless(options, console);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    SensorLinks links;
    QCoreApplication::setApplicationName(QStringLiteral("orvix"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ORVIX_VERSION));
    QCommandLineParser parser;
    DefineOptions(parser);
    parser.process(app);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const Invocation invocation = Interpret(parser);
    if (!invocation.error.isEmpty()) {
        err << invocation.error << "\nSee orvix --help." << Qt::endl;
        return EXIT_FAILURE;
    }
    if (invocation.mode == StartMode::ReviewSummary) {
        proj_dir = ProjectDirectory();
        return PrintReviewSummary(invocation.summary, out, err);
    }
    if (invocation.mode == StartMode::Windows && !invocation.reviewFiles.isEmpty())
        return StartReviewWindow(invocation.reviewFiles, err);
    if (invocation.mode == StartMode::Windows)
        return StartWindows(argv, err);
    return Headless(invocation.headless, invocation.demo, out, err);
}
