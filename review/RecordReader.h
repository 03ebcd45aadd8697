// Reads a record file back, in steps, so that a large file can show its progress and a file
// still being written can be followed: every step reads only what was appended since the
// last one, and a last line without its line end waits for its end. Rows that are not whole
// (fields missing or surplus, a value that is not a number) are left out and reported with
// their line; all other rows are read.
#pragma once

#include "review/RecordTable.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <string>

namespace orvix {

// A line of the file that could not be read, with the reason.
struct ReadProblem {
    qint64 line = 0;
    QString reason;
};

class RecordReader {
public:
    explicit RecordReader(const QString& path);

    const QString& path() const { return path_; }
    const RecordHeaderInfo& header() const { return header_; }
    const RecordTable& table() const { return *table_; }

    // Reads at most `maxBytes` more of the file (or less, up to its present end). Returns
    // false once the file cannot be read as a record file at all (fatal() says why); the
    // rows read before stay. A file that has become shorter than what was read has been
    // started anew: the reader then starts again from its beginning (restarted() says so).
    bool read(qint64 maxBytes);
    // Reads to the present end of the file.
    bool readToEnd();

    bool atEnd() const { return position_ >= size_; }
    qint64 position() const { return position_; } // bytes read
    qint64 size() const { return size_; }         // the file's size at the last read

    // Why the file cannot be read; empty while it can.
    const QString& fatal() const { return fatal_; }
    // Lines left out, the first kKeptProblems of them, and how many there were in all.
    static constexpr int kKeptProblems = 100;
    const std::vector<ReadProblem>& problems() const { return problems_; }
    qint64 problemCount() const { return problemCount_; }
    // The header has been read up to the column names.
    bool headerComplete() const { return state_ == State::Rows; }
    // Bytes of a last line that has no line end yet.
    qint64 pendingBytes() const { return pending_.size(); }
    // Counts the restarts since the reader was made.
    int restarts() const { return restarts_; }

    // What a reader of a finished file has to say about its end: a header cut short, a last
    // line without its end. Empty when the file ended properly.
    QString endNotice() const;
    // "FILE, line N: reason" for each kept problem, then the count of further ones; the
    // fatal reason and the end notice with them.
    QStringList messages() const;

private:
    enum class State { Title, Header, Rows };

    void restart();
    void parse(const char* begin, const char* end);
    void takeLine(const char* begin, const char* end);
    void headerLine(const QByteArray& line);
    void columnLine(const QByteArray& line);
    void rowLine(const char* begin, const char* end);
    void problem(const QString& reason, qint64 line);
    void fail(const QString& reason);

    QString path_;
    std::unique_ptr<RecordTable> table_;
    RecordHeaderInfo header_;
    State state_ = State::Title;
    qint64 position_ = 0;
    qint64 size_ = 0;
    qint64 line_ = 0; // lines taken so far
    QByteArray pending_;
    bool skipping_ = false; // inside a line too long to be a row, until its end
    std::vector<ReadProblem> problems_;
    qint64 problemCount_ = 0;
    QString fatal_;
    int restarts_ = 0;
    std::vector<double> values_; // one row's values while it is parsed
    std::string lastMomentText_; // date, tab and time of the last row taken
    CivilSeconds lastMoment_ = 0;
};

} // namespace orvix
