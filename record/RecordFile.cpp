#include "record/RecordFile.h"

#include "record/RecordFileOpen.h"

#include <QFile>

namespace orvix {

namespace {

const char* const kColumnNames[kRecordColumnCount + 1] = {
    nullptr, "CH_REF", "CH_DIR", "CH_DIF", "NORM", "INT", "GF", "PP", "VECTOR", "TEMP"};
constexpr int kTempColumn = 9;
constexpr int kFractionDigits = 6;

// Names and parameter values are written as UTF-8: they come from text fields that hold any
// character, and UTF-8 keeps every one of them where an 8-bit code page would lose some.
QByteArray Text(const QString& text) {
    return text.toUtf8();
}

QByteArray ParameterLines(const ProductParameters& parameters, const ProdParaBuf& prodParaBuf) {
    QByteArray lines;
    for (int k = 1; k <= kProdParaCount; ++k) {
        if (!parameters[k].enabled)
            continue;
        lines += "\r\nParameter " + QByteArray::number(k) + ":\t";
        if (k >= kFirstAskedProdPara)
            lines += Text(parameters[k].text) + " = ";
        lines += Text(prodParaBuf[k]);
    }
    return lines;
}

// The value of column 1..9 as the row writes it, without its tab.
QByteArray ColumnValue(int column, const Reading& values) {
    switch (column) {
    case 1:
        return QByteArray::number(values.chRef);
    case 2:
        return QByteArray::number(values.chDir);
    case 3:
        return QByteArray::number(values.chDif);
    case 4:
        return QByteArray::number(values.norm);
    case 5:
        return QByteArray::number(values.intensity);
    case 6:
        return QByteArray::number(values.gf, 'f', kFractionDigits);
    case 7:
        return QByteArray::number(values.pp, 'f', kFractionDigits);
    case 8:
        return QByteArray::number(values.vec);
    default:
        return QByteArray::number(values.temp);
    }
}

// Writes `bytes` at the file's current end; a write cut short is taken back, so a full disk
// never leaves half a header or half a row behind.
bool WriteWhole(QFile& file, const QByteArray& bytes) {
    const qint64 before = file.size();
    if (file.write(bytes) == bytes.size())
        return true;
    file.resize(before);
    return false;
}

} // namespace

const char* RecordColumnName(int column) {
    return kColumnNames[column];
}

QByteArray RecordHeader(const QString& sensorName, const ProductParameters& parameters,
                        const ProdParaBuf& prodParaBuf, const SaveColumns& columns) {
    QByteArray header = "\t\tData Monitoring Results \r\n\r\nSensor:\t" + Text(sensorName);
    header += ParameterLines(parameters, prodParaBuf);
    header += "\r\n\r\nDate\tTime\t";
    for (int column = 1; column <= kRecordColumnCount; ++column)
        if (columns[column] != 0)
            header += QByteArray(RecordColumnName(column)) + '\t';
    return header + "\r\n";
}

QByteArray RecordRow(const QDateTime& when, const Reading& values, const SaveColumns& columns) {
    QByteArray row = when.toString(QStringLiteral("MM-dd-yyyy\thh:mm:ss\t")).toLatin1();
    for (int column = 1; column <= kRecordColumnCount; ++column) {
        if (columns[column] == 0)
            continue;
        row += ColumnValue(column, values);
        if (column != kTempColumn)
            row += '\t';
    }
    return row + "\r\n";
}

HeaderResult WriteFileHeaders(const RecordFormat& format, const ProductParameters& parameters,
                              const ProdParaBuf& prodParaBuf, const QList<RecordTarget>& targets) {
    if (format.saveData == 0)
        return {};
    for (const RecordTarget& target : targets) {
        QFile file;
        const QByteArray header =
            RecordHeader(target.sensorName, parameters, prodParaBuf, format.saveColumns);
        if (!OpenRecordFile(file, target.path, RecordOpen::Create) || !WriteWhole(file, header))
            return {0, target.path};
    }
    return {};
}

RowResult WriteDataToFile(const RecordFormat& format, const QString& path, const QDateTime& when,
                          const Reading& values) {
    if (format.saveData != 1)
        return RowResult::SavingOff;
    QFile file;
    if (!OpenRecordFile(file, path, RecordOpen::Append))
        return RowResult::Failed;
    // One write for the whole row: a program reading the file during the run sees whole rows.
    return WriteWhole(file, RecordRow(when, values, format.saveColumns)) ? RowResult::Written
                                                                         : RowResult::Failed;
}

} // namespace orvix
