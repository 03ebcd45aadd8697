// The Print menu: the printout of a configuration file and the monitoring printout, each on
// a printer (or into a PDF file) chosen in the print dialog.
#pragma once

class QAction;
class QPrinter;

namespace orvix {

// The two Print menu items. While a recording run is going and not paused nothing is
// printed: the screenshots and the record file lists would show a run in motion.
void CBF_MenuBarPrintData(QAction* item);

void PrintConfFile();
void PrintData();

// 1 when the operator chose a printer; 0 when the dialog was cancelled.
int SelectPrinter(QPrinter& printer);

} // namespace orvix
