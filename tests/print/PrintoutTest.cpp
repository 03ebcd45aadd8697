// Both printouts printed into PDF files (the print dialog answered by the popup script) and
// read back with pdftotext.
#include "app/Shell.h"
#include "base/Clock.h"
#include "config/ConfigurationModel.h"
#include "config/ProdParaConfPanel.h"
#include "config/SensorConfiguration.h"
#include "link/SensorLink.h"
#include "link/TcpLink.h"
#include "monitor/MainPanel.h"
#include "monitor/RecordingSession.h"
#include "monitor/SensorViewPanel.h"
#include "print/Report.h"
#include "protocol/Commands.h"
#include "protocol/Exchange.h"
#include "sim/SensorSim.h"
#include "tests/support/TempHome.h"
#include "toolkit/Panels.h"
#include "toolkit/PrinterPopup.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QTimer>
#include <string>

using namespace orvix;

namespace {

// Titles of the popups the tests answer in their scripts. The printer dialog is answered with the
// PDF path, and the info popup is acknowledged after printing.
const QString kPrinter = QLatin1String(kPrinterPopupTitle);
const QString kInfo = QStringLiteral("Info!");
const QString kAttention = QStringLiteral("ATTENTION!");
const QString kStartupFile = QStringLiteral("StartupFile.cfg");

// One run of text on the first page as pdftohtml reports it. The size comes from its fontspec, and
// bold is set when the text is wrapped in <b>.
struct PrintedText {
    int points = 0;
    std::string font;
    bool bold = false;
};

class PrintoutTest : public OrvixTest {
protected:
    // Tests that print nothing check that this file does not exist.
    QString pdf = home.file(QStringLiteral("printout.pdf"));

    // Tests read the outcome of a printout from the text of the most recent popup; it is empty if
    // no popup was shown.
    QString LastMessage() const {
        return popups.shown().isEmpty() ? QString() : popups.shown().last().text;
    }
    void SetUp() override { ASSERT_EQ(StartProgram(), 0); }
    void TearDown() override { UnloadPanels(); }

