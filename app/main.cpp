// orvix-gui: the windows of the operator program, started by orvix in its own place.
#include "app/Shell.h"
#include "demo/DemoLine.h"
#include "link/SensorLink.h"
#include "review/ReviewCallbacks.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFile>
#include <QTextStream>

namespace {

// The demo's simulated sensors live in this process and end with it.
int RunDemo() {
    orvix::DemoLine demo;
    QString error;
    QTextStream out(stdout);
    if (!demo.start(&error)) {
        QTextStream(stderr) << "The demo cannot start: " << error << Qt::endl;
        return 1;
    }
    qputenv("ORVIX_HOME", QFile::encodeName(demo.home()));
    out << "Demo program directory: " << demo.home() << Qt::endl;
    return orvix::WinMain([&demo] { orvix::ShowAsDemo(demo.sim(1).tcpPort()); });
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    orvix::SensorLinks links;
    QApplication::setApplicationName(QStringLiteral("ORVIX"));
    if (QCoreApplication::arguments().contains(QStringLiteral("--demo")))
        return RunDemo();
    // orvix hands the review over as "--review -- FILE...".
    if (QCoreApplication::arguments().contains(QStringLiteral("--review"))) {
        QCommandLineParser review;
        review.addOption({QStringLiteral("review"), QString()});
        review.parse(QCoreApplication::arguments());
        return orvix::RunReviewWindow(review.positionalArguments());
    }
    return orvix::WinMain();
}
