/*
 * Builds the review window's widgets and places them: a top row of buttons, arrangement selector,
 * follow box and one check box per column; then a vertical splitter with the chart grid above, and
 * below it the cursor line, a horizontal splitter of files and statistics tables, the messages and
 * a hidden progress bar. The window only creates and arranges controls and exposes them as public
 * members; charts and file lines are added later through addChart and addFileLine, and clearCharts
 * removes the charts. Each control gets an accessible name that states its role.
 */
#include "review/ReviewWindow.h"
#include "toolkit/ChartLibrary.h"

#include "toolkit/PanelWidgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

namespace orvix {

namespace {

const char* const kTitle = "ORVIX Review";
// Fits a 1366x768 screen with the window frame and a task bar; larger screens give the
// charts the room.
constexpr int kStartWidth = 1340;
constexpr int kStartHeight = 700;
// Both tables keep at least this height when the splitter shrinks them.
constexpr int kTableHeight = 150;
// The files table shows its set value and tolerance fields without scrolling.
constexpr int kFilesWidth = 570;
constexpr int kMessageLines = 3;
// Set values and tolerances as the sensor configuration holds them.
constexpr double kMaxSetvalue = 9999.99;
constexpr int kSetvalueDecimals = 2;

QTableWidget* Table(const QString& role, const QStringList& headers) {
    // The table starts without rows; file lines are appended by addFileLine.
    auto* table = new QTableWidget(0, static_cast<int>(headers.size()));
    table->setAccessibleName(role);
    table->setHorizontalHeaderLabels(headers);
    table->verticalHeader()->setVisible(false);
    // Cells cannot be edited; the editable values live in cell widgets instead.
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Columns fit their contents and the last one takes the remaining width.
    table->horizontalHeader()->setStretchLastSection(true);
    table->setMinimumHeight(kTableHeight);
    return table;
}

QDoubleSpinBox* SetvalueBox(const QString& role) {
    auto* box = new QDoubleSpinBox;
    box->setAccessibleName(role);
    // The range starts at 0, so neither set value nor tolerance can be negative.
    box->setRange(0.0, kMaxSetvalue);
    box->setDecimals(kSetvalueDecimals);
    return box;
}

} // namespace

ReviewWindow::ReviewWindow(QWidget* parent) : Panel(parent) {
    setWindowTitle(QString::fromLatin1(kTitle));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(buildTopRow());

    chartArea = new QWidget;
    chartArea->setAccessibleName(QStringLiteral("charts"));
    chartGrid = new QGridLayout(chartArea);
    chartGrid->setContentsMargins(0, 0, 0, 0);

    cursor = TextDisplay(QStringLiteral("cursor"));
    cursor->setPlaceholderText(tr("Move the mouse over a chart to read a row"));

    files = Table(QStringLiteral("files"), {tr("File"), tr("Sensor"), tr("Parameters"), tr("Rows"),
                                            tr("Judge"), tr("Set value"), tr("Tolerance")});
    statistics = Table(QStringLiteral("statistics"),
                       {tr("File"), tr("Sensor"), tr("Column"), tr("Span"), tr("Count"), tr("Mean"),
                        tr("Std dev"), tr("Minimum"), tr("Maximum"), tr("% out")});
    messages = new QPlainTextEdit;
    messages->setAccessibleName(QStringLiteral("messages"));
    messages->setReadOnly(true);
    // One line more than shown leaves room for frame and margins: a line spacing of 15 pixels
    // gives at most 60.
    messages->setMaximumHeight(messages->fontMetrics().lineSpacing() * (kMessageLines + 1));
    progress = new QProgressBar;
    progress->setAccessibleName(QStringLiteral("loading"));
    progress->setRange(0, 100);
    // The bar stays hidden until something shows it.
    progress->setVisible(false);

    auto* tables = new QSplitter(Qt::Horizontal);
    tables->addWidget(files);
    tables->addWidget(statistics);
    // When the window widens, the statistics table takes the extra width.
    tables->setStretchFactor(1, 1);
    // The two start widths, 570 and 770, add up to the start width of the window.
    tables->setSizes({kFilesWidth, kStartWidth - kFilesWidth});
    auto* lower = new QWidget;
    auto* lowerLayout = new QVBoxLayout(lower);
    lowerLayout->setContentsMargins(0, 0, 0, 0);
    lowerLayout->addWidget(cursor);
    // The tables take the lower part's spare height; the cursor line, messages and progress keep
    // their own.
    lowerLayout->addWidget(tables, 1);
    lowerLayout->addWidget(messages);
    lowerLayout->addWidget(progress);

    auto* split = new QSplitter(Qt::Vertical);
    split->addWidget(chartArea);
    split->addWidget(lower);
    split->setStretchFactor(0, 1);
    // Neither the charts nor the lower part can be dragged down to nothing.
    split->setChildrenCollapsible(false);
    layout->addWidget(split, 1);
    resize(kStartWidth, kStartHeight);
}

QWidget* ReviewWindow::buildTopRow() {
    buttonAddFile = RoleButton(tr("&Add file..."), QStringLiteral("add file"));
    arrangement =
        Selector(QStringLiteral("arrangement"), QStringList{tr("Overlaid"), tr("Side by side")});
    follow = new QCheckBox(tr("&Follow new rows"));
    follow->setAccessibleName(QStringLiteral("follow new rows"));
    buttonWholeFile = RoleButton(tr("&Whole file"), QStringLiteral("whole file"));
    buttonExportPng = RoleButton(tr("Chart as P&NG..."), QStringLiteral("export PNG"));
    buttonExportPdf = RoleButton(tr("Chart as P&DF..."), QStringLiteral("export PDF"));
    buttonExportCsv = RoleButton(tr("Statistics as &CSV..."), QStringLiteral("export CSV"));

    auto* row = new QWidget;
    auto* grid = new QGridLayout(row);
    grid->setContentsMargins(0, 0, 0, 0);
    auto* buttons = new QHBoxLayout;
    // The list type is spelled out because the braced list mixes button, combo box and check box
    // pointers, which cannot be deduced as one type.
    for (QWidget* w :
         std::initializer_list<QWidget*>{buttonAddFile, Caption(tr("Arran&gement"), arrangement),
                                         arrangement, follow, buttonWholeFile})
        buttons->addWidget(w);
    buttons->addStretch(1);
    for (QWidget* w : {buttonExportPng, buttonExportPdf, buttonExportCsv})
        buttons->addWidget(w);
    grid->addLayout(buttons, 0, 0);

    auto* columns = new QHBoxLayout;
    // Index 0 is set to null so the array can be indexed by column id from 1 up to
    // kReviewColumnCount.
    column[0] = nullptr;
    for (int id = 1; id <= kReviewColumnCount; ++id) {
        column[id] = new QCheckBox(ColumnName(id));
        column[id]->setAccessibleName(QStringLiteral("column %1").arg(ColumnName(id)));
        columns->addWidget(column[id]);
    }
    columns->addStretch(1);
    grid->addLayout(columns, 1, 0);
    return row;
}

ReviewWindow::FileLine ReviewWindow::addFileLine(int number) {
    // The new line goes at the end; number only enters the accessible names.
    const int row = files->rowCount();
    files->insertRow(row);
    FileLine line;
    line.judge = new QCheckBox;
    line.judge->setAccessibleName(QStringLiteral("file %1 judge").arg(number));
    line.setvalue = SetvalueBox(QStringLiteral("file %1 set value").arg(number));
    line.tolerance = SetvalueBox(QStringLiteral("file %1 tolerance").arg(number));
    // The FileColumn values give the cell positions, in the order of the headers set in the
    // constructor.
    files->setCellWidget(row, Judge, line.judge);
    files->setCellWidget(row, Setvalue, line.setvalue);
    files->setCellWidget(row, ToleranceValue, line.tolerance);
    return line;
}

QCustomPlot* ReviewWindow::addChart(int row, int col, const QString& role) {
    auto* chart = new QCustomPlot;
    chart->setAccessibleName(role);
    auto ticker = QSharedPointer<QCPAxisTickerDateTime>::create();
    // Keys are the file's wall-clock seconds, shown as they were written, without a zone.
    ticker->setDateTimeSpec(Qt::UTC);
    // Two-line tick labels: month-day-year above the time of day.
    ticker->setDateTimeFormat(QStringLiteral("MM-dd-yyyy\nhh:mm:ss"));
    chart->xAxis->setTicker(ticker);
    chart->setInteractions(QCP::iRangeDrag | QCP::iRangeZoom);
    // Dragging and zooming act on the time axis only, leaving the value axis alone.
    chart->axisRect()->setRangeDrag(Qt::Horizontal);
    chart->axisRect()->setRangeZoom(Qt::Horizontal);
    chart->setMinimumHeight(120);
    chartGrid->addWidget(chart, row, col);
    return chart;
}

void ReviewWindow::clearCharts() {
    // takeAt(0) is repeated until the layout is empty; items holding no widget give a null widget,
    // which delete ignores.
    while (QLayoutItem* item = chartGrid->takeAt(0)) {
        delete item->widget();
        delete item;
    }
}

} // namespace orvix
