// The review window offscreen on the files of a recording run of the simulator: charts,
// statistics judged by the configuration, zoom, cursor, following a growing file on the
// virtual clock, the exports, broken files, and File > Open recording... of the main window.
#include "app/MainMenu.h"
#include "app/Shell.h"
#include "base/Clock.h"
#include "base/EventWait.h"
#include "config/ConfigurationModel.h"
#include "link/TcpLink.h"
#include "monitor/MainPanel.h"
#include "review/ReviewCallbacks.h"
#include "tests/review/ReviewFixture.h"
#include "tests/support/PanelControls.h"
#include "tests/support/TempHome.h"
#include "toolkit/Panels.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <gtest/gtest.h>

namespace orvix {
namespace {

// Rows recorded per file; the row counts, trace lengths and the broken file's line number below
// are all derived from it.
constexpr int kValues = 6;

class ReviewWindowTest : public ::testing::Test {
protected:
    // The inner braces end the virtual clock once recording is done; only slot 1 gets the name
    // Line1 with set value 85.5 and tolerance 0.4, so Line1's file is judged and the others are
    // not.
    ReviewWindowTest() {
        {
            VirtualClock clock;
            files = RecordSimulatedLine(home, line, kValues);
            DisconnectTcpIp();
        }
        model.setConfiguration(line.configuration(home.path()));
        model.setSlotDisplay(1, {QStringLiteral("Line1"), 85.5, 0.4});
    }

    // The statistics table's line of `file`, `column`, `span`; -1 when there is none.
    int StatisticsRow(const QString& file, const QString& column, const QString& span) const {
        QTableWidget* t = session.window()->statistics;
        for (int row = 0; row < t->rowCount(); ++row)
            if (t->item(row, 0)->text() == file && t->item(row, 2)->text() == column &&
                t->item(row, 3)->text() == span)
                return row;
        return -1;
    }
    // Reads a statistics cell as text; the tests read columns 4, 5 and 9 as count, mean and
    // percent out.
    QString Cell(int row, int column) const {
        return session.window()->statistics->item(row, column)->text();
    }
    // Charts are named by their accessible name, in the order the session lists them.
    QStringList ChartNames() const {
        QStringList names;
        for (QCustomPlot* chart : session.charts())
            names << chart->accessibleName();
        return names;
    }

