#include "calib/CalibTableFile.h"

#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringList>
#include <cmath>

namespace orvix {

namespace {

constexpr int kNumberFieldWidth = 10;

// 48 numbers take a few hundred bytes; reading stops here so that a wrong file chosen in
// the dialog (a recording, an image) costs no more than this.
constexpr qint64 kMaxReadBytes = 64 * 1024;

// The shortest text that reads back as the same double, in the C locale whatever the
// operator's locale, right-aligned in its field.
QString FieldText(double value) {
    return QStringLiteral("%1").arg(QString::number(value, 'f', QLocale::FloatingPointShortest),
                                    kNumberFieldWidth);
}

QByteArray TableText(const CalibTable& table) {
    QString text;
    for (const auto& row : table.cell)
        for (double value : row)
            text += FieldText(value) + QStringLiteral("\r\n");
    return text.toLatin1();
}

bool AllFinite(const CalibTable& table, QString& why) {
    for (int row = 0; row < kCalibRows; ++row)
        for (int column = 0; column < kCalibColumns; ++column)
            if (!std::isfinite(table.cell[row][column])) {
                why = QStringLiteral("Calibration table can not be saved! \r\nRow %1, column %2 "
                                     "holds no number.")
                          .arg(row + 1)
                          .arg(column + 1);
                return false;
            }
    return true;
}

// The leading numbers of `text`, at most kCalibTableNumbers of them.
QList<double> LeadingNumbers(const QString& text) {
    static const QRegularExpression separators(QStringLiteral("[\\s,]+"));
    QList<double> numbers;
    for (const QString& item : text.split(separators, Qt::SkipEmptyParts)) {
        bool ok = false;
        const double value = item.toDouble(&ok);
        if (!ok || !std::isfinite(value) || numbers.size() == kCalibTableNumbers)
            break;
        numbers.append(value);
    }
    return numbers;
}

} // namespace

bool SaveCalibTableFile(const QString& path, const CalibTable& table, QString& why) {
    if (!AllFinite(table, why))
        return false;
    const QByteArray bytes = TableText(table);
    QSaveFile file(path);
    // Unbuffered, so that a short write (disk full) shows in write()'s count.
    if (file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) &&
        file.write(bytes) == bytes.size() && file.commit())
        return true;
    why = QStringLiteral("Calibration table can not be saved! \r\n%1 \r\n%2")
              .arg(path, file.errorString());
    file.cancelWriting();
    return false;
}

bool LoadCalibTableFile(const QString& path, CalibTable& table, QString& why) {
    QFile file(path);
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly))
        bytes = file.read(kMaxReadBytes);
    if (file.error() != QFileDevice::NoError) {
        why = QStringLiteral("Calibration table can not be loaded! \r\n%1 \r\n%2")
                  .arg(path, file.errorString());
        return false;
    }
    const QList<double> numbers = LeadingNumbers(QString::fromLatin1(bytes));
    if (numbers.size() < kCalibTableNumbers) {
        why = QStringLiteral("Calibration table can not be loaded! \r\n%1 \r\nholds %2 of the %3 "
                             "numbers of a table. The table was not changed.")
                  .arg(path)
                  .arg(numbers.size())
                  .arg(kCalibTableNumbers);
        return false;
    }
    for (int n = 0; n < kCalibTableNumbers; ++n)
        table.cell[n / kCalibColumns][n % kCalibColumns] = numbers[n];
    return true;
}

} // namespace orvix
