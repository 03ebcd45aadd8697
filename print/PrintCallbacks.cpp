#include "print/PrintCallbacks.h"

#include "base/AppState.h"
#include "config/ConfigurationModel.h"
#include "link/SensorLink.h"
#include "monitor/MainPanel.h"
#include "monitor/RecordingSession.h"
#include "monitor/SensorViewPanel.h"
#include "print/Printouts.h"
#include "print/Report.h"
#include "toolkit/Panels.h"
#include "toolkit/Popups.h"
#include "toolkit/PrinterPopup.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QStringDecoder>

namespace orvix {

namespace {

const QString kPrintResult = QStringLiteral("Info!");

// A configuration file is a few kilobytes; a larger file is no configuration, and printing
// it would run to hundreds of pages.
constexpr qint64 kMostConfigurationBytes = 1024 * 1024;

// Slots of the first and the second sensor view.
constexpr int kSlotsPerView = 4;

void PrintAndDiscard(Report& report) {
    QPrinter printer(QPrinter::HighResolution);
    if (!SelectPrinter(printer))
        return;
    if (report.Print(printer))
        MessagePopup(kPrintResult, QStringLiteral("Print successful!"));
    else
        MessagePopup(kPrintResult, QStringLiteral("Print error "));
}

bool CreateReport(std::unique_ptr<Report>& report) {
    report = Report::Create();
    if (!report)
        MessagePopup(QStringLiteral("ERROR"), QStringLiteral("Could not initialize NI Reports..."));
    return report != nullptr;
}

// Files written by this program are UTF-8; older ones are in the Windows code page.
QString DecodeText(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(bytes);
    return utf8.hasError() ? QString::fromLatin1(bytes) : text;
}

// The file's text, or an "ATTENTION!" message and nothing.
std::optional<QString> ReadConfigurationText(const QString& path) {
    QFile file(path);
    QString reason;
    if (!file.open(QIODevice::ReadOnly)) {
        reason = file.errorString();
    } else {
        const QByteArray bytes = file.read(kMostConfigurationBytes + 1);
        if (file.error() != QFileDevice::NoError)
            reason = file.errorString();
        else if (bytes.size() > kMostConfigurationBytes)
            reason = QStringLiteral("it is larger than a configuration file can be");
        else
            return DecodeText(bytes);
    }
    MessagePopup(kAttentionTitle, QStringLiteral("The file\n%1\ncannot be printed: %2")
                                      .arg(QDir::toNativeSeparators(path), reason));
    return std::nullopt;
}

void TakeParameters(MonitoringData& data) {
    const ProdParaConf& prodPara = configurationModel->prodPara();
    for (int k = 1; k <= kProductParameters; ++k)
        data.parameters[k] = {prodPara.enable[k] == 1, prodPara.parameter[k],
                              recordingSession->productValues()[k]};
}

// The picture of a sensor view, also kept as a bitmap file in the program directory. A file
// that cannot be written does not stop the printout, which has the picture already, but the
// operator is told.
QImage Screenshot(SensorViewPanel* view, const QString& fileName) {
    const QImage picture = view->grab().toImage();
    const QString path = ProjectFile(fileName);
    if (!picture.save(path, "BMP"))
        MessagePopup(kAttentionTitle, QStringLiteral("The picture file\n%1\ncannot be written.")
                                          .arg(QDir::toNativeSeparators(path)));
    return picture;
}

// The section of the view that shows slots first..first+3, when any of them is enabled.
std::optional<ViewSection> TakeView(int first, SensorViewPanel* view, const QString& fileName) {
    ViewSection section;
    for (int slot = first; slot < first + kSlotsPerView; ++slot)
        if (recordingSession->takesPart(slot))
            section.files << recordingSession->recordFileName(slot);
    if (section.files.isEmpty())
        return std::nullopt;
    section.picture = Screenshot(view, fileName);
    return section;
}

} // namespace

void CBF_MenuBarPrintData(QAction* item) {
    if (recordingSession->state() == RunState::Running)
        return;
    if (item == panels().mainpanel->itemPrintConfiguration)
        PrintConfFile();
    else if (item == panels().mainpanel->itemPrintData)
        PrintData();
}

void PrintConfFile() {
    const QString startupFile = QStringLiteral("StartupFile.cfg");
    FileDialogOptions options{proj_dir,    startupFile,          QStringLiteral("*.cfg"),
                              startupFile, FileDialogMode::Load, true};
    QString path;
    if (FileSelectPopup(options, path) == 0 || path.isEmpty()) {
        MessagePopup(kAttentionTitle,
                     QStringLiteral("No file was selected. \nprint will not be done!"));
        return;
    }
    std::unique_ptr<Report> report;
    if (!CreateReport(report))
        return;
    const std::optional<QString> text = ReadConfigurationText(path);
    if (!text)
        return;
    ComposeConfigurationReport(*report, path, *text);
    PrintAndDiscard(*report);
}

void PrintData() {
    std::unique_ptr<Report> report;
    if (!CreateReport(report))
        return;
    MonitoringData data;
    TakeParameters(data);
    data.page1 = TakeView(1, panels().sens1234panel, QStringLiteral("Page1Screenshot.bmp"));
    data.page2 =
        TakeView(1 + kSlotsPerView, panels().sens5678panel, QStringLiteral("Page2Screenshot.bmp"));
    ComposeMonitoringReport(*report, data);
    PrintAndDiscard(*report);
}

int SelectPrinter(QPrinter& printer) {
    return PrinterSelectPopup(printer);
}

} // namespace orvix