    HomeDir home;
    SensorLine line{home.path()};
    QStringList files;
    ConfigurationModel model;
    // Answers the dialogs and message boxes the window opens, in the order the export tests script
    // them.
    ScriptedPopups popups;
    // Declared after the model it points to, so the model is already built when the session is.
    ReviewSession session{&model};
};

TEST_F(ReviewWindowTest, ShowsTheFilesWithTheirHeaderAndTheGlossFactorsOverTime) {
    session.addFiles(files);
    ReviewWindow* w = session.window();
    // One row per file, three files from the recording run.
    ASSERT_EQ(w->files->rowCount(), 3);
    EXPECT_EQ(w->files->item(0, ReviewWindow::FileName)->text(), QStringLiteral("_Line1.dat"));
    EXPECT_EQ(w->files->item(2, ReviewWindow::Sensor)->text(), QStringLiteral("Line3"));
    EXPECT_EQ(w->files->item(1, ReviewWindow::Rows)->text(), QString::number(kValues));
    // Every column can be charted, but only GF is checked at first, which is why a single chart
    // appears.
    for (int id = 1; id <= kReviewColumnCount; ++id)
        EXPECT_TRUE(w->column[id]->isEnabled()) << id;
    EXPECT_TRUE(w->column[kGfColumnId]->isChecked());
    EXPECT_EQ(ChartNames(), QStringList{QStringLiteral("chart GF")});
    QCustomPlot* chart = session.charts().front();
    int traces = 0;
    // Only graphs with exactly kValues points count as file traces, so graphs with another number
    // of points do not add to the three.
    for (int g = 0; g < chart->graphCount(); ++g)
        traces += chart->graph(g)->dataCount() == kValues ? 1 : 0;
    EXPECT_EQ(traces, 3) << "one trace of every file";
    EXPECT_TRUE(w->messages->toPlainText().isEmpty()) << w->messages->toPlainText().toStdString();
    // Every control in the window carries an accessible name.
    EXPECT_EQ(UnnamedControls(w), QStringList());
}

TEST_F(ReviewWindowTest, JudgesAFileByTheSlotOfItsSensorNameAndByWhatIsEntered) {
    session.addFiles(files);
    ReviewWindow* w = session.window();
    // The judge box and the two spin boxes of the first file's row, which the test edits below.
    const ReviewWindow::FileLine line1{
        qobject_cast<QCheckBox*>(w->files->cellWidget(0, ReviewWindow::Judge)),
        qobject_cast<QDoubleSpinBox*>(w->files->cellWidget(0, ReviewWindow::Setvalue)),
        qobject_cast<QDoubleSpinBox*>(w->files->cellWidget(0, ReviewWindow::ToleranceValue))};
    EXPECT_TRUE(line1.judge->isChecked());
    EXPECT_DOUBLE_EQ(line1.setvalue->value(), 85.5);
    EXPECT_DOUBLE_EQ(line1.tolerance->value(), 0.4);
    EXPECT_FALSE(
        qobject_cast<QCheckBox*>(w->files->cellWidget(1, ReviewWindow::Judge))->isChecked())
        << "no slot of the name Line2 in the model's displays";

    // The first file's GF line over the whole file, as opposed to a zoomed span.
    const int gf =
        StatisticsRow(QStringLiteral("_Line1.dat"), QStringLiteral("GF"), QStringLiteral("file"));
    ASSERT_GE(gf, 0);
    const ColumnStatistics expected =
        StatisticsOf(session.reader(0).table(), session.reader(0).table().indexOf(kGfColumnId), {},
                     Tolerance{85.5, 0.4});
    EXPECT_EQ(Cell(gf, 4), QString::number(kValues));
    EXPECT_EQ(Cell(gf, 5), StatisticsNumber(expected.mean));
    EXPECT_EQ(Cell(gf, 9), StatisticsNumber(*expected.percentOut));
    // Graph count while the first file is judged, compared after judging is switched off.
    const int graphsJudged = session.charts().front()->graphCount();

    // A tolerance of 1000 leaves no value outside the band, so percent out drops to 0.
    line1.tolerance->setValue(1000.0);
    EXPECT_EQ(Cell(gf, 9), StatisticsNumber(0.0));
    line1.judge->setChecked(false);
    // Unjudged, the percent-out cell is empty and the chart has two graphs fewer.
    EXPECT_EQ(Cell(gf, 9), QString());
    EXPECT_EQ(session.charts().front()->graphCount(), graphsJudged - 2) << "the band is gone";
}

TEST_F(ReviewWindowTest, ZoomedStatisticsCountTheRowsOfTheSpanShown) {
    session.addFiles({files[0]});
    const RecordTable& table = session.reader(0).table();
    // No zoomed line exists before a span is shown.
    EXPECT_EQ(
        StatisticsRow(QStringLiteral("_Line1.dat"), QStringLiteral("GF"), QStringLiteral("zoomed")),
        -1);
    // Keys 1 to 3 take in rows 1, 2 and 3, so the zoomed line counts 3 rows and the x axis starts
    // at key 1.
    session.showSpan(0, table.key(1), table.key(3));
    const int zoomed =
        StatisticsRow(QStringLiteral("_Line1.dat"), QStringLiteral("GF"), QStringLiteral("zoomed"));
    ASSERT_GE(zoomed, 0);
    EXPECT_EQ(Cell(zoomed, 4), QStringLiteral("3"));
    EXPECT_DOUBLE_EQ(session.charts().front()->xAxis->range().lower, table.key(1));

    // Showing the whole file again removes the zoomed line.
    session.window()->buttonWholeFile->click();
    EXPECT_EQ(
        StatisticsRow(QStringLiteral("_Line1.dat"), QStringLiteral("GF"), QStringLiteral("zoomed")),
        -1);
}

TEST_F(ReviewWindowTest, SideBySideGivesEveryFileItsChartsAndItsOwnSpan) {
    session.addFiles(files);
    ReviewWindow* w = session.window();
    // Column 9 is TEMP, as the chart names below show.
    w->column[9]->setChecked(true);
    w->arrangement->setCurrentIndex(ReviewWindow::SideBySide);
    // Side by side gives one chart per file and column, grouped by column and then by file.
    EXPECT_EQ(ChartNames(), (QStringList{"chart GF of file 1", "chart GF of file 2",
                                         "chart GF of file 3", "chart TEMP of file 1",
                                         "chart TEMP of file 2", "chart TEMP of file 3"}));
    const RecordTable& second = session.reader(1).table();
    // Zooming file 2 alone adds a zoomed line for it; file 1 keeps none.
    session.showSpan(1, second.key(0), second.key(1));
    EXPECT_GE(StatisticsRow(QStringLiteral("_Line2.dat"), QStringLiteral("TEMP"),
                            QStringLiteral("zoomed")),
              0);
    EXPECT_EQ(StatisticsRow(QStringLiteral("_Line1.dat"), QStringLiteral("TEMP"),
                            QStringLiteral("zoomed")),
              -1);
}

TEST_F(ReviewWindowTest, TheCursorShowsTheRowsDateTimeAndValues) {
    session.addFiles({files[0]});
    const RecordTable& table = session.reader(0).table();
    // A point just past row 2's key still shows row 2.
    session.cursorAt(0, table.key(2) + 0.001);
    // Fields of the raw row split at tabs: 0 date, 1 time, 2 CH_REF, 7 GF, 8 PP.
    const QList<QByteArray> row = RecordRows(FileBytes(files[0]))[2].split('\t');
    const QString text = session.window()->cursor->text();
    EXPECT_TRUE(text.startsWith(QStringLiteral("Line1: %1 %2  CH_REF %3  ")
                                    .arg(QString::fromLatin1(row[0]), QString::fromLatin1(row[1]),
                                         QString::fromLatin1(row[2]))))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("  GF %1  PP %2  ")
                                  .arg(QString::fromLatin1(row[7]), QString::fromLatin1(row[8]))))
        << text.toStdString();
}