    // The pages of the printed PDF as text, words joined by single blanks.
    QStringList Pages() const {
        QProcess pdftotext;
        pdftotext.start(QStringLiteral("pdftotext"),
                        {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        // pdftotext writes to stdout because of the "-" argument, and -layout keeps each printed
        // line on its own line.
        EXPECT_TRUE(pdftotext.waitForFinished()) << "pdftotext (poppler-utils) is needed";
        // Ligatures ("fi") back to letters, runs of blanks to one.
        QString text = QString::fromUtf8(pdftotext.readAllStandardOutput())
                           .normalized(QString::NormalizationForm_KC);
        // Runs of blanks become one blank, so lines keep a single leading blank; the next step
        // removes it so that expectations spanning lines, such as "[Sensor1]\nName = ...", match.
        text.replace(QRegularExpression(QStringLiteral("[ \\t\\r]+")), QStringLiteral(" "));
        text.replace(QStringLiteral("\n "), QStringLiteral("\n"));
        // pdftotext ends every page with a form feed, so "A\fB\f" splits into "A", "B" and an
        // empty piece, which is removed; that gives 2 pages.
        QStringList pages = text.split(QLatin1Char('\f'));
        if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
            pages.removeLast();
        return pages;
    }

    // The text of the first page as pdftohtml reads it: every run of text with its font, whose
    // size is the one the PDF states for it, in points.
    QString FirstPageXml() const {
        QProcess pdftohtml;
        // -i leaves images out, -zoom 1 keeps sizes in PDF points, -l 1 stops after page 1, and -q
        // keeps warnings off the output.
        pdftohtml.start(QStringLiteral("pdftohtml"),
                        {QStringLiteral("-xml"), QStringLiteral("-i"), QStringLiteral("-stdout"),
                         QStringLiteral("-q"), QStringLiteral("-zoom"), QStringLiteral("1"),
                         QStringLiteral("-l"), QStringLiteral("1"), pdf});
        EXPECT_TRUE(pdftohtml.waitForFinished()) << "pdftohtml (poppler-utils) is needed";
        return QString::fromUtf8(pdftohtml.readAllStandardOutput());
    }

    // The size in points and the font of the text `text` as the first page prints it.
    PrintedText Printed(const QString& text) const {
        // Ligatures ("fi") back to letters.
        const QString xml = FirstPageXml().normalized(QString::NormalizationForm_KC);
        // The text must be the whole content of a <text> element, with an optional <b>. For
        // `font="3"><b>Configuration Data</b></text>` this captures font id 3 and the bold tag.
        const QRegularExpression line(QStringLiteral("font=\"(\\d+)\">(<b>)?%1(?:</b>)?</text>")
                                          .arg(QRegularExpression::escape(text)));
        const QRegularExpressionMatch found = line.match(xml);
        EXPECT_TRUE(found.hasMatch()) << text.toStdString() << " in\n" << xml.toStdString();
        // The size and family are looked up in the fontspec whose id the text referred to.
        const QRegularExpression spec(
            QStringLiteral("<fontspec id=\"%1\" size=\"(\\d+)\" family=\"([^\"]+)\"")
                .arg(found.captured(1)));
        const QRegularExpressionMatch font = spec.match(xml);
        // Without a match the captures are empty, so points becomes 0 and font becomes empty, and
        // the checks on them fail as well.
        return {font.captured(1).toInt(), font.captured(2).toStdString(), found.hasCaptured(2)};
    }

    // The fonts the PDF embeds, by name.
    QStringList EmbeddedFonts() const {
        QProcess pdffonts;
        pdffonts.start(QStringLiteral("pdffonts"), {pdf});
        EXPECT_TRUE(pdffonts.waitForFinished()) << "pdffonts (poppler-utils) is needed";
        QStringList names;
        // Two heading lines, then one font per line; its name comes first, after a subset tag.
        const QStringList lines =
            QString::fromUtf8(pdffonts.readAllStandardOutput()).split(QLatin1Char('\n'));
        // mid(2) skips the two heading lines. The first column is the name, and the part after the
        // last '+' drops a subset prefix: "ABCDEF+DejaVuSans-Bold" gives "DejaVuSans-Bold".
        for (const QString& fontLine : lines.mid(2))
            if (!fontLine.trimmed().isEmpty())
                names << fontLine.section(QLatin1Char(' '), 0, 0).section(QLatin1Char('+'), -1);
        return names;
    }

    // The report's font, and nothing else, carries every text of the printout; whatever other
    // fonts the machine has do not change what is printed.
    void ExpectOnlyTheReportFont() const {
        const QStringList fonts = EmbeddedFonts();
        // An empty list would pass the loop without checking anything, so a PDF with no embedded
        // font fails here.
        EXPECT_FALSE(fonts.isEmpty());
        for (const QString& font : fonts)
            EXPECT_TRUE(font.startsWith(QLatin1String("DejaVuSans"))) << font.toStdString();
    }

    // The title at 20 points bold and the body at `bodyPoints` plain, all in the report's font.
    void ExpectTitleAndBody(const QString& titleText, const QString& bodyText,
                            int bodyPoints) const {
        // Each lookup reruns pdftohtml on the same PDF, so the title and the body are checked
        // independently.
        const PrintedText title = Printed(titleText);
        EXPECT_EQ(title.points, 20);
        EXPECT_EQ(title.font, "DejaVuSans");
        EXPECT_TRUE(title.bold);
        const PrintedText body = Printed(bodyText);
        EXPECT_EQ(body.points, bodyPoints);
        EXPECT_EQ(body.font, "DejaVuSans");
        EXPECT_FALSE(body.bold);
        ExpectOnlyTheReportFont();
    }

    // Product parameter k takes part in the runs with `text`: the value of parameters 1 to 5,
    // the label under which parameters 6 to 10 are asked for.
    static void EnableParameter(int k, const QString& text) {
        // The model is changed through a callback on its ProdParaConf, and only the entries for k
        // are touched.
        configurationModel->editProdPara([k, text](ProdParaConf& p) {
            p.enable[k] = 1;
            p.parameter[k] = text;
        });
    }
    // Sensor "Sensor<slot>" on the simulator at `port` takes part in the runs.
    static void EnableSlot(int slot, quint16 port) {
        // Each enabled slot points at the simulator over TCP on the loopback address. The names
        // "Sensor<slot>" are what the printouts must show or leave out.
        configurationModel->editSensor(slot, [slot, port](SensorConf& conf) {
            conf.enable = 1;
            conf.name = QStringLiteral("Sensor%1").arg(slot);
            conf.comProtocol = kLinkTcpIp;
            conf.ipAddress = QStringLiteral("127.0.0.1");
            conf.portNumber = QString::number(port);
        });
    }
    // A run of one order over a simulator with `slotNumbers` taking part and their record files in
    // the test's directory, named after parameter 1; the asked parameters get `answers` in turn.
    // The printout shows what the run leaves behind.
    void RunOnce(const QList<int>& slotNumbers, const QStringList& answers = {}) {
        VirtualClock clock;
        SensorSim sim;
        // Port 0 lets the system pick a free port; tcpPort() reads it back for the sensor
        // settings.
        ASSERT_TRUE(sim.listenTcp(0));
        for (int slot : slotNumbers)
            EnableSlot(slot, sim.tcpPort());
        // The record files are named after parameter 1, which is why RecordFile expects
        // "Lot4711_..." and every test calling RunOnce enables parameter 1 with "Lot4711" first.
        configurationModel->editOutputFile([this](OutputFileConf& output) {
            output.saveData = 1;
            output.directory = home.path();
            output.filenameAutomatically = 1;
            output.nameParameter[1] = 1;
        });
        configurationModel->setRecMode({0, 1, 1});
        InitConfigurationPanel();
        // Each answer is queued for one "Insert Product Parameter" dialog, in the order the run
        // asks for the parameters. An empty answer is queued like any other.
        for (const QString& answer : answers)
            popups.expect(QStringLiteral("Insert Product Parameter"), 1, answer);
        panels().mainpanel->itemRunStart->trigger();
        DisconnectTcpIp();
        // The simulator must receive one data-frame command per enabled slot: three for {2, 3, 6},
        // none for an empty list. This proves the run really took place.
        ASSERT_EQ(sim.commands().count(kCmdDataFrame), slotNumbers.size());
    }
    // This name only holds when parameter 1 is enabled with "Lot4711", as RunOnce's naming
    // settings use parameter 1.
    QString RecordFile(int slot) const {
        return home.file(QStringLiteral("Lot4711_Sensor%1.dat").arg(slot));
    }
    void PrintDataToPdf() {
        // The script answers the print dialog with the PDF path and then acknowledges the info
        // popup whose text is checked.
        popups.expect(kPrinter, 1, pdf).expect(kInfo);
        panels().mainpanel->itemPrintData->trigger();
        ASSERT_EQ(LastMessage(), "Print successful!");
    }
    // Screenshot files of the two views that the monitoring printout leaves in the home directory.
    QString Picture(int page) const {
        return home.file(QStringLiteral("Page%1Screenshot.bmp").arg(page));
    }
};

TEST_F(PrintoutTest, TheConfigurationPrintoutHoldsTheFileWithTitleDateAndPageNumber) {
    const QString cfg = home.file(QStringLiteral("line4.cfg"));
    {
        QFile file(cfg);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The file is written with CRLF endings, while the page is compared with "\n" lines
        // because pdftotext prints each line separately.
        file.write("[Sensor1]\r\nName = \"Coater left\"\r\nSetvalue = 85.5\r\n");
    }
    popups.expect(kStartupFile, 1, cfg).expect(kPrinter, 1, pdf).expect(kInfo);
    panels().mainpanel->itemPrintConfiguration->trigger();
    EXPECT_EQ(LastMessage(), "Print successful!");
    // The first popup must be the file chooser, which shows that the configuration printout asks
    // for its file before the print dialog.
    EXPECT_EQ(popups.shown().first().kind, "file");

    const QStringList pages = Pages();
    ASSERT_EQ(pages.size(), 1);
    const QString& page = pages[0];
    for (const QString& expected :
         {QStringLiteral("Configuration Data\n"), QStringLiteral("Configuration Data of the file:"),
          cfg, QStringLiteral("[Sensor1]\nName = \"Coater left\"\nSetvalue = 85.5"),
          QStringLiteral("Page 1 of 1"), Report::Create()->PageDate()})
        EXPECT_TRUE(page.contains(expected)) << expected.toStdString() << "\n"
                                             << page.toStdString();
    ExpectTitleAndBody(QStringLiteral("Configuration Data"), QStringLiteral("Setvalue = 85.5"), 10);
}

TEST_F(PrintoutTest, WithoutAChosenFileNothingIsPrinted) {
    // An answer of 0 to the file dialog leaves no file chosen, and the attention popup follows
    // instead of the print dialog.
    popups.expect(kStartupFile, 0).expect(kAttention);
    panels().mainpanel->itemPrintConfiguration->trigger();
    EXPECT_EQ(LastMessage(), "No file was selected. \nprint will not be done!");
    EXPECT_FALSE(QFile::exists(pdf));
}

TEST_F(PrintoutTest, AFileThatCannotBeReadIsReportedAndNotPrinted) {
    // The chosen file was never created, so reading it fails and nothing reaches the printer.
    popups.expect(kStartupFile, 2, home.file(QStringLiteral("new.cfg"))).expect(kAttention);
    panels().mainpanel->itemPrintConfiguration->trigger();
    EXPECT_TRUE(LastMessage().contains(QLatin1String("cannot be printed")));
    EXPECT_FALSE(QFile::exists(pdf));
}

TEST_F(PrintoutTest, ACancelledPrintDialogPrintsAndShowsNothing) {
    popups.expect(kPrinter, 0);
    panels().mainpanel->itemPrintData->trigger();
    // Only the print dialog itself was shown; no info popup follows a cancel.
    EXPECT_EQ(popups.shown().size(), 1);
    EXPECT_FALSE(QFile::exists(pdf));
}

TEST_F(PrintoutTest, APrinterThatFailsIsReported) {
    // The folder does not exist, so the PDF cannot be written and the info popup carries the
    // error, with its trailing blank.
    popups.expect(kPrinter, 1, home.file(QStringLiteral("missing/folder/out.pdf"))).expect(kInfo);
    panels().mainpanel->itemPrintData->trigger();
    EXPECT_EQ(LastMessage(), "Print error ");
}

TEST_F(PrintoutTest, TheMonitoringPrintoutShowsParametersBothViewsAndTheirFiles) {
    EnableParameter(1, QStringLiteral("Lot4711"));
    EnableParameter(7, QStringLiteral("Operator"));
    // Parameter 3 gets a value but stays disabled; the printout must leave out both its label and
    // its value.
    configurationModel->editProdPara(
        [](ProdParaConf& p) { p.parameter[3] = QStringLiteral("not enabled"); });
    // Slots 2 and 3 belong to the first view and slot 6 to the second. Parameter 7 is asked for
    // and answered "Smith", which gives "Operator = Smith".
    ASSERT_NO_FATAL_FAILURE(RunOnce({2, 3, 6}, {QStringLiteral("Smith")}));
    PrintDataToPdf();

    const QStringList pages = Pages();
    ASSERT_EQ(pages.size(), 2);
    const QString& first = pages[0];
    for (const QString& expected :
         {QStringLiteral("Monitoring Data\n"), QStringLiteral("Parameter 1: Lot4711\n"),
          QStringLiteral("Parameter 7: Operator = Smith\n"), QStringLiteral("Screenshot of Page1:"),
          QStringLiteral("Page1\n"), QStringLiteral("Corresponding Files are:"),
          RecordFile(2) + u'\n' + RecordFile(3), QStringLiteral("Page 1 of 2")})
        EXPECT_TRUE(first.contains(expected)) << expected.toStdString() << "\n"
                                              << first.toStdString();
    // Slot 6's record file belongs with the second view, so it must not appear on page 1.
    for (const char* absent : {"Parameter 3", "not enabled", "Sensor6", "Page2"})
        EXPECT_FALSE(first.contains(QLatin1String(absent))) << absent;
    const QString& second = pages[1];
    for (const QString& expected :
         {QStringLiteral("Screenshot of Page2:"), QStringLiteral("Page2\n"),
          QStringLiteral("Corresponding Files are:"), RecordFile(6), QStringLiteral("Page 2 of 2")})
        EXPECT_TRUE(second.contains(expected)) << expected.toStdString() << "\n"
                                               << second.toStdString();

    // Each screenshot is written at the size of the panel it shows.
    EXPECT_EQ(QImage(Picture(1)).size(), panels().sens1234panel->size());
    EXPECT_EQ(QImage(Picture(2)).size(), panels().sens5678panel->size());
    ExpectTitleAndBody(QStringLiteral("Monitoring Data"),
                       QStringLiteral("Corresponding Files are:"), 12);
}

// With only slots from the second view taking part, the first view is neither shot nor printed,
// and the second view starts on page 1.
TEST_F(PrintoutTest, OnlySlots5To8GiveTheSecondViewWithoutAPageBreak) {
    EnableParameter(1, QStringLiteral("Lot4711"));
    ASSERT_NO_FATAL_FAILURE(RunOnce({5, 8}));
    PrintDataToPdf();
    const QStringList pages = Pages();
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].contains(QLatin1String("Monitoring Data")));
    EXPECT_TRUE(pages[0].contains(QLatin1String("Screenshot of Page2:")));
    EXPECT_TRUE(pages[0].contains(RecordFile(5) + u'\n' + RecordFile(8)));
    EXPECT_TRUE(pages[0].contains(QLatin1String("Page 1 of 1")));
    EXPECT_FALSE(pages[0].contains(QLatin1String("Page1")));
    EXPECT_FALSE(QFile::exists(Picture(1)));
    EXPECT_TRUE(QFile::exists(Picture(2)));
}

TEST_F(PrintoutTest, WithNoSlotEnabledTheReportHoldsTitleAndParametersOnly) {
    EnableParameter(2, QStringLiteral("Coil-17"));
    EnableParameter(10, QStringLiteral("Shift"));
    // Parameter 10 is asked for and answered with an empty text, so its line ends in "Shift =".
    // Parameter 2 prints its value without being asked.
    ASSERT_NO_FATAL_FAILURE(RunOnce({}, {QString()}));
    PrintDataToPdf();
    const QStringList pages = Pages();
    ASSERT_EQ(pages.size(), 1);
    QString body = pages[0];
    // Removing the date and the footer leaves only title and parameters; simplified() joins the
    // lines for an exact comparison.
    body.remove(Report::Create()->PageDate()).remove(QStringLiteral("Page 1 of 1"));
    EXPECT_EQ(body.simplified(), "Monitoring Data Parameter 2: Coil-17 Parameter 10: Shift =");
    EXPECT_FALSE(QFile::exists(Picture(1)));
    EXPECT_FALSE(QFile::exists(Picture(2)));
}

TEST_F(PrintoutTest, EveryPrintoutWritesTheViewPicturesAnew) {
    {
        QFile stale(Picture(1));
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
        // The bytes written here are not an image. Reading the file as one of the panel's size
        // after printing shows it was replaced.
        stale.write("old picture");
    }
    ASSERT_NO_FATAL_FAILURE(RunOnce({1}));
    PrintDataToPdf();
    EXPECT_EQ(QImage(Picture(1)).size(), panels().sens1234panel->size());
}

TEST_F(PrintoutTest, AfterARunTheMonitoringPrintoutHoldsTheValuesTheRunRecorded) {
    VirtualClock clock;
    SensorSim sim;
    ASSERT_TRUE(sim.listenTcp(0));
    const quint16 port = sim.tcpPort();
    configurationModel->editSensor(1, [port](SensorConf& conf) {
        conf.enable = 1;
        conf.name = QStringLiteral("Line1");
        conf.comProtocol = kLinkTcpIp;
        conf.ipAddress = QStringLiteral("127.0.0.1");
        conf.portNumber = QString::number(port);
    });
    configurationModel->editProdPara([](ProdParaConf& p) {
        p.enable[1] = 1;
        p.parameter[1] = QStringLiteral("Lot4711");
        p.enable[6] = 1;
        p.parameter[6] = QStringLiteral("Batch");
    });
    configurationModel->setRecMode({0, 1, 1});
    InitConfigurationPanel();
    // Parameter 6 is the only one asked for, so this single answer gives "Batch = B17" on the
    // printout.
    popups.expect(QStringLiteral("Insert Product Parameter"), 1, QStringLiteral("B17"));
    panels().mainpanel->itemRunStart->trigger();
    DisconnectTcpIp();
    ASSERT_EQ(sim.commands().count(5), 1); // one data request: the run took place

    PrintDataToPdf();
    const QStringList pages = Pages();
    ASSERT_EQ(pages.size(), 1);
    // This test never turns on data saving, so the printout states that data saving is disabled.
    for (const char* expected :
         {"Parameter 1: Lot4711\n", "Parameter 6: Batch = B17\n", "Data saving is disabled"})
        EXPECT_TRUE(pages[0].contains(QLatin1String(expected))) << expected << "\n"
                                                                << pages[0].toStdString();
}

TEST_F(PrintoutTest, WhileARunGoesOnPrintingWaitsForThePause) {
    // A run without sensors goes on until it is stopped; the printouts are asked for during it.
    configurationModel->setRecMode({kRecordUntilStop, 1, 1});
    // The timer fires only once the event loop runs, which happens inside the run started below.
    // Print requests made during the run show no popup at all.
    QTimer::singleShot(0, [this] {
        panels().mainpanel->itemPrintData->trigger();
        panels().mainpanel->itemPrintConfiguration->trigger();
        EXPECT_TRUE(popups.shown().isEmpty());

        // Only after the pause does the data printout go through; stopping the run lets the start
        // trigger return.
        panels().mainpanel->itemRunPause->trigger();
        PrintDataToPdf();
        panels().mainpanel->itemRunStop->trigger();
    });
    panels().mainpanel->itemRunStart->trigger();
    // Only the data printout made after the pause produced the PDF, a single page.
    EXPECT_EQ(Pages().size(), 1);
}

} // namespace
