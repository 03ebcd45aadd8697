// The system's print dialog as a popup. Tests answer it through the popup script (title
// "Print"): a confirmed answer's text is the PDF file the printer then writes.
#pragma once

class QPrinter;

namespace orvix {

inline constexpr char kPrinterPopupTitle[] = "Print";

// 1 when the operator chose a printer (or a PDF file) and confirmed: `printer` is set up for
// it. 0 when cancelled; `printer` is then left as it was.
int PrinterSelectPopup(QPrinter& printer);

} // namespace orvix
