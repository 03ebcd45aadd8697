/*
 * Asks for a printer through the system print dialog or, under a PopupScript, turns a confirmed
 * scripted answer into PDF output to the scripted file name.
 */
#include "toolkit/PrinterPopup.h"

#include "toolkit/Popups.h"

#include <QApplication>
#include <QPrintDialog>
#include <QPrinter>

namespace orvix {

int PrinterSelectPopup(QPrinter& printer) {
    const QString title = QLatin1String(kPrinterPopupTitle);
    if (auto* script = PopupScript::active()) {
        QString pdfFile;
        // A scripted 0 returns before the printer is touched, so its settings stay as they were.
        if (!script->answer({QStringLiteral("printer"), title, {}}, &pdfFile))
            return 0;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdfFile);
        return 1;
    }
    QPrintDialog dialog(&printer, QApplication::activeWindow());
    dialog.setWindowTitle(title);
    return dialog.exec() == QDialog::Accepted ? 1 : 0;
}

} // namespace orvix