TEST_F(ReviewWindowTest, FollowsAGrowingFileOnceASecondReadingWhatWasAppended) {
    VirtualClock clock;
    const QString growing = home.file(QStringLiteral("growing.dat"));
    const QByteArray original = FileBytes(files[0]);
    const QList<QByteArray> rows = RecordRows(original);
    const qsizetype rowsStart = original.indexOf(rows[0]);
    // The growing file starts with its header and the first row only.
    WriteBytes(growing, original.left(rowsStart) + rows[0] + "\r\n");
    session.addFiles({growing});
    session.window()->follow->setChecked(true);
    // The second row whole and the first five bytes of the third, with no line end yet.
    AppendBytes(growing, rows[1] + "\r\n" + rows[2].left(5));

    // After 0.9 s nothing has been read; after 1.1 s one read has taken the second row and
    // reported the unfinished third.
    clock.RunUntil([] { return false; }, clock.Now() + 0.9);
    EXPECT_EQ(session.window()->files->item(0, ReviewWindow::Rows)->text(), QStringLiteral("1"));
    clock.RunUntil([] { return false; }, clock.Now() + 0.2);
    EXPECT_EQ(session.window()->files->item(0, ReviewWindow::Rows)->text(), QStringLiteral("2"));
    EXPECT_TRUE(
        session.window()->messages->toPlainText().contains(QStringLiteral("has no line end")));

    // Completing the third row lets the next read take it and clears the message.
    AppendBytes(growing, rows[2].mid(5) + "\r\n");
    clock.RunUntil([] { return false; }, clock.Now() + 1.0);
    EXPECT_EQ(session.window()->files->item(0, ReviewWindow::Rows)->text(), QStringLiteral("3"));
    EXPECT_EQ(session.charts().front()->graph(0)->dataCount(), 3);
    EXPECT_TRUE(session.window()->messages->toPlainText().isEmpty());

    // With following off, five seconds after an append leave the count at 3.
    session.window()->follow->setChecked(false);
    AppendBytes(growing, rows[3] + "\r\n");
    clock.RunUntil([] { return false; }, clock.Now() + 5.0);
    EXPECT_EQ(session.window()->files->item(0, ReviewWindow::Rows)->text(), QStringLiteral("3"));
}

