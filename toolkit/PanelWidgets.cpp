#include "toolkit/PanelWidgets.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>

namespace orvix {

namespace {

// The digits of the big display windows, large enough to read from the line.
constexpr int kBigDigitsPointSize = 72;

// The missing-data indicator is wide enough for its text in bold at any style's margins.
const QColor kMissingDataColour(0xFF, 0x00, 0x00);
constexpr int kMissingDataMinimumWidth = 80;

// A display without a current value: grey, the colour of nothing to judge.
const QString kNoDataText = QStringLiteral("NO DATA");
const QColor kNoDataColour(0xC0, 0xC0, 0xC0);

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

// Passes the wheel on to the parent unless the control has the focus. An ignored event that
// a filter consumed travels on to the parent widget, as one the control did not want.
class WheelNeedsFocus : public QObject {
public:
    explicit WheelNeedsFocus(QWidget* control) : QObject(control), control(control) {}

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::Wheel || control->hasFocus())
            return false;
        event->ignore();
        return true;
    }

private:
    QWidget* control;
};

// A right click shows a control's information text or nothing at all: a display offers
// no edit menu, neither on itself nor on the editor inside a spin box.
void NoRightClickMenu(QWidget* control) {
    control->setContextMenuPolicy(Qt::NoContextMenu);
    for (QWidget* part : control->findChildren<QWidget*>())
        part->setContextMenuPolicy(Qt::NoContextMenu);
}

template <typename Display> Display* ReadOnly(Display* display, const QString& role) {
    display->setReadOnly(true);
    display->setAccessibleName(role);
    NoRightClickMenu(display);
    return display;
}

template <typename SpinBox> SpinBox* ReadOnlySpinBox(SpinBox* display, const QString& role) {
    // Some displays become editable (a set value the configuration lets the operator type).
    GuardWheel(display);
    display->setButtonSymbols(QAbstractSpinBox::NoButtons);
    display->setAlignment(Qt::AlignRight);
    return ReadOnly(display, role);
}

QString PlainText(QString caption) {
    caption.replace(QLatin1String("&&"), QStringLiteral("\x01"));
    caption.remove(QLatin1Char('&'));
    caption.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    caption.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return caption;
}

} // namespace

QSpinBox* IntDisplay(const QString& role, int maximum) {
    auto* display = new QSpinBox;
    display->setRange(0, maximum);
    return ReadOnlySpinBox(display, role);
}

QDoubleSpinBox* DoubleDisplay(const QString& role, double maximum, int decimals) {
    auto* display = new QDoubleSpinBox;
    display->setDecimals(decimals);
    display->setRange(0.0, maximum);
    return ReadOnlySpinBox(display, role);
}

QLineEdit* TextDisplay(const QString& role) {
    return ReadOnly(new QLineEdit, role);
}

void AllowNoData(QDoubleSpinBox* display) {
    const double step = std::pow(10.0, -display->decimals());
    display->setMinimum(display->minimum() - step);
    display->setSpecialValueText(kNoDataText);
    QObject::connect(display, &QDoubleSpinBox::valueChanged, display, [display] {
        if (!ShowsNoData(display))
            display->setAccessibleDescription({});
    });
}

void ShowNoData(QDoubleSpinBox* display) {
    display->setValue(display->minimum());
    // A spin box tells a screen reader its number, not its special text.
    display->setAccessibleDescription(kNoDataText);
    QPalette palette = display->palette();
    palette.setColor(QPalette::Base, kNoDataColour);
    display->setPalette(palette);
}

bool ShowsNoData(const QDoubleSpinBox* display) {
    return !display->specialValueText().isEmpty() && display->value() == display->minimum();
}

void GuardWheel(QWidget* control) {
    control->setFocusPolicy(Qt::StrongFocus);
    control->installEventFilter(new WheelNeedsFocus(control));
}

QLabel* Caption(const QString& text, QWidget* control) {
    auto* caption = new QLabel(text);
    caption->setBuddy(control);
    // A label's accessible name is its text, which often is the control's role too; a
    // search by that name must find the control, not its caption.
    caption->setAccessibleName(PlainText(text) + QStringLiteral(" caption"));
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

QLabel* MissingDataIndicator(const QString& role) {
    auto* indicator = new QLabel(kNoDataText);
    indicator->setAccessibleName(role);
    indicator->setAlignment(Qt::AlignCenter);
    indicator->setAutoFillBackground(true);
    QPalette palette = indicator->palette();
    palette.setColor(QPalette::Window, kMissingDataColour);
    palette.setColor(QPalette::WindowText, Qt::white);
    indicator->setPalette(palette);
    QFont font = indicator->font();
    font.setBold(true);
    indicator->setFont(font);
    indicator->setMinimumWidth(kMissingDataMinimumWidth);
    KeepPlaceWhenHidden(indicator);
    indicator->hide();
    return indicator;
}

void LayOutBigDisplay(QWidget* window, QLineEdit* identification, QAbstractSpinBox* display) {
    QFont digits = display->font();
    digits.setPointSize(kBigDigitsPointSize);
    digits.setBold(true);
    display->setFont(digits);
    display->setAlignment(Qt::AlignCenter);
    NoRightClickMenu(display);
    NoRightClickMenu(identification);

    auto* layout = new QVBoxLayout(window);
    layout->addWidget(identification);
    layout->addWidget(display, 1);
}

QPushButton* RoleButton(const QString& caption, const QString& role) {
    auto* button = new QPushButton(caption);
    button->setAccessibleName(role.isEmpty() ? PlainText(caption) : role);
    return button;
}

QHBoxLayout* ButtonRow(std::initializer_list<QAbstractButton*> buttons) {
    auto* row = new QHBoxLayout;
    for (QAbstractButton* button : buttons)
        row->addWidget(button, 1);
    return row;
}

QComboBox* Selector(const QString& role, std::initializer_list<Choice> choices) {
    auto* selector = new QComboBox;
    for (const Choice& choice : choices)
        selector->addItem(QString::fromLatin1(choice.caption), choice.code);
    selector->setAccessibleName(role);
    return WheelOnlyWithFocus(selector);
}

QComboBox* Selector(const QString& role, const QStringList& items) {
    auto* selector = new QComboBox;
    selector->addItems(items);
    selector->setAccessibleName(role);
    return WheelOnlyWithFocus(selector);
}

void SetPurpose(QAbstractButton* button, const QString& purpose) {
    const QKeySequence key = button->shortcut();
    button->setToolTip(key.isEmpty() ? purpose
                                     : QStringLiteral("%1 (%2)").arg(
                                           purpose, key.toString(QKeySequence::NativeText)));
}

void SetButtonColour(QPushButton* button, QColor colour) {
    QPalette palette = button->palette();
    palette.setColor(QPalette::Button, colour);
    button->setPalette(palette);
    button->setAutoFillBackground(true);
    // Native styles may draw the face without the palette; the style sheet makes the
    // colour show everywhere.
    button->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; border: 1px solid "
                                         "#808080; border-radius: 3px; padding: 2px; }")
                              .arg(colour.name()));
}

QColor ButtonColour(const QPushButton* button) {
    return button->palette().color(QPalette::Button);
}

} // namespace orvix
