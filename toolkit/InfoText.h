// Right-click information: a right click on a control shows its explanation in a popup
// titled "INFO!" and does nothing else.
#pragma once

#include <QString>

class QWidget;

namespace orvix {

// Binds `text` to `control` (and the widgets inside it, such as a spin box's editor).
// The popup is titled "INFO!" unless another title is given.
void BindInfo(QWidget* control, const QString& text,
              const QString& title = QStringLiteral("INFO!"));

// The text bound to `control`, empty when none.
QString InfoOf(const QWidget* control);

} // namespace orvix
