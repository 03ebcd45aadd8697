/*
 * Converts between calendar date and time and a count of seconds, names the nine record columns,
 * and stores read-back rows. RecordTable keeps one relative time key per row plus one RecordColumn
 * per file column, all in BlockArrays. append closes the previous second when a new one begins,
 * spreading its rows across that second, and spreadLastSecond must be called again after each
 * batch for the second still open.
 */
#include "review/RecordTable.h"

#include <algorithm>
#include <cmath>

namespace orvix {

namespace {

constexpr int kPpColumnId = 7;

constexpr CivilSeconds kSecondsPerDay = 86400;

// Days since 01-01-1970 of a date of the proleptic Gregorian calendar.
std::int64_t DaysFromCivil(int year, int month, int day) {
    // The year is counted from March, so the leap day falls at its end. Worked example: year 1970,
    // month 1, day 1 gives y 1969, era 4, yearOfEra 369, dayOfYear 306, dayOfEra 135080, and
    // 4·146097 + 135080 − 719468 = 0.
    const std::int64_t y = year - (month <= 2 ? 1 : 0);
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yearOfEra = y - era * 400;
    const std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

struct Date {
    int year, month, day;
};

// The inverse of DaysFromCivil, working in 400-year eras of 146097 days; days 0 gives back
// 01-01-1970.
Date CivilFromDays(std::int64_t days) {
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const std::int64_t dayOfEra = days - era * 146097;
    const std::int64_t yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t mp = (5 * dayOfYear + 2) / 153;
    const int day = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
    const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    return {static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0)), month, day};
}

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    // Rounds toward minus infinity: FloorDiv(-1, 86400) is -1, whereas plain division gives 0.
    return a / b - ((a % b != 0 && (a < 0) != (b < 0)) ? 1 : 0);
}

QString TwoDigits(std::int64_t value) {
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

} // namespace

QString ColumnName(int id) {
    return QString::fromLatin1(RecordColumnName(id));
}

int ColumnIdOf(const QString& name) {
    // Linear search over the nine names; a name matching none, or differing in case, gives 0.
    for (int id = 1; id <= kReviewColumnCount; ++id)
        if (name == QLatin1String(RecordColumnName(id)))
            return id;
    return 0;
}

bool IsFractionColumn(int id) {
    return id == kGfColumnId || id == kPpColumnId;
}

void RecordColumn::push_back(double value) {
    if (fraction_)
        fractions_.push_back(value);
    else
        words_.push_back(static_cast<std::uint16_t>(value));
}

CivilSeconds CivilSecondsOf(int year, int month, int day, int hour, int minute, int second) {
    return DaysFromCivil(year, month, day) * kSecondsPerDay + hour * 3600 + minute * 60 + second;
}

QString DateText(CivilSeconds seconds) {
    // Floor division makes seconds -1 fall on the day before day 0 rather than on day 0.
    const Date date = CivilFromDays(FloorDiv(seconds, kSecondsPerDay));
    return QStringLiteral("%1-%2-%3")
        .arg(TwoDigits(date.month), TwoDigits(date.day))
        .arg(date.year, 4, 10, QLatin1Char('0'));
}

QString TimeText(CivilSeconds seconds) {
    // ofDay is always 0..86399, even for negative seconds; -1 gives 23:59:59.
    const std::int64_t ofDay = seconds - FloorDiv(seconds, kSecondsPerDay) * kSecondsPerDay;
    return QStringLiteral("%1:%2:%3")
        .arg(TwoDigits(ofDay / 3600), TwoDigits(ofDay / 60 % 60), TwoDigits(ofDay % 60));
}

void RecordTable::setColumns(const std::vector<int>& ids) {
    columns_.clear();
    for (int id : ids)
        columns_.emplace_back(id);
}

int RecordTable::indexOf(int id) const {
    for (std::size_t i = 0; i < columns_.size(); ++i)
        if (columns_[i].id() == id)
            return static_cast<int>(i);
    return -1;
}

CivilSeconds RecordTable::second(std::size_t row) const {
    // Keys spread within a second stay below the next whole second, so floor returns the row's own
    // second.
    return base_ + static_cast<CivilSeconds>(std::floor(key_[row]));
}

void RecordTable::append(CivilSeconds second, const double* values) {
    // The first row fixes base_, so keys stay small and a double keeps fine fractions of a second
    // even for large civil second counts.
    if (rows() == 0) {
        base_ = second;
        runSecond_ = second;
    } else if (second != runSecond_) {
        spreadLastSecond();
        // A second earlier than the current one clears ordered_ for good; a later row cannot set
        // it again.
        ordered_ = ordered_ && second > runSecond_;
        runStart_ = rows();
        runSecond_ = second;
    }
    // Stored as the whole second for now; spreadLastSecond later replaces it with a spread key.
    key_.push_back(static_cast<double>(second - base_));
    for (std::size_t c = 0; c < columns_.size(); ++c)
        columns_[c].push_back(values[c]);
}

void RecordTable::spreadLastSecond() {
    const std::size_t count = rows() - runStart_;
    const double start = static_cast<double>(runSecond_ - base_);
    // The last key of a crowded second must not round up into the next one.
    const double last = std::nextafter(start + 1.0, start);
    // For example, four rows at relative second 10 get keys 10, 10.25, 10.5 and 10.75.
    for (std::size_t i = 0; i < count; ++i)
        key_[runStart_ + i] =
            std::min(start + static_cast<double>(i) / static_cast<double>(count), last);
}

std::size_t RecordTable::bytes() const {
    // Counts whole blocks, including the unused part of each column's last block.
    std::size_t total = key_.bytes();
    for (const RecordColumn& column : columns_)
        total += column.bytes();
    return total;
}

} // namespace orvix
