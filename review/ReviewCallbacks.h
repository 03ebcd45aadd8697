// The review window at work: files read into it with a progress bar, charts of the chosen
// columns drawn for the span shown, statistics of every file and of the span, a cursor that
// reads the row under the mouse, files followed while they grow, and the exports.
#pragma once

#include "base/Clock.h"
#include "review/RecordReader.h"
#include "review/ReviewStatistics.h"
#include "review/ReviewWindow.h"

#include <QObject>
#include <QPointer>

#include <map>
#include <memory>
#include <vector>

class QCPItemStraightLine;
class QCustomPlot;
struct QCPRange;

namespace orvix {

class ConfigurationModel;

class ReviewSession : public QObject {
    Q_OBJECT
public:
    // `configuration` gives the set value and tolerance of a file whose sensor name a slot
    // carries; it may be null, and must outlive the session.
    explicit ReviewSession(const ConfigurationModel* configuration);
    ~ReviewSession() override;

    ReviewWindow* window() const { return window_.get(); }

    // Reads the files into the window, each to its present end.
    void addFiles(const QStringList& paths);

    std::size_t fileCount() const { return files_.size(); }
    const RecordReader& reader(std::size_t file) const { return *files_[file].reader; }

    // The charts, in the order of the grid: per chosen column, overlaid or one per file.
    std::vector<QCustomPlot*> charts() const;
    // Shows the span `from`..`to` (civil seconds) in the charts that show `file`, as dragging
    // and the mouse wheel do.
    void showSpan(std::size_t file, double from, double to);
    // Puts the cursor at `key` in the charts that show `file`, as the mouse does.
    void cursorAt(std::size_t file, double key);

    // What the statistics table shows, and what its CSV export writes.
    QList<StatisticsLine> statisticsLines() const;

    // Reads what was appended to every file since the last read; the follow check box does
    // this every second.
    void followFiles();

    // Writes every chart to `path`, or, with several charts, to `path` with the chart's name
    // before the extension; false with a message when one cannot be written.
    bool exportCharts(const QString& path, bool pdf);
    bool exportStatistics(const QString& path);

signals:
    void closed();

private:
    struct File {
        std::unique_ptr<RecordReader> reader;
        ReviewWindow::FileLine line;
    };
    struct Chart {
        QCustomPlot* plot;
        int columnId;
        std::vector<std::size_t> files; // shown in it
        int group;                      // charts of one group share their span
        QCPItemStraightLine* cursor = nullptr;
    };

    void connectWindow();
    bool loadFile(File& file, qint64 step);
    void showFileLine(std::size_t index);
    void takeConfiguredTolerance(std::size_t index);
    void chooseColumns();
    void buildCharts();
    void addChart(int row, int col, int columnId, std::vector<std::size_t> files, int group);
    void plotChart(Chart& chart);
    void plotAll();
    void spanChanged(int group, const QCPRange& range);
    void showWholeFiles();
    void showStatistics();
    void showMessages();
    void refresh();
    void followToggled(bool on);
    void addFileChosen();
    void exportChosen(bool pdf);
    void exportCsvChosen();
    void closeRequested();
    int groupOf(std::size_t file) const;
    KeySpan spanOf(int group) const;
    KeySpan wholeSpanOf(int group) const;
    std::optional<Tolerance> toleranceOf(std::size_t file) const;
    QString rowText(std::size_t file, std::size_t row) const;

    const ConfigurationModel* configuration_;
    std::unique_ptr<ReviewWindow> window_;
    std::vector<File> files_;
    std::vector<Chart> charts_;
    std::map<int, KeySpan> spans_; // of the groups the operator zoomed or panned
    bool syncing_ = false;         // spans being set by the program, not the operator
    bool loading_ = false;
    bool closing_ = false;
    ClockTimer followTimer_;
};

// A review window on `paths` that ends with its window (File > Open recording..., and
// `orvix --review FILE...`).
ReviewSession* OpenReviewWindow(const QStringList& paths, const ConfigurationModel* configuration);

// File > Open recording...: a file chosen, shown in a new review window.
void MenuOpenRecording(const ConfigurationModel* configuration);

// `orvix --review FILE...`: a review window on its own, judging by the start-up
// configuration, until it is closed. Needs a QApplication; returns the exit status.
int RunReviewWindow(const QStringList& paths);

} // namespace orvix