TEST_F(ReviewWindowTest, ExportsTheChartsAsPngAndPdfAndTheStatisticsAsCsv) {
    session.addFiles(files);
    session.window()->column[7]->setChecked(true);
    const QString png = home.file(QStringLiteral("shift.png"));
    // A save dialog titled "Chart as PNG" is answered with png, then an INFO! box follows.
    popups.expect(QStringLiteral("Chart as PNG"), 2, png).expect(QStringLiteral("INFO!"));
    session.window()->buttonExportPng->click();
    // One PNG per charted column, named from the chosen base name plus the column: GF and PP.
    for (const char* name : {"shift_GF.png", "shift_PP.png"})
        EXPECT_TRUE(FileBytes(home.file(QLatin1String(name))).startsWith("\x89PNG")) << name;

    const QString pdf = home.file(QStringLiteral("shift.pdf"));
    // With PP unchecked only GF is charted, and the PDF is expected at the chosen name itself.
    session.window()->column[7]->setChecked(false);
    popups.expect(QStringLiteral("Chart as PDF"), 2, pdf).expect(QStringLiteral("INFO!"));
    session.window()->buttonExportPdf->click();
    EXPECT_TRUE(FileBytes(pdf).startsWith("%PDF"));

    const QString csv = home.file(QStringLiteral("stats.csv"));
    popups.expect(QStringLiteral("Statistics as CSV"), 2, csv).expect(QStringLiteral("INFO!"));
    session.window()->buttonExportCsv->click();
    EXPECT_EQ(FileBytes(csv), StatisticsCsv(session.statisticsLines()));
    // One header line plus one line per file and column: 3 files times kReviewColumnCount, not
    // only the charted columns.
    EXPECT_EQ(FileBytes(csv).count("\r\n"), 1 + 3 * kReviewColumnCount);

    // Choosing the home directory itself as the CSV target makes the write fail and brings an
    // ATTENTION! box.
    popups.expect(QStringLiteral("Statistics as CSV"), 2, home.path())
        .expect(QStringLiteral("ATTENTION!"));
    session.window()->buttonExportCsv->click();
    EXPECT_TRUE(popups.shown().last().text.startsWith(
        QStringLiteral("The statistics cannot be written to %1").arg(home.path())));
}

TEST_F(ReviewWindowTest, BrokenFilesAreNamedWithTheirLinesAndTheirWholeRowsShown) {
    const QString broken = home.file(QStringLiteral("broken.dat"));
    QByteArray bytes = FileBytes(files[0]);
    // The search starts three bytes before the end, so it skips the final line end and finds the
    // one before the last row; that row's first three characters become "xyz".
    bytes.replace(bytes.lastIndexOf("\r\n", bytes.size() - 3) + 2, 3, "xyz");
    WriteBytes(broken, bytes);
    const QString other = home.file(QStringLiteral("notes.txt"));
    WriteBytes(other, "shift notes\r\n");
    session.addFiles({broken, other});
    const QString messages = session.window()->messages->toPlainText();
    EXPECT_TRUE(messages.contains(broken + QStringLiteral(", line %1: ").arg(5 + kValues)))
        << messages.toStdString();
    // A file without the record header is refused outright.
    EXPECT_TRUE(messages.contains(other + QStringLiteral(": is not a record file")));
    EXPECT_EQ(session.window()->files->item(0, ReviewWindow::Rows)->text(),
              QString::number(kValues - 1));
    EXPECT_EQ(session.charts().front()->graph(0)->dataCount(), kValues - 1);
}

class ReviewMenuTest : public OrvixTest {
protected:
    // Panels loaded by the program are unloaded after each test.
    void TearDown() override { UnloadPanels(); }
};

TEST_F(ReviewMenuTest, FileOpenRecordingOpensTheChosenFileInAReviewWindow) {
    ASSERT_EQ(StartProgram(), 0);
    EXPECT_TRUE(
        panels().mainpanel->menuFile->actions().contains(panels().mainpanel->itemOpenRecording))
        << "locked with the File menu";
    EXPECT_EQ(panels().mainpanel->itemOpenRecording->text(), QStringLiteral("Open &recording..."));
    const QString file = home.file(QStringLiteral("a_Line1.dat"));
    // A minimal record file: the header for Line1 with a GF column and one row.
    WriteBytes(file, HeaderFor("Line1", {"GF"}) + "03-14-2026\t10:00:00\t85.500000\t\r\n");
    // The open dialog is answered with that file.
    popups.expect(QStringLiteral("Open recording"), 1, file);
    CBF_MenuBarFile(panels().mainpanel->itemOpenRecording);
    ReviewWindow* window = nullptr;
    // The review window is found among the visible top-level widgets.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* review = qobject_cast<ReviewWindow*>(top); review && review->isVisible())
            window = review;
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->files->item(0, ReviewWindow::Sensor)->text(), QStringLiteral("Line1"));
    window->close();
    // Delivers pending deferred deletions so anything the close scheduled for deletion is gone
    // before teardown.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace
} // namespace orvix
