/*
 * Attaches explanatory text to controls and shows it on a right click. BindInfo stores the text
 * and title as dynamic properties, installs one shared InfoFilter on the control and its present
 * children, and may derive a button tooltip. The filter catches the context-menu events and opens
 * the popup.
 */
#include "toolkit/InfoText.h"

#include "toolkit/PanelWidgets.h"
#include "toolkit/Popups.h"

#include <QAbstractButton>

#include <QContextMenuEvent>
#include <QEvent>
#include <QWidget>

namespace orvix {

namespace {

const char* const infoProperty = "orvixInfo";
const char* const titleProperty = "orvixInfoTitle";

class InfoFilter : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::ContextMenu)
            return false;
        // Walks up the parents, so a right click on a spin box's editor finds the text bound to
        // the spin box; the nearest bound ancestor wins.
        for (QObject* o = watched; o; o = o->parent()) {
            const QVariant text = o->property(infoProperty);
            if (text.isValid()) {
                MessagePopup(o->property(titleProperty).toString(), text.toString());
                // Returning true consumes the event, so no edit menu opens as well.
                return true;
            }
        }
        return false;
    }
};

// The first line of an information text, as a tooltip shows it.
QString FirstLine(const QString& text) {
    return text.section(QLatin1Char('\n'), 0, 0).trimmed();
}

InfoFilter* filter() {
    // One function-local instance serves every bound control.
    static InfoFilter instance;
    return &instance;
}

} // namespace

void BindInfo(QWidget* control, const QString& text, const QString& title) {
    control->setProperty(infoProperty, text);
    control->setProperty(titleProperty, title);
    control->setContextMenuPolicy(Qt::DefaultContextMenu);
    control->installEventFilter(filter());
    for (QWidget* child : control->findChildren<QWidget*>())
        child->installEventFilter(filter());
    if (auto* button = qobject_cast<QAbstractButton*>(control);
        button && button->toolTip().isEmpty())
        SetPurpose(button, FirstLine(text));
}

QString InfoOf(const QWidget* control) {
    return control->property(infoProperty).toString();
}

} // namespace orvix
