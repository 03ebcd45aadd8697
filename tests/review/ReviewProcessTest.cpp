// `orvix --review` as a shell meets it: the summary printed without a display, and command
// lines it refuses.
#include "tests/review/ReviewFixture.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace orvix {
namespace {

// Wait for the child process for up to 30 seconds.
constexpr int kGenerousMs = 30000;

// exitCode stays -1 unless a result is assigned.
struct Finished {
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs the built program with `arguments`, setting ORVIX_HOME to `home` and removing every display
// variable. It waits for the program to finish, then returns its exit code and its stdout and
// stderr decoded from the local 8-bit encoding.
Finished Orvix(const QStringList& arguments, const QString& home) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // No display of any kind: the summary needs none.
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    // Removing QT_QPA_PLATFORM too means no platform plugin is chosen through the environment
    // either.
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.insert(QStringLiteral("ORVIX_HOME"), home);
    process.setProcessEnvironment(environment);
    // ORVIX_BUILD_DIR is a string literal defined by the build, joined at compile time with
    // "/orvix".
    process.start(QStringLiteral(ORVIX_BUILD_DIR "/orvix"), arguments);
    EXPECT_TRUE(process.waitForFinished(kGenerousMs));
    return {process.exitCode(), QString::fromLocal8Bit(process.readAllStandardOutput()),
            QString::fromLocal8Bit(process.readAllStandardError())};
}

TEST(ReviewProcessTest, TheSummaryIsPrintedWithoutADisplay) {
    QTemporaryDir home;
    const QString file = home.filePath(QStringLiteral("a_Line1.dat"));
    WriteBytes(file, HeaderFor("Line1", {"GF", "TEMP"}) +
                         "03-14-2026\t10:00:00\t85.000000\t25\r\n"
                         "03-14-2026\t10:00:01\t86.000000\t27\r\n");
    // Worked numbers: GF 85 and 86 give mean 85.5 and sample std dev sqrt((0.25 + 0.25) / 1) =
    // 0.707107. The band 85 ± 0.5 leaves 86 out, so 50 % is out of tolerance. TEMP 25 and 27 give
    // mean 26 and std dev 1.414214, with no share out, since only GF has one.
    const Finished run = Orvix({QStringLiteral("--review"), file, QStringLiteral("--summary"),
                                QStringLiteral("--setvalue"), QStringLiteral("85"),
                                QStringLiteral("--tolerance"), QStringLiteral("0.5")},
                               home.path());
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The expected text covers the whole of stdout, including the file path line and the
    // fixed-width table.
    EXPECT_EQ(run.out,
              file + QStringLiteral("\n  Sensor: Line1\n  Parameter 1: LotA\n"
                                    "  2 rows, 03-14-2026 10:00:00 .. 03-14-2026 10:00:01\n"
                                    "  Set value 85.000000, tolerance 0.500000 (given)\n"
                                    "  column           count          mean       std dev       "
                                    "minimum       maximum % out of tol.\n"
                                    "  GF                   2     85.500000      0.707107     "
                                    "85.000000     86.000000     50.000000\n"
                                    "  TEMP                 2     26.000000      1.414214     "
                                    "25.000000     27.000000\n"));
}

TEST(ReviewProcessTest, CommandLinesThatCannotBeUsedAreRefusedWithTheReason) {
    QTemporaryDir home;
    const struct {
        QStringList arguments;
        const char* reason;
    } cases[] = {
        {{QStringLiteral("--review")}, "--review needs at least one record file."},
        {{QStringLiteral("--summary")}, "--summary needs --review."},
        {{QStringLiteral("--review"), QStringLiteral("a.dat"), QStringLiteral("--headless")},
         "--review and --headless exclude each other."},
        {{QStringLiteral("--review"), QStringLiteral("a.dat"), QStringLiteral("--summary"),
          QStringLiteral("--setvalue"), QStringLiteral("85")},
         "--setvalue and --tolerance go together."},
        {{QStringLiteral("--review"), QStringLiteral("a.dat"), QStringLiteral("--setvalue"),
          QStringLiteral("85"), QStringLiteral("--tolerance"), QStringLiteral("1")},
         "--setvalue goes with --review --summary"},
    };
    // Each refused command line exits with 1, and stderr begins with the reason.
    for (const auto& c : cases) {
        const Finished run = Orvix(c.arguments, home.path());
        EXPECT_EQ(run.exitCode, 1) << c.reason;
        EXPECT_TRUE(run.err.startsWith(QLatin1String(c.reason))) << run.err.toStdString();
    }
    // A record file that does not exist is refused with exit code 1 and only "<path>: does not
    // exist" on stderr.
    const Finished missing =
        Orvix({QStringLiteral("--review"), home.filePath(QStringLiteral("x.dat")),
               QStringLiteral("--summary")},
              home.path());
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(missing.err,
              home.filePath(QStringLiteral("x.dat")) + QStringLiteral(": does not exist\n"));
}

} // namespace
} // namespace orvix
