/*
 * Builds the record-mode popup: a mode selector plus the interval and record-count spin boxes. The
 * selector's item order is the mode number that EditSelectDataRec reads: 0 shows both spin boxes,
 * 1 shows only the interval, and 2 shows neither.
 */
#include "config/RecordConfPanel.h"

#include "toolkit/PanelWidgets.h"

#include <QComboBox>
#include <QFormLayout>
#include <QSpinBox>

namespace orvix {

namespace {

// The three values are unsigned 16-bit words.
} // namespace

RecordConfPanel::RecordConfPanel(QWidget* parent) : Panel(parent) {
    setWindowTitle(QStringLiteral("RECORD MODE"));

    // The order of these items defines the mode value, so reordering them changes what every
    // stored mode means.
    recordMode = Selector(QStringLiteral("record mode"),
                          {QStringLiteral("Interval, fixed number of records"),
                           QStringLiteral("Interval, until stopped"),
                           QStringLiteral("Triggered by the sensors")});

    interval = new QSpinBox;
    // The interval starts at 1 s and may be set to anything from 0 to kLargestWord.
    interval->setRange(0, kLargestWord);
    interval->setValue(1);
    interval->setSuffix(QStringLiteral(" s"));
    interval->setAccessibleName(QStringLiteral("interval"));
    GuardWheel(interval);

    recordCount = new QSpinBox;
    // The count starts at 1000 and shares the same 0..kLargestWord range as the interval.
    recordCount->setRange(0, kLargestWord);
    recordCount->setValue(1000);
    recordCount->setAccessibleName(QStringLiteral("number of records"));
    GuardWheel(recordCount);

    auto* form = new QFormLayout(this);
    form->addRow(Caption(QStringLiteral("&Mode:"), recordMode), recordMode);
    form->addRow(Caption(QStringLiteral("&Interval:"), interval), interval);
    form->addRow(Caption(QStringLiteral("&Number of records:"), recordCount), recordCount);
    setMinimumWidth(340);
}

} // namespace orvix
