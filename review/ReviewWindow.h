// The review window: record files read back. On top the choice of files, columns and
// arrangement with the export buttons; in the middle the charts over time; below them the
// cursor line, the files with their set values and tolerances, the statistics and the
// messages about lines that could not be read. Layout only.
#pragma once

#include "review/RecordTable.h"
#include "toolkit/Panel.h"

class QCheckBox;
class QComboBox;
class QCustomPlot;
class QDoubleSpinBox;
class QGridLayout;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;

namespace orvix {

class ReviewWindow : public Panel {
    Q_OBJECT
public:
    // Items of the arrangement selector.
    enum Arrangement { Overlaid = 0, SideBySide = 1 };
    // Columns of the files table.
    enum FileColumn { FileName, Sensor, Parameters, Rows, Judge, Setvalue, ToleranceValue };

    explicit ReviewWindow(QWidget* parent = nullptr);

    QPushButton* buttonAddFile;
    QComboBox* arrangement;
    QCheckBox* column[kReviewColumnCount + 1]; // by column id 1..9; index 0 is unused
    QCheckBox* follow;
    QPushButton* buttonWholeFile;
    QPushButton* buttonExportPng;
    QPushButton* buttonExportPdf;
    QPushButton* buttonExportCsv;
    QLineEdit* cursor;
    QTableWidget* files;
    QTableWidget* statistics;
    QPlainTextEdit* messages;
    QProgressBar* progress;

    // The controls of a file's line in the files table.
    struct FileLine {
        QCheckBox* judge;
        QDoubleSpinBox* setvalue;
        QDoubleSpinBox* tolerance;
    };
    // Appends a line to the files table (file number `number`, from 1) and returns its
    // controls.
    FileLine addFileLine(int number);

    // A chart at `row`, `col` of the chart grid, named `role`, with a date and time axis.
    QCustomPlot* addChart(int row, int col, const QString& role);
    // Removes every chart.
    void clearCharts();

private:
    QWidget* buildTopRow();
    QWidget* chartArea;
    QGridLayout* chartGrid;
};

} // namespace orvix
