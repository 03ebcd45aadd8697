// What screen readers and UI automation learn about the program's controls, where Qt's own
// answer is not the one the program needs.
#pragma once

class QTableWidgetItem;

namespace orvix {

// A table cell whose accessible text is the text the table shows in it, as its item
// delegate formats the value (decimal places included), not the bare value.
QTableWidgetItem* ShownTextCell();

// From now on a combo box reports its role (its accessible name) as its name and the item
// it shows as its value and its text. Qt's own combo box interface reports the current item as the
// name on Unix, which hides which selector the operator is on. Idempotent; Panel calls it.
void InstallAccessibility();

} // namespace orvix
