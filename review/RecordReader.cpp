/*
 * Reads a record file in steps of at most a given size. Each step reopens the file, seeks to where
 * the last one stopped, prepends the kept unfinished last line and passes the bytes to parse.
 * Parse cuts out whole lines, and takeLine sends each through three states: title, header lines,
 * then rows. Rows that cannot be read are counted as problems and skipped, while a broken title or
 * header sets fatal_, which ends all further reading. The table is replaced and all counters reset
 * when the file turns out shorter than what was already read.
 */
#include "review/RecordReader.h"

#include <QFileInfo>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace orvix {

namespace {

// What one step reads from the file at a time.
constexpr qint64 kChunkBytes = 4 << 20;
// The longest line taken: far beyond any header line or row the program writes (nine
// columns of at most 16 characters), and small enough that a file without line ends never
// fills the memory.
constexpr qsizetype kMaxLineBytes = 64 * 1024;
// How much of an unreadable field a message quotes.
constexpr qsizetype kQuotedChars = 24;

constexpr char kTitle[] = "\t\tData Monitoring Results";
constexpr qsizetype kTitleLength = sizeof(kTitle) - 1;
// The largest 16-bit value, matching the width in which RecordColumn keeps whole-number columns.
constexpr std::uint64_t kMaxWord = 65535;

QString NotARecordFile() {
    return QStringLiteral("is not a record file: line 1 is not the title \"Data Monitoring "
                          "Results\"");
}

QString LongLine() {
    return QStringLiteral("longer than %1 bytes without a line end").arg(kMaxLineBytes);
}

// For example, a 30-character field is shown as its first 24 characters followed by "..." inside
// the quotes.
QString Quoted(const char* begin, const char* end) {
    const QString text = QString::fromUtf8(begin, end - begin);
    return QLatin1Char('"') +
           (text.size() > kQuotedChars ? text.left(kQuotedChars) + QStringLiteral("...") : text) +
           QLatin1Char('"');
}

// Wraps the prefix without copying it, so no header check allocates.
bool StartsWith(const QByteArray& line, const char* prefix) {
    return line.startsWith(QByteArray::fromRawData(prefix, qsizetype(std::strlen(prefix))));
}

// Two or four digits at `p` as a number; -1 when one is not a digit.
int Digits(const char* p, int count) {
    // A sign, a space or any other non-digit gives -1, which the range checks of ParseMoment then
    // reject.
    int value = 0;
    for (int i = 0; i < count; ++i) {
        if (p[i] < '0' || p[i] > '9')
            return -1;
        value = value * 10 + (p[i] - '0');
    }
    return value;
}

int DaysInMonth(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Gregorian rule: year 1900 is not a leap year (divisible by 100), year 2000 is (divisible by
    // 400).
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

// "MM-DD-YYYY" "HH:MM:SS"; false when either is not a valid one.
bool ParseMoment(const char* date, std::size_t dateLength, const char* time, std::size_t timeLength,
                 CivilSeconds& moment, bool& dateOk) {
    // dateOk is reported back even when the time is bad, so the caller can say which of the two
    // fields failed; the lengths and separator positions are checked before any digit is read.
    dateOk = dateLength == 10 && date[2] == '-' && date[5] == '-';
    const int month = dateOk ? Digits(date, 2) : -1;
    const int day = dateOk ? Digits(date + 3, 2) : -1;
    const int year = dateOk ? Digits(date + 6, 4) : -1;
    // Digits yields -1 for a bad field, which fails these ranges; month is checked before
    // DaysInMonth uses it as an index.
    dateOk = month >= 1 && month <= 12 && year >= 0 && day >= 1 && day <= DaysInMonth(year, month);
    if (!dateOk)
        return false;
    // Reached only with a valid date, so a false return here leaves dateOk true.
    if (timeLength != 8 || time[2] != ':' || time[5] != ':')
        return false;
    const int hour = Digits(time, 2), minute = Digits(time + 3, 2), second = Digits(time + 6, 2);
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
        return false;
    moment = CivilSecondsOf(year, month, day, hour, minute, second);
    return true;
}

bool ParseValue(bool fraction, const char* begin, const char* end, double& value) {
    if (fraction) {
        // Fixed format takes no exponent; the whole field must be used and infinities are refused,
        // so an empty field or trailing text fails.
        const auto [ptr, ec] = std::from_chars(begin, end, value, std::chars_format::fixed);
        return ec == std::errc() && ptr == end && std::isfinite(value);
    }
    // from_chars takes no sign, so a negative value fails; parsing into 64 bits lets a too-large
    // value fail the kMaxWord check rather than overflow.
    std::uint64_t word = 0;
    const auto [ptr, ec] = std::from_chars(begin, end, word);
    value = static_cast<double>(word);
    return ec == std::errc() && ptr == end && word <= kMaxWord;
}

} // namespace

// The table exists from the start, so table() can be used before any read.
RecordReader::RecordReader(const QString& path)
    : path_(path), table_(std::make_unique<RecordTable>()) {}

// Used when the file has become shorter than position_: everything read so far is dropped and the
// file is parsed again from byte 0. fatal_ is not cleared here.
void RecordReader::restart() {
    table_ = std::make_unique<RecordTable>();
    header_ = {};
    state_ = State::Title;
    position_ = 0;
    line_ = 0;
    pending_.clear();
    skipping_ = false;
    problems_.clear();
    problemCount_ = 0;
    lastMomentText_.clear();
    ++restarts_;
}

bool RecordReader::readToEnd() {
    return read(std::numeric_limits<qint64>::max());
}

bool RecordReader::read(qint64 maxBytes) {
    if (!fatal_.isEmpty())
        return false;
    // Opened anew for every read, as the writer does for every row: a file that was
    // replaced under its name is read as it is now.
    // Only a regular file is opened: a FIFO would wait for a writer for good.
    if (!QFileInfo(path_).isFile()) {
        fail(QFileInfo::exists(path_) ? QStringLiteral("is not a file")
                                      : QStringLiteral("does not exist"));
        return false;
    }
    QFile file(path_);
    if (!file.open(QIODevice::ReadOnly)) {
        fail(QStringLiteral("cannot be opened: %1").arg(file.errorString()));
        return false;
    }
    size_ = file.size();
    // A shorter file means it was started anew under the same name, not merely appended to.
    if (size_ < position_)
        restart();
    if (!file.seek(position_)) {
        fail(QStringLiteral("cannot be read: %1").arg(file.errorString()));
        return false;
    }
    QByteArray buffer;
    while (maxBytes > 0 && position_ < size_ && fatal_.isEmpty()) {
        // Each step takes the smallest of the chunk size, the remaining budget and what is left of
        // the file; readToEnd passes the largest qint64, so only the file limits it.
        const qint64 want = std::min({kChunkBytes, maxBytes, size_ - position_});
        // The unfinished line from the previous step goes first, so a line split across two reads
        // is parsed as one.
        buffer = pending_;
        const qsizetype kept = buffer.size();
        buffer.resize(kept + want);
        const qint64 got = file.read(buffer.data() + kept, want);
        if (got <= 0) {
            // Cut shorter than its size said, between two looks: taken up at the next read.
            size_ = position_;
            break;
        }
        buffer.resize(kept + got);
        pending_.clear();
        position_ += got;
        maxBytes -= got;
        parse(buffer.constData(), buffer.constData() + buffer.size());
    }
    // Rows of the last second may still grow in a later read, so they are spread again after every
    // step.
    table_->spreadLastSecond();
    return fatal_.isEmpty();
}

void RecordReader::parse(const char* begin, const char* end) {
    const char* p = begin;
    while (p < end && fatal_.isEmpty()) {
        // Only whole lines are taken here; bytes after the last newline stay for the code below.
        const char* lineEnd = static_cast<const char*>(std::memchr(p, '\n', end - p));
        if (!lineEnd)
            break;
        // The newline ending a line already reported as too long only closes it and counts it; its
        // bytes are not parsed.
        if (skipping_) {
            skipping_ = false;
            ++line_;
        } else {
            takeLine(p, lineEnd);
        }
        p = lineEnd + 1;
    }
    if (!fatal_.isEmpty() || skipping_)
        return;
    // A file that is not a record file is known by its first bytes; waiting for the end of
    // its first line could mean reading all of it.
    if (state_ == State::Title && end - p >= kTitleLength &&
        !StartsWith(QByteArray::fromRawData(p, end - p), kTitle)) {
        fail(NotARecordFile());
        return;
    }
    // Once a too-long tail is reported, its bytes are dropped rather than kept, so memory stays
    // bounded while the next reads run on to its newline.
    if (end - p > kMaxLineBytes) {
        problem(LongLine(), line_ + 1);
        skipping_ = true;
        return;
    }
    pending_ = QByteArray(p, end - p);
}

void RecordReader::takeLine(const char* begin, const char* end) {
    ++line_;
    // A long line with its newline already present is reported and skipped at once, without
    // skipping_.
    if (end - begin > kMaxLineBytes) {
        problem(LongLine(), line_);
        return;
    }
    // Rows end in CR LF; dropping the CR leaves the last field clean.
    if (end > begin && end[-1] == '\r')
        --end;
    switch (state_) {
    case State::Title:
        if (!StartsWith(QByteArray::fromRawData(begin, end - begin), kTitle))
            fail(NotARecordFile());
        // Advancing after a failed title is harmless: a fatal reason stops parse before the next
        // line.
        state_ = State::Header;
        break;
    case State::Header:
        headerLine(QByteArray(begin, end - begin));
        break;
    case State::Rows:
        rowLine(begin, end);
        break;
    }
}

// Header lines may come in any order; only the column line moves on to rows, and any unknown line
// ends reading.
void RecordReader::headerLine(const QByteArray& line) {
    static const char kSensor[] = "Sensor:\t";
    static const char kParameter[] = "Parameter ";
    if (line.isEmpty())
        return;
    if (StartsWith(line, "Date\tTime")) {
        columnLine(line);
    } else if (StartsWith(line, kSensor)) {
        // Everything after the tab is the sensor name.
        header_.sensorName = QString::fromUtf8(line.mid(sizeof(kSensor) - 1));
    } else if (StartsWith(line, kParameter) && line.indexOf(":\t") > 0) {
        const qsizetype colon = line.indexOf(":\t");
        bool ok = false;
        // The number between "Parameter " and ":\t" becomes k; text that is not a number gives k 0
        // rather than a failure.
        const int k =
            line.mid(sizeof(kParameter) - 1, colon - qsizetype(sizeof(kParameter) - 1)).toInt(&ok);
        header_.parameters.push_back({ok ? k : 0, QString::fromUtf8(line.mid(colon + 2))});
    } else {
        fail(QStringLiteral("line %1: %2 is not a header line (Sensor, Parameter or the column "
                            "names Date, Time, ...); the header is cut short or damaged")
                 .arg(line_)
                 .arg(Quoted(line.constData(), line.constData() + line.size())));
    }
}

void RecordReader::columnLine(const QByteArray& line) {
    QList<QByteArray> names = line.split('\t');
    // The header line ends in a tab, which split turns into a trailing empty name.
    if (names.size() > 2 && names.last().isEmpty())
        names.removeLast();
    std::vector<int> ids;
    for (qsizetype i = 2; i < names.size(); ++i) {
        const int id = ColumnIdOf(QString::fromLatin1(names[i]));
        // Ids must rise strictly, so a name out of the file's fixed order or given twice fails;
        // for example CH_DIR (2) after NORM (4) is refused.
        if (id == 0 || (!ids.empty() && id <= ids.back())) {
            fail(QStringLiteral("line %1: %2 is not a column of a record file in its place")
                     .arg(line_)
                     .arg(Quoted(names[i].constData(), names[i].constData() + names[i].size())));
            return;
        }
        ids.push_back(id);
    }
    // Date is known to come first from the prefix check in headerLine; Time is checked here.
    if (names.size() < 2 || names[1] != "Time") {
        fail(
            QStringLiteral("line %1: the column names do not begin with Date and Time").arg(line_));
        return;
    }
    header_.columns = ids;
    table_->setColumns(ids);
    // values_ is sized once here and reused for every row.
    values_.assign(ids.size(), 0.0);
    state_ = State::Rows;
}

void RecordReader::rowLine(const char* begin, const char* end) {
    const std::size_t columns = values_.size();
    // With three columns a row has five fields: date, time and three values.
    const std::size_t expected = 2 + columns;
    // Every row but one whose last column is TEMP ends with a tab: no field follows it.
    if (end > begin && end[-1] == '\t')
        --end;
    const char* field[kReviewColumnCount + 3];
    const char* fieldEnd[kReviewColumnCount + 3];
    std::size_t count = 0;
    // Pointers are stored only for the first expected fields, so extra fields are counted without
    // writing past the arrays.
    for (const char* p = begin;; ++count) {
        const char* tab = static_cast<const char*>(std::memchr(p, '\t', end - p));
        if (count < expected) {
            field[count] = p;
            fieldEnd[count] = tab ? tab : end;
        }
        if (!tab)
            break;
        p = tab + 1;
    }
    // The field after the last tab counts too: four tabs give five fields.
    ++count;
    if (count != expected) {
        problem(QStringLiteral("%1 fields where the column names give %2").arg(count).arg(expected),
                line_);
        return;
    }
    // Rows of one second carry the same date and time: those are parsed once.
    const std::size_t momentLength = std::size_t(fieldEnd[1] - field[0]);
    // The span from the date's start to the time's end includes the tab between them, so date and
    // time are compared in one memcmp.
    const bool sameMoment = momentLength == lastMomentText_.size() &&
                            std::memcmp(field[0], lastMomentText_.data(), momentLength) == 0;
    CivilSeconds moment = lastMoment_;
    bool dateOk = false;
    if (!sameMoment && !ParseMoment(field[0], fieldEnd[0] - field[0], field[1],
                                    fieldEnd[1] - field[1], moment, dateOk)) {
        problem(
            dateOk
                ? QStringLiteral("the time %1 is not HH:MM:SS").arg(Quoted(field[1], fieldEnd[1]))
                : QStringLiteral("the date %1 is not MM-DD-YYYY")
                      .arg(Quoted(field[0], fieldEnd[0])),
            line_);
        return;
    }
    for (std::size_t c = 0; c < columns; ++c) {
        const int id = header_.columns[c];
        // The row is rejected at its first bad value; table_ receives nothing, so the columns stay
        // the same length.
        if (!ParseValue(IsFractionColumn(id), field[c + 2], fieldEnd[c + 2], values_[c])) {
            problem(QStringLiteral("%1 %2 is not %3")
                        .arg(ColumnName(id), Quoted(field[c + 2], fieldEnd[c + 2]),
                             IsFractionColumn(id) ? QStringLiteral("a number")
                                                  : QStringLiteral("a whole number 0..65535")),
                    line_);
            return;
        }
    }
    // The remembered moment is updated only after the whole row is accepted, so a rejected row
    // never becomes the reference.
    if (!sameMoment) {
        lastMomentText_.assign(field[0], momentLength);
        lastMoment_ = moment;
    }
    table_->append(moment, values_.data());
}

void RecordReader::problem(const QString& reason, qint64 line) {
    ++problemCount_;
    // Every problem is counted, but only the first kKeptProblems are kept with their text.
    if (problems_.size() < kKeptProblems)
        problems_.push_back({line, reason});
}

void RecordReader::fail(const QString& reason) {
    fatal_ = reason;
}

QString RecordReader::endNotice() const {
    if (!fatal_.isEmpty())
        return {};
    // position_ 0 after a successful read means the file had no bytes.
    if (position_ == 0)
        return QStringLiteral("is empty");
    // The line number counts an unfinished line in pending_ as one more line.
    if (state_ != State::Rows)
        return QStringLiteral("the header is cut short: the file ends at line %1, before the "
                              "column names")
            .arg(line_ + (pending_.isEmpty() ? 0 : 1));
    // A tail being skipped as too long is also a line with no end yet.
    if (!pending_.isEmpty() || skipping_)
        return QStringLiteral("line %1 has no line end: cut short or still being written, it is "
                              "not shown")
            .arg(line_ + 1);
    return {};
}

QStringList RecordReader::messages() const {
    QStringList lines;
    if (!fatal_.isEmpty())
        lines << QStringLiteral("%1: %2").arg(path_, fatal_);
    for (const ReadProblem& p : problems_)
        lines << QStringLiteral("%1, line %2: %3 (row left out)")
                     .arg(path_)
                     .arg(p.line)
                     .arg(p.reason);
    // For example, 130 problems give 100 kept lines and "30 more rows left out".
    if (problemCount_ > qint64(problems_.size()))
        lines << QStringLiteral("%1: %2 more rows left out")
                     .arg(path_)
                     .arg(problemCount_ - qint64(problems_.size()));
    if (const QString notice = endNotice(); !notice.isEmpty())
        lines << QStringLiteral("%1: %2").arg(path_, notice);
    return lines;
}

} // namespace orvix
