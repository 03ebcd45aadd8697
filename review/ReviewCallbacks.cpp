/*
 * Owns a review window and the record readers of the files shown in it, and keeps charts,
 * statistics and cursor in step with those files. addFiles reads each file in steps while the
 * window keeps handling events, then chooseColumns and buildCharts lay out one chart per chosen
 * column, either overlaid or one per file. Charts in one group share an x span: the span the
 * operator zoomed to, kept in spans_, or else the whole key span of the group's files. Any span or
 * tolerance change replots the affected charts and recomputes the statistics. While follow is
 * checked a timer re-reads the growing files, and a close during a load is reported by addFiles
 * once the current step ends.
 */
#include "review/ReviewCallbacks.h"

#include "base/AppState.h"
#include "base/EventWait.h"
#include "base/RegularFile.h"
#include "config/ConfigurationModel.h"
#include "monitor/RunConfiguration.h"
#include "monitor/SensorEvaluation.h"
#include "review/ReviewSummary.h"
#include "toolkit/ChartLibrary.h"
#include "toolkit/Popups.h"
#include "toolkit/ShowValue.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>

#include <algorithm>

namespace orvix {

namespace {

// Bytes read between two updates of the progress bar: some tenths of a second.
constexpr qint64 kLoadStep = 16 << 20;
// Bytes a file may grow by between two looks and still be read at one look; more is read at
// the following looks, so the window keeps answering.
constexpr qint64 kFollowStep = 64 << 20;
constexpr double kFollowInterval = 1.0; // seconds between two looks at growing files
// Points per chart when its width is not known yet (a window not shown).
constexpr int kDefaultBuckets = 1000;
// Room above and below the values and limits a chart shows, as a share of their range.
constexpr double kValueMargin = 0.05;
// Alpha of the fill between a file's tolerance limits, on QColor's 0..255 scale; it is applied
// after the limit pens are set, so the dotted lines stay opaque.
constexpr int kBandAlpha = 50;

// Cycled by file index, so with eight colours the ninth file (index 8) is blue again, like the
// first.
const QColor kFileColours[] = {Qt::blue,     Qt::darkRed,    Qt::darkGreen, Qt::darkMagenta,
                               Qt::darkCyan, Qt::darkYellow, Qt::black,     Qt::red};

// The same index always yields the same colour, so a file's graph and its tolerance band match in
// every chart and arrangement.
QColor FileColour(std::size_t file) {
    return kFileColours[file % std::size(kFileColours)];
}

// Fraction columns use the statistics format; all other columns are rounded to whole numbers, so
// 12.6 shows as "13".
QString ValueText(int columnId, double value) {
    return IsFractionColumn(columnId) ? StatisticsNumber(value) : QString::number(value, 'f', 0);
}

// A chart name usable in a file name.
QString FileNamePart(QString text) {
    // Anything but letters, digits and '-' becomes '_', so "Sensor A/1" turns into "Sensor_A_1".
    for (QChar& c : text)
        if (!c.isLetterOrNumber() && c != QLatin1Char('-'))
            c = QLatin1Char('_');
    return text;
}

// The table takes ownership of the new item. The same text is also set as its accessible text.
void SetCell(QTableWidget* table, int row, int column, const QString& text) {
    auto* item = new QTableWidgetItem(text);
    item->setData(Qt::AccessibleTextRole, text);
    table->setItem(row, column, item);
}

} // namespace

// The timer callback looks at the files, then starts the timer again only while the follow box is
// still checked.
ReviewSession::ReviewSession(const ConfigurationModel* configuration)
    : configuration_(configuration), window_(std::make_unique<ReviewWindow>()),
      followTimer_([this] {
          followFiles();
          if (window_->follow->isChecked())
              followTimer_.start(kFollowInterval);
      }) {
    connectWindow();
    // With no files yet, every column box is disabled and none gets checked.
    chooseColumns();
}

ReviewSession::~ReviewSession() = default;

// Connections live as long as the window, which the session owns.
void ReviewSession::connectWindow() {
    ReviewWindow* w = window_.get();
    connect(w, &Panel::closeRequested, this, &ReviewSession::closeRequested);
    connect(w->buttonAddFile, &QPushButton::clicked, this, &ReviewSession::addFileChosen);
    connect(w->buttonWholeFile, &QPushButton::clicked, this, &ReviewSession::showWholeFiles);
    connect(w->buttonExportPng, &QPushButton::clicked, this, [this] { exportChosen(false); });
    connect(w->buttonExportPdf, &QPushButton::clicked, this, [this] { exportChosen(true); });
    connect(w->buttonExportCsv, &QPushButton::clicked, this, &ReviewSession::exportCsvChosen);
    connect(w->follow, &QCheckBox::toggled, this, &ReviewSession::followToggled);
    // Group numbers mean file indexes side by side but are always 0 when overlaid, so stored zooms
    // are dropped before the charts are rebuilt.
    connect(w->arrangement, &QComboBox::currentIndexChanged, this, [this] {
        spans_.clear();
        buildCharts();
    });
    // Column boxes are indexed from 1 to kReviewColumnCount, and any toggle rebuilds every chart.
    for (int id = 1; id <= kReviewColumnCount; ++id)
        connect(w->column[id], &QCheckBox::toggled, this, &ReviewSession::buildCharts);
}

void ReviewSession::addFiles(const QStringList& paths) {
    // Disabled so no second addFiles can start while loadFile processes events.
    window_->buttonAddFile->setEnabled(false);
    for (const QString& path : paths) {
        // The file line is labelled from 1, while files_ and the table rows count from 0.
        File file{std::make_unique<RecordReader>(path),
                  window_->addFileLine(int(files_.size()) + 1)};
        // The result is not checked, so a file is kept with whatever rows were read.
        loadFile(file, kLoadStep);
        files_.push_back(std::move(file));
        showFileLine(files_.size() - 1);
        takeConfiguredTolerance(files_.size() - 1);
        // closeRequested can set closing_ during the event processing inside loadFile; any
        // remaining paths are then skipped.
        if (closing_)
            break;
    }
    window_->buttonAddFile->setEnabled(true);
    if (closing_) {
        // closeRequested did not emit while loading_ was set, so the close is reported here. After
        // this the session may be deleted or the application quit, hence the immediate return.
        emit closed();
        return;
    }
    // New files may bring columns that were not present before.
    chooseColumns();
    buildCharts();
    showMessages();
}

// Reads `step` bytes per call and updates the bar to position as a percentage of size, so 48 MiB
// of a 200 MiB file shows 24. An empty file's size counts as 1 to avoid dividing by zero.
bool ReviewSession::loadFile(File& file, qint64 step) {
    loading_ = true;
    window_->progress->setValue(0);
    window_->progress->setVisible(true);
    bool ok = true;
    do {
        ok = file.reader->read(step);
        const qint64 size = std::max<qint64>(file.reader->size(), 1);
        window_->progress->setValue(int(100 * file.reader->position() / size));
        // This lets the bar repaint and the close button act mid-load.
        ProcessSystemEvents();
    } while (ok && !file.reader->atEnd() && !closing_);
    window_->progress->setVisible(false);
    loading_ = false;
    return ok;
}

// The table row equals the file index. The tolerance controls are enabled only when the file has
// the kGfColumnId column, and toleranceOf treats disabled controls as no tolerance.
void ReviewSession::showFileLine(std::size_t index) {
    const File& file = files_[index];
    const RecordReader& reader = *file.reader;
    const int row = int(index);
    QStringList parameters;
    for (const HeaderParameter& p : reader.header().parameters)
        parameters << QStringLiteral("%1: %2").arg(p.k).arg(p.text);
    SetCell(window_->files, row, ReviewWindow::FileName, QFileInfo(reader.path()).fileName());
    SetCell(window_->files, row, ReviewWindow::Sensor, reader.header().sensorName);
    SetCell(window_->files, row, ReviewWindow::Parameters, parameters.join(QStringLiteral("; ")));
    SetCell(window_->files, row, ReviewWindow::Rows, QString::number(reader.table().rows()));
    const bool hasGf = reader.table().indexOf(kGfColumnId) >= 0;
    for (QWidget* control :
         {static_cast<QWidget*>(file.line.judge), static_cast<QWidget*>(file.line.setvalue),
          static_cast<QWidget*>(file.line.tolerance)})
        control->setEnabled(hasGf);
}

// The configuration's values are taken once, when the file is added; the operator may
// change them afterwards.
void ReviewSession::takeConfiguredTolerance(std::size_t index) {
    const File& file = files_[index];
    // A null configuration or a sensor with no configured tolerance leaves the controls as they
    // are.
    if (const auto configured =
            configuration_ ? ConfiguredTolerance(*configuration_, file.reader->header().sensorName)
                           : std::nullopt) {
        ShowChecked(file.line.judge, true);
        ShowValue(file.line.setvalue, configured->setvalue);
        ShowValue(file.line.tolerance, configured->tolerance);
    }
    // Connected only after the values are set, so filling them in does not trigger a refresh. This
    // runs once per file, from addFiles.
    connect(file.line.judge, &QCheckBox::toggled, this, &ReviewSession::refresh);
    connect(file.line.setvalue, &QDoubleSpinBox::valueChanged, this, &ReviewSession::refresh);
    connect(file.line.tolerance, &QDoubleSpinBox::valueChanged, this, &ReviewSession::refresh);
}

std::optional<Tolerance> ReviewSession::toleranceOf(std::size_t file) const {
    const ReviewWindow::FileLine& line = files_[file].line;
    // No limits when the file lacks the column or judging is unchecked.
    if (!line.judge->isEnabled() || !line.judge->isChecked())
        return std::nullopt;
    return Tolerance{line.setvalue->value(), line.tolerance->value()};
}

// A column box is enabled when any file has that column. The operator's choice is kept if any
// enabled box is checked.
void ReviewSession::chooseColumns() {
    bool anyChosen = false;
    for (int id = 1; id <= kReviewColumnCount; ++id) {
        const bool present = std::any_of(files_.begin(), files_.end(), [id](const File& f) {
            return f.reader->table().indexOf(id) >= 0;
        });
        window_->column[id]->setEnabled(present);
        anyChosen = anyChosen || (present && window_->column[id]->isChecked());
    }
    if (anyChosen)
        return;
    // Nothing chosen yet: the gloss factor, else the first column there is.
    for (int id : {kGfColumnId, 1, 2, 3, 4, 5, 7, 8, 9}) {
        if (window_->column[id]->isEnabled()) {
            ShowChecked(window_->column[id], true);
            return;
        }
    }
}

int ReviewSession::groupOf(std::size_t file) const {
    // Side by side, each file is its own group (its index); overlaid, every file is in group 0.
    return window_->arrangement->currentIndex() == ReviewWindow::SideBySide ? int(file) : 0;
}

// The charts are rebuilt from scratch: one grid row per chosen column. Side by side, a file sits
// in grid column f, so a file lacking a column leaves that cell empty.
void ReviewSession::buildCharts() {
    window_->clearCharts();
    charts_.clear();
    const bool sideBySide = window_->arrangement->currentIndex() == ReviewWindow::SideBySide;
    int row = 0;
    for (int id = 1; id <= kReviewColumnCount; ++id) {
        if (!window_->column[id]->isEnabled() || !window_->column[id]->isChecked())
            continue;
        std::vector<std::size_t> showing;
        for (std::size_t f = 0; f < files_.size(); ++f)
            if (files_[f].reader->table().indexOf(id) >= 0)
                showing.push_back(f);
        if (sideBySide)
            for (std::size_t f : showing)
                addChart(row, int(f), id, {f}, groupOf(f));
        else if (!showing.empty())
            addChart(row, 0, id, showing, 0);
        ++row;
    }
    for (QPushButton* button : {window_->buttonExportPng, window_->buttonExportPdf})
        button->setEnabled(!charts_.empty());
    // Plotting comes first; statistics come after.
    plotAll();
    showStatistics();
}

void ReviewSession::addChart(int row, int col, int columnId, std::vector<std::size_t> files,
                             int group) {
    // A single-file chart has the file's number in its accessible role and the sensor name in its
    // axis label.
    const bool single =
        files.size() == 1 && window_->arrangement->currentIndex() == ReviewWindow::SideBySide;
    const QString role =
        single
            ? QStringLiteral("chart %1 of file %2").arg(ColumnName(columnId)).arg(files.front() + 1)
            : QStringLiteral("chart %1").arg(ColumnName(columnId));
    QCustomPlot* plot = window_->addChart(row, col, role);
    plot->yAxis->setLabel(
        single ? QStringLiteral("%1 %2").arg(files_[files.front()].reader->header().sensorName,
                                             ColumnName(columnId))
               : ColumnName(columnId));
    // A vertical line owned by the plot, hidden until the mouse first moves over the chart.
    auto* cursor = new QCPItemStraightLine(plot);
    cursor->setVisible(false);
    cursor->setPen(QPen(Qt::gray, 1, Qt::DashLine));
    charts_.push_back({plot, columnId, std::move(files), group, cursor});
    // Each x-range change reports the chart's group; spanChanged ignores it while syncing_ is set.
    connect(plot->xAxis, qOverload<const QCPRange&>(&QCPAxis::rangeChanged), this,
            [this, group](const QCPRange& range) { spanChanged(group, range); });
    // The chart's first file stands for its group when the cursor is placed.
    const std::size_t first = charts_.back().files.front();
    connect(plot, &QCustomPlot::mouseMove, this, [this, plot, first](QMouseEvent* event) {
        cursorAt(first, plot->xAxis->pixelToCoord(event->position().x()));
    });
}

// The union of the key spans of the group's files, e.g. 100..400 and 250..600 give 100..600. Files
// with no span are skipped, and no span at all gives 0..1.
KeySpan ReviewSession::wholeSpanOf(int group) const {
    std::optional<KeySpan> whole;
    for (std::size_t f = 0; f < files_.size(); ++f) {
        const std::optional<KeySpan> span = KeySpanOf(files_[f].reader->table());
        if (groupOf(f) != group || !span)
            continue;
        whole = whole ? KeySpan{std::min(whole->from, span->from), std::max(whole->to, span->to)}
                      : span;
    }
    if (!whole)
        return {0.0, 1.0};
    // A single second still gets a span to show.
    return whole->to > whole->from ? *whole : KeySpan{whole->from, whole->from + 1.0};
}

KeySpan ReviewSession::spanOf(int group) const {
    const auto zoomed = spans_.find(group);
    return zoomed != spans_.end() ? zoomed->second : wholeSpanOf(group);
}

void ReviewSession::plotChart(Chart& chart) {
    QCustomPlot* plot = chart.plot;
    plot->clearGraphs();
    const KeySpan span = spanOf(chart.group);
    // One bucket per pixel of plot width, so ChartPointsOf returns about as many points as can be
    // drawn.
    const int buckets = plot->axisRect()->width() > 0 ? plot->axisRect()->width() : kDefaultBuckets;
    std::optional<QCPRange> values;
    // Widens the y range to take in each value, starting from the first one seen.
    auto include = [&values](double value) {
        values = values ? QCPRange(std::min(values->lower, value), std::max(values->upper, value))
                        : QCPRange(value, value);
    };
    for (std::size_t f : chart.files) {
        const RecordTable& table = files_[f].reader->table();
        const ChartPoints points =
            ChartPointsOf(table, table.indexOf(chart.columnId), span, buckets);
        QCPGraph* graph = plot->addGraph();
        graph->setName(files_[f].reader->header().sensorName);
        graph->setPen(QPen(FileColour(f)));
        // The last argument tells QCustomPlot whether the keys are already sorted, so it can skip
        // sorting them.
        graph->setData(points.keys, points.values, table.ordered());
        std::for_each(points.values.begin(), points.values.end(), include);
        // Limits are drawn only on the kGfColumnId chart.
        const auto tolerance = chart.columnId == kGfColumnId ? toleranceOf(f) : std::nullopt;
        const auto keys = KeySpanOf(table);
        if (!tolerance || !keys)
            continue;
        // Drawn as flat lines over the file's whole key span, with the lower graph filled up to
        // the upper one.
        const ToleranceLimits limits = ToleranceLimitsOf(tolerance->setvalue, tolerance->tolerance);
        QCPGraph* upper = plot->addGraph();
        QCPGraph* lower = plot->addGraph();
        upper->setData({keys->from, keys->to}, {limits.upper, limits.upper}, true);
        lower->setData({keys->from, keys->to}, {limits.lower, limits.lower}, true);
        QColor band = FileColour(f);
        upper->setPen(QPen(band, 1, Qt::DotLine));
        lower->setPen(QPen(band, 1, Qt::DotLine));
        band.setAlpha(kBandAlpha);
        lower->setBrush(band);
        lower->setChannelFillGraph(upper);
        for (QCPGraph* limit : {upper, lower})
            limit->removeFromLegend();
        // Limits count in the y range, so the band stays in view even when the values lie far from
        // it.
        include(limits.upper);
        include(limits.lower);
    }
    plot->legend->setVisible(chart.files.size() > 1);
    // Without this, setRange would fire rangeChanged and spanChanged would record the program's
    // span as an operator zoom.
    syncing_ = true;
    plot->xAxis->setRange(span.from, span.to);
    syncing_ = false;
    if (values) {
        // Adds 5 % of the range, but at least 1: values 10..30 give 9..31, while 0.2..0.4 give
        // -0.8..1.4.
        const double margin = std::max(values->size() * kValueMargin, 1.0);
        plot->yAxis->setRange(values->lower - margin, values->upper + margin);
    }
    // Queued, so the several replots of one pass are drawn once.
    plot->replot(QCustomPlot::rpQueuedReplot);
}

void ReviewSession::plotAll() {
    for (Chart& chart : charts_)
        plotChart(chart);
}

// Records the operator's zoom or pan for the group, then replots every chart in it. That includes
// the source chart, which gets new buckets for the narrower span.
void ReviewSession::spanChanged(int group, const QCPRange& range) {
    if (syncing_)
        return;
    spans_[group] = {range.lower, range.upper};
    for (Chart& chart : charts_)
        if (chart.group == group)
            plotChart(chart);
    showStatistics();
}

void ReviewSession::showSpan(std::size_t file, double from, double to) {
    for (const Chart& chart : charts_)
        if (chart.group == groupOf(file)) {
            // Setting the first chart's range fires spanChanged, which spreads the span to the
            // rest of the group. When no chart shows the file's group, nothing happens.
            chart.plot->xAxis->setRange(from, to);
            return;
        }
}

void ReviewSession::showWholeFiles() {
    // Back to each group's whole span.
    spans_.clear();
    refresh();
}

// Replots and recomputes without rebuilding the charts.
void ReviewSession::refresh() {
    plotAll();
    showStatistics();
}

QString ReviewSession::rowText(std::size_t file, std::size_t row) const {
    const RecordReader& reader = *files_[file].reader;
    const RecordTable& table = reader.table();
    const CivilSeconds second = table.second(row);
    // Yields "sensor: date time", then two spaces and "column value" for each column of the table.
    QString text = QStringLiteral("%1: %2 %3")
                       .arg(reader.header().sensorName, DateText(second), TimeText(second));
    for (std::size_t c = 0; c < table.columns().size(); ++c) {
        const int id = table.columns()[c].id();
        text +=
            QStringLiteral("  %1 %2").arg(ColumnName(id), ValueText(id, table.value(int(c), row)));
    }
    return text;
}

void ReviewSession::cursorAt(std::size_t file, double key) {
    const int group = groupOf(file);
    // The key is snapped to the nearest row of this file. With no row near it, the cursor and text
    // stay as they were.
    const std::optional<std::size_t> row = RowNear(files_[file].reader->table(), key);
    if (!row)
        return;
    const double rowKey = files_[file].reader->table().key(*row);
    QStringList texts;
    for (std::size_t f = 0; f < files_.size(); ++f)
        if (groupOf(f) == group)
            if (const auto near = RowNear(files_[f].reader->table(), rowKey))
                texts << rowText(f, *near);
    ShowText(window_->cursor, texts.join(QStringLiteral("   |   ")));
    for (Chart& chart : charts_) {
        if (chart.group != group)
            continue;
        // Two points at the same key make the straight line vertical.
        chart.cursor->point1->setCoords(rowKey, 0.0);
        chart.cursor->point2->setCoords(rowKey, 1.0);
        chart.cursor->setVisible(true);
        chart.plot->replot(QCustomPlot::rpQueuedReplot);
    }
}

QList<StatisticsLine> ReviewSession::statisticsLines() const {
    QList<StatisticsLine> lines;
    for (std::size_t f = 0; f < files_.size(); ++f) {
        const auto tolerance = toleranceOf(f);
        // An empty span means the whole file. A "zoomed" line is added only when the file's group
        // has a stored span.
        lines += StatisticsLines(*files_[f].reader, {}, QStringLiteral("file"), tolerance);
        const auto zoomed = spans_.find(groupOf(f));
        if (zoomed != spans_.end())
            lines += StatisticsLines(*files_[f].reader, zoomed->second, QStringLiteral("zoomed"),
                                     tolerance);
    }
    return lines;
}

void ReviewSession::showStatistics() {
    const QList<StatisticsLine> lines = statisticsLines();
    QTableWidget* table = window_->statistics;
    table->setRowCount(int(lines.size()));
    for (int row = 0; row < lines.size(); ++row) {
        const StatisticsLine& line = lines[row];
        const ColumnStatistics& s = line.statistics;
        auto number = [&s](double value) {
            // With no values, the numbers show as "-".
            return s.count > 0 ? StatisticsNumber(value) : QStringLiteral("-");
        };
        const QStringList cells = {line.file,
                                   line.sensor,
                                   line.column,
                                   line.span,
                                   QString::number(s.count),
                                   number(s.mean),
                                   number(s.stdDev),
                                   number(s.minimum),
                                   number(s.maximum),
                                   s.percentOut ? StatisticsNumber(*s.percentOut) : QString()};
        for (int c = 0; c < cells.size(); ++c)
            SetCell(table, row, c, cells[c]);
    }
    window_->buttonExportCsv->setEnabled(!lines.isEmpty());
}

void ReviewSession::showMessages() {
    QStringList lines;
    for (const File& file : files_)
        lines += file.reader->messages();
    // The text is only replaced when it differs, so checks every second do not reset the pane's
    // cursor and scroll position.
    if (window_->messages->toPlainText() != lines.join(QLatin1Char('\n')))
        window_->messages->setPlainText(lines.join(QLatin1Char('\n')));
}

void ReviewSession::followFiles() {
    // A load in progress already reads and processes events, so the timer's look is skipped.
    if (loading_)
        return;
    bool changed = false, newColumns = false;
    for (std::size_t f = 0; f < files_.size(); ++f) {
        RecordReader& reader = *files_[f].reader;
        const std::size_t rows = reader.table().rows();
        const int restarts = reader.restarts();
        // Copied before reading, since a read may change the header's columns.
        const std::vector<int> columns = reader.header().columns;
        reader.read(kFollowStep);
        // A file counts as changed when it gained rows or its reader restarted.
        if (rows == reader.table().rows() && restarts == reader.restarts())
            continue;
        changed = true;
        newColumns = newColumns || columns != reader.header().columns;
        showFileLine(f);
    }
    // Messages are updated even when no rows changed.
    showMessages();
    if (!changed)
        return;
    // New columns need the column boxes and the chart grid redone; otherwise a replot is enough.
    if (newColumns) {
        chooseColumns();
        buildCharts();
    } else {
        refresh();
    }
}

void ReviewSession::followToggled(bool on) {
    if (on)
        followTimer_.start(kFollowInterval);
    else
        followTimer_.stop();
}

void ReviewSession::addFileChosen() {
    QString path;
    // The dialog starts in the last file's folder, or in proj_dir before any file.
    const QString directory =
        files_.empty() ? proj_dir : QFileInfo(files_.back().reader->path()).path();
    // A result above 0 means a path was chosen.
    if (FileSelectPopup({directory, QString(), QStringLiteral("*.*"),
                         QStringLiteral("Open recording"), FileDialogMode::Load},
                        path) > 0)
        addFiles({path});
}

void ReviewSession::exportChosen(bool pdf) {
    const QString extension = pdf ? QStringLiteral("pdf") : QStringLiteral("png");
    QString path;
    // Suggests review.png or review.pdf next to the first file.
    const QString directory =
        files_.empty() ? proj_dir : QFileInfo(files_.front().reader->path()).path();
    if (FileSelectPopup({directory, QStringLiteral("review.") + extension,
                         QStringLiteral("*.") + extension,
                         pdf ? QStringLiteral("Chart as PDF") : QStringLiteral("Chart as PNG"),
                         FileDialogMode::Save, true},
                        path) > 0)
        exportCharts(path, pdf);
}

bool ReviewSession::exportCharts(const QString& path, bool pdf) {
    QStringList written;
    const QFileInfo target(path);
    for (const Chart& chart : charts_) {
        QString name = path;
        // With several charts, each gets its own name. For /out/review.png, side by side, sensor
        // S1 and column X, this gives /out/review_S1_X.png.
        if (charts_.size() > 1) {
            QString part = ColumnName(chart.columnId);
            if (window_->arrangement->currentIndex() == ReviewWindow::SideBySide)
                part = files_[chart.files.front()].reader->header().sensorName + QLatin1Char('_') +
                       part;
            name = target.dir().filePath(
                QStringLiteral("%1_%2.%3")
                    .arg(target.completeBaseName(), FileNamePart(part), target.suffix()));
        }
        const bool ok = pdf ? chart.plot->savePdf(name) : chart.plot->savePng(name);
        // Stops at the first failure; charts written before it stay on disk.
        if (!ok) {
            MessagePopup(QStringLiteral("ATTENTION!"),
                         QStringLiteral("The chart cannot be written to %1.").arg(name));
            return false;
        }
        written << name;
    }
    MessagePopup(QStringLiteral("INFO!"),
                 QStringLiteral("Written:\n") + written.join(QLatin1Char('\n')));
    return true;
}

void ReviewSession::exportCsvChosen() {
    QString path;
    const QString directory =
        files_.empty() ? proj_dir : QFileInfo(files_.front().reader->path()).path();
    if (FileSelectPopup({directory, QStringLiteral("statistics.csv"), QStringLiteral("*.csv"),
                         QStringLiteral("Statistics as CSV"), FileDialogMode::Save, true},
                        path) > 0)
        exportStatistics(path);
}

bool ReviewSession::exportStatistics(const QString& path) {
    QString error;
    // Writes the statistics freshly computed from the current files, tolerances and zooms, in the
    // same form the table shows.
    if (!ReplaceRegularFile(path, StatisticsCsv(statisticsLines()), &error)) {
        MessagePopup(QStringLiteral("ATTENTION!"),
                     QStringLiteral("The statistics cannot be written to %1: %2").arg(path, error));
        return false;
    }
    MessagePopup(QStringLiteral("INFO!"), QStringLiteral("Written:\n") + path);
    return true;
}

// Stopping the timer ends following.
void ReviewSession::closeRequested() {
    followTimer_.stop();
    window_->hide();
    // A load in progress sees this flag after its current step.
    closing_ = true;
    // A load in progress ends at its next step and reports the close then.
    if (!loading_)
        emit closed();
}

std::vector<QCustomPlot*> ReviewSession::charts() const {
    std::vector<QCustomPlot*> plots;
    for (const Chart& chart : charts_)
        plots.push_back(chart.plot);
    return plots;
}

ReviewSession* OpenReviewWindow(const QStringList& paths, const ConfigurationModel* configuration) {
    // Deletes itself once closed, after which the returned pointer must not be used.
    auto* session = new ReviewSession(configuration);
    QObject::connect(session, &ReviewSession::closed, session, &QObject::deleteLater);
    // Shown before reading so the progress bar is visible.
    session->window()->show();
    session->addFiles(paths);
    return session;
}

// Defaults are proj_dir and *.dat. A configuration supplies its output folder (when that folder
// exists) and its extension.
void MenuOpenRecording(const ConfigurationModel* configuration) {
    QString directory = proj_dir;
    QString filter = QStringLiteral("*.dat");
    if (configuration) {
        if (QFileInfo(configuration->outputFile().directory).isDir())
            directory = configuration->outputFile().directory;
        filter = QStringLiteral("*.") + configuration->outputFile().extension;
    }
    QString path;
    if (FileSelectPopup(
            {directory, QString(), filter, QStringLiteral("Open recording"), FileDialogMode::Load},
            path) > 0)
        OpenReviewWindow({path}, configuration);
}

} // namespace orvix

namespace orvix {

int RunReviewWindow(const QStringList& paths) {
    proj_dir = ProjectDirectory();
    ConfigurationModel model;
    // The configured slots are shown only when loading returns 0.
    if (LoadConfigurationFile(model, ProjectFile(QStringLiteral("StartupFile.cfg"))) == 0)
        ShowConfiguredSlots(model);
    ReviewSession session(&model);
    // Closing the window ends the application's event loop.
    QObject::connect(&session, &ReviewSession::closed, qApp, &QCoreApplication::quit);
    session.window()->show();
    session.addFiles(paths);
    // Closed while the files were read: there is no loop left to end.
    if (!session.window()->isVisible())
        return 0;
    return QApplication::exec();
}

} // namespace orvix
