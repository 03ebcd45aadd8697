#include "toolkit/PanelWidgets.h"

#include <QDoubleSpinBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace orvix {

namespace {

// Left to the implementer: the digits of the big display windows.
constexpr int kBigDigitsPointSize = 72;

class CaptionFollowsControl : public QObject {
public:
    CaptionFollowsControl(QLabel* caption, QWidget* control)
        : QObject(caption), caption(caption), control(control) {
        control->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != control)
            return false;
        switch (event->type()) {
        case QEvent::ShowToParent:
            caption->show();
            break;
        case QEvent::HideToParent:
            caption->hide();
            break;
        case QEvent::EnabledChange:
            caption->setEnabled(control->isEnabled());
            break;
        default:
            break;
        }
        return false;
    }

private:
    QLabel* caption;
    QWidget* control;
};

void MakeReadOnly(QAbstractSpinBox* display, const QString& role) {
    display->setReadOnly(true);
    display->setButtonSymbols(QAbstractSpinBox::NoButtons);
    display->setAlignment(Qt::AlignRight);
    display->setAccessibleName(role);
}

} // namespace

QSpinBox* IntDisplay(const QString& role, int maximum) {
    auto* display = new QSpinBox;
    display->setRange(0, maximum);
    MakeReadOnly(display, role);
    return display;
}

QDoubleSpinBox* DoubleDisplay(const QString& role, double maximum, int decimals) {
    auto* display = new QDoubleSpinBox;
    display->setDecimals(decimals);
    display->setRange(0.0, maximum);
    MakeReadOnly(display, role);
    return display;
}

QLineEdit* TextDisplay(const QString& role) {
    auto* display = new QLineEdit;
    display->setReadOnly(true);
    display->setAccessibleName(role);
    return display;
}

QPushButton* RoleButton(const QString& caption) {
    auto* button = new QPushButton(caption);
    button->setAccessibleName(caption);
    return button;
}

QLabel* Caption(const QString& text, QWidget* control) {
    auto* caption = new QLabel(text);
    caption->setBuddy(control);
    caption->setEnabled(control->isEnabled());
    if (control->sizePolicy().retainSizeWhenHidden())
        KeepPlaceWhenHidden(caption);
    new CaptionFollowsControl(caption, control);
    return caption;
}

void KeepPlaceWhenHidden(QWidget* widget) {
    QSizePolicy policy = widget->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    widget->setSizePolicy(policy);
}

void LayOutBigDisplay(QWidget* window, QLineEdit* identification, QAbstractSpinBox* display) {
    QFont digits = display->font();
    digits.setPointSize(kBigDigitsPointSize);
    digits.setBold(true);
    display->setFont(digits);
    display->setAlignment(Qt::AlignCenter);
    display->setContextMenuPolicy(Qt::NoContextMenu);
    for (QWidget* part : display->findChildren<QWidget*>())
        part->setContextMenuPolicy(Qt::NoContextMenu);

    identification->setContextMenuPolicy(Qt::NoContextMenu);

    auto* layout = new QVBoxLayout(window);
    layout->addWidget(identification);
    layout->addWidget(display, 1);
}

} // namespace orvix
