/*
 * Tracks a baseline value for each watched control and table cell, and marks each one whose
 * current value differs from it. watch() records the baseline and connects the change signal to
 * update(), which compares the values and draws or clears the mark; accept() takes the current
 * values as the new baseline and clears every mark. isMarked() reads the mark back from the
 * accessible description.
 */
#include "toolkit/UnsentMarks.h"

#include <QAbstractSlider>
#include <QColor>
#include <QComboBox>
#include <QSpinBox>
#include <QTableWidget>

namespace orvix {

namespace {

// Pale yellow: seen at a glance beside the white fields, and still readable when dimmed.
const QColor kUnsentColour(0xFF, 0xF0, 0xA0);

QVariant ValueOf(const QWidget* control) {
    // A combo box is compared by its index, other controls by their "value" property, such as a
    // spin box's integer.
    if (const auto* selector = qobject_cast<const QComboBox*>(control))
        return selector->currentIndex();
    return control->property("value");
}

QVariant ValueOf(const QTableWidgetItem* cell) {
    return cell->data(Qt::EditRole);
}

void ShowMark(QWidget* control, bool marked) {
    control->setStyleSheet(
        marked ? QStringLiteral("%1 { background-color: %2; }")
                     .arg(QLatin1String(control->metaObject()->className()), kUnsentColour.name())
               : QString());
    control->setAccessibleDescription(marked ? UnsentMarks::kDescription : QString());
}

void ShowMark(QTableWidgetItem* cell, bool marked) {
    // Setting a cell's data emits the table's itemChanged, so callers raise marking around this
    // call.
    cell->setData(Qt::BackgroundRole, marked ? QVariant(kUnsentColour) : QVariant());
    cell->setData(Qt::AccessibleDescriptionRole,
                  marked ? QVariant(UnsentMarks::kDescription) : QVariant());
}

} // namespace

const QString UnsentMarks::kDescription = QStringLiteral("changed, not sent");

UnsentMarks::UnsentMarks(QObject* parent) : QObject(parent) {}

void UnsentMarks::watch(QComboBox* selector) {
    sentControls.insert(selector, ValueOf(selector));
    // With this object as the context, the connection ends when the marks object is destroyed.
    connect(selector, &QComboBox::currentIndexChanged, this,
            [this, selector] { update(selector); });
}

void UnsentMarks::watch(QSpinBox* numeric) {
    sentControls.insert(numeric, ValueOf(numeric));
    connect(numeric, &QSpinBox::valueChanged, this, [this, numeric] { update(numeric); });
}

void UnsentMarks::watch(QAbstractSlider* slider) {
    sentControls.insert(slider, ValueOf(slider));
    connect(slider, &QAbstractSlider::valueChanged, this, [this, slider] { update(slider); });
}

void UnsentMarks::watch(QTableWidget* table) {
    // Only cells that exist now get a baseline; cells created later are never marked.
    for (int row = 0; row < table->rowCount(); ++row)
        for (int column = 0; column < table->columnCount(); ++column)
            if (QTableWidgetItem* cell = table->item(row, column))
                sentCells.insert(cell, ValueOf(cell));
    connect(table, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* cell) {
        // Changes made while a mark is drawn are skipped; otherwise each mark would run update
        // again.
        if (!marking)
            update(cell);
    });
}

void UnsentMarks::accept() {
    // Controls need no guard, because a style sheet change emits no value signal.
    for (auto it = sentControls.begin(); it != sentControls.end(); ++it) {
        it.value() = ValueOf(it.key());
        ShowMark(it.key(), false);
    }
    // Clearing a cell's mark changes its data and fires itemChanged, which this flag suppresses.
    marking = true;
    for (auto it = sentCells.begin(); it != sentCells.end(); ++it) {
        it.value() = ValueOf(it.key());
        ShowMark(it.key(), false);
    }
    marking = false;
}

bool UnsentMarks::isMarked(const QWidget* control) const {
    // The mark is read back from the description that ShowMark sets.
    return control->accessibleDescription() == kDescription;
}

bool UnsentMarks::isMarked(const QTableWidgetItem* cell) const {
    return cell->data(Qt::AccessibleDescriptionRole).toString() == kDescription;
}

void UnsentMarks::update(QWidget* control) {
    // A value changed back to its baseline, as in 5 to 7 and back to 5, loses its mark.
    ShowMark(control, ValueOf(control) != sentControls.value(control));
}

void UnsentMarks::update(QTableWidgetItem* cell) {
    // itemChanged also fires for cells without a baseline, such as ones added after watch(); they
    // are left alone.
    if (!sentCells.contains(cell))
        return;
    marking = true;
    ShowMark(cell, ValueOf(cell) != sentCells.value(cell));
    marking = false;
}

} // namespace orvix
