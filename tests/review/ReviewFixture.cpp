/*
 * Builds record files for the review tests. RecordSimulatedLine saves the line's configuration as
 * "line.cfg" and runs the headless recorder with replace set. It expects the done exit code,
 * printing the captured err on failure, and returns the three record files in slot order. The
 * other helpers write hand-made headers and bytes, or take the GF field back out of a file's raw
 * rows. The write helpers use gtest ASSERTs, and in a void function a failed ASSERT returns from
 * that helper only.
 */
#include "tests/review/ReviewFixture.h"

#include "headless/HeadlessRun.h"

#include <QFile>
#include <gtest/gtest.h>

namespace orvix {

namespace {

constexpr int kGfField = 7; // date, time, CH_REF .. INT, then GF

} // namespace

QStringList RecordSimulatedLine(const HomeDir& home, SensorLine& line, int values) {
    const QString config = home.file(QStringLiteral("line.cfg"));
    WriteConfiguration(config, line.configuration(home.path()));
    QString out, err;
    QTextStream outStream(&out), errStream(&err);
    HeadlessConsole console{outStream, errStream, false};
    HeadlessOptions options;
    options.configFile = config;
    options.values = static_cast<u16>(values);
    options.replace = true;
    EXPECT_EQ(RunHeadless(options, console), kExitDone) << err.toStdString();
    QStringList files;
    for (int slot = 1; slot <= SensorLine::kSlots; ++slot)
        files << home.file(QStringLiteral("_Line%1.dat").arg(slot));
    return files;
}

QByteArray HeaderFor(const QByteArray& sensor, const QList<QByteArray>& columns) {
    // Six lines: the title with two leading tabs and a trailing space, an empty line, the sensor,
    // a fixed "Parameter 1: LotA", an empty line, then the column names, each followed by a tab.
    QByteArray header = "\t\tData Monitoring Results \r\n\r\nSensor:\t" + sensor +
                        "\r\nParameter 1:\tLotA\r\n\r\nDate\tTime\t";
    for (const QByteArray& column : columns)
        header += column + '\t';
    return header + "\r\n";
}

void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // Truncate, so a second write replaces the file; the reader tests rely on this to simulate a
    // file started anew.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

void AppendBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Append));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QList<double> GfValues(const QByteArray& file) {
    QList<double> values;
    // The tab-split field at kGfField of each row, so GF values can be checked without
    // RecordReader.
    for (const QByteArray& row : RecordRows(file))
        values << row.split('\t').at(kGfField).toDouble();
    return values;
}

} // namespace orvix
