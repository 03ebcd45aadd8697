// The rows of a record file as read back: the header's sensor name, product parameters and
// columns, and per row its time and the values of its columns. A file of ten million rows
// must fit in memory comfortably, so the values are kept column by column in their narrowest
// exact form (whole-number columns as 16-bit words, fractions as doubles) in blocks that never
// move once written.
#pragma once

#include "record/RecordFile.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

namespace orvix {

// A growing array in fixed blocks: appending never copies what is stored, and no more than
// one block stands empty.
template <typename T> class BlockArray {
public:
    static constexpr std::size_t kBlockShift = 16;
    static constexpr std::size_t kBlockSize = std::size_t{1} << kBlockShift;

    std::size_t size() const { return size_; }
    void push_back(T value) {
        if (size_ == blocks_.size() * kBlockSize)
            blocks_.push_back(std::make_unique_for_overwrite<T[]>(kBlockSize));
        (*this)[size_++] = value;
    }
    T& operator[](std::size_t i) { return blocks_[i >> kBlockShift][i & (kBlockSize - 1)]; }
    const T& operator[](std::size_t i) const {
        return blocks_[i >> kBlockShift][i & (kBlockSize - 1)];
    }
    std::size_t bytes() const { return blocks_.size() * kBlockSize * sizeof(T); }

private:
    std::vector<std::unique_ptr<T[]>> blocks_;
    std::size_t size_ = 0;
};

// The columns a record file may hold, by their number 1..9 in the fixed order of the file.
constexpr int kReviewColumnCount = kRecordColumnCount;
constexpr int kGfColumnId = 6;
// The header name of column `id` (1..9): CH_REF, CH_DIR, CH_DIF, NORM, INT, GF, PP, VECTOR, TEMP.
QString ColumnName(int id);
// The column whose header name is `name`; 0 when there is none.
int ColumnIdOf(const QString& name);
// GF and PP are fractions; every other column is a 16-bit whole number.
bool IsFractionColumn(int id);

// One column of the file: whole numbers or fractions, by its kind.
class RecordColumn {
public:
    explicit RecordColumn(int id) : id_(id), fraction_(IsFractionColumn(id)) {}
    int id() const { return id_; }
    QString name() const { return ColumnName(id_); }
    double operator[](std::size_t row) const {
        return fraction_ ? fractions_[row] : static_cast<double>(words_[row]);
    }
    void push_back(double value);
    std::size_t bytes() const { return fraction_ ? fractions_.bytes() : words_.bytes(); }

private:
    int id_;
    bool fraction_;
    BlockArray<std::uint16_t> words_;
    BlockArray<double> fractions_;
};

// A line of the header below the sensor line: "Parameter k" and the text after its tab (the
// value, or for parameters 6..10 the label, " = " and the value).
struct HeaderParameter {
    int k = 0;
    QString text;
};

struct RecordHeaderInfo {
    QString sensorName;
    std::vector<HeaderParameter> parameters;
    std::vector<int> columns; // column ids in file order
};

// A moment as the file writes it: date and time of the wall clock, without a time zone, as
// seconds since 01-01-1970 00:00:00 of that same clock.
using CivilSeconds = std::int64_t;
CivilSeconds CivilSecondsOf(int year, int month, int day, int hour, int minute, int second);
// "MM-DD-YYYY" and "HH:MM:SS" of `seconds`.
QString DateText(CivilSeconds seconds);
QString TimeText(CivilSeconds seconds);

class RecordTable {
public:
    RecordTable() = default;
    RecordTable(const RecordTable&) = delete;
    RecordTable& operator=(const RecordTable&) = delete;

    void setColumns(const std::vector<int>& ids);
    const std::vector<RecordColumn>& columns() const { return columns_; }
    // The position of column `id` among the file's columns; -1 when the file lacks it.
    int indexOf(int id) const;

    std::size_t rows() const { return key_.size(); }
    // The row's moment on the time axis, in civil seconds: rows written in the same second
    // are spread evenly across that second, the first at its start.
    double key(std::size_t row) const { return static_cast<double>(base_) + key_[row]; }
    // The second the row was written in, as the file says.
    CivilSeconds second(std::size_t row) const;
    double value(int columnIndex, std::size_t row) const { return columns_[columnIndex][row]; }
    // True while every row is at or after the one before it (the clock never went back).
    bool ordered() const { return ordered_; }

    // Appends a row written at `second` with one value per column, in column order.
    void append(CivilSeconds second, const double* values);
    // Spreads the rows of the last second read so far across it; called after every batch of
    // rows, as the next batch may still add rows to that second.
    void spreadLastSecond();

    std::size_t bytes() const;

private:
    std::vector<RecordColumn> columns_;
    CivilSeconds base_ = 0;    // the first row's second; keys are kept relative to it
    BlockArray<double> key_;   // relative keys
    std::size_t runStart_ = 0; // first row of the last second read
    CivilSeconds runSecond_ = 0;
    bool ordered_ = true;
};

} // namespace orvix
