// Marks the values the operator changed on a page since they were last sent or read, so that
// nothing edited is taken for what the sensor holds: a changed control or table cell gets a
// pale yellow background and "changed, not sent" as its accessible description. A value
// changed back to what was sent is no longer marked. Layout only; the page's callbacks say
// when the page's values went to or came from the sensor (accept()).
#pragma once

#include <QHash>
#include <QObject>
#include <QVariant>

class QComboBox;
class QAbstractSlider;
class QSpinBox;
class QTableWidget;
class QTableWidgetItem;
class QWidget;

namespace orvix {

class UnsentMarks : public QObject {
    Q_OBJECT
public:
    explicit UnsentMarks(QObject* parent = nullptr);

    // The controls and tables whose values the page sends; their values now count as sent.
    void watch(QComboBox* selector);
    void watch(QSpinBox* numeric);
    void watch(QAbstractSlider* slider);
    void watch(QTableWidget* table);

    // The values shown now are those the sensor or file holds: every mark goes.
    void accept();

    bool isMarked(const QWidget* control) const;
    bool isMarked(const QTableWidgetItem* cell) const;

    static const QString kDescription; // "changed, not sent"

private:
    void update(QWidget* control);
    void update(QTableWidgetItem* cell);

    QHash<QWidget*, QVariant> sentControls;
    QHash<QTableWidgetItem*, QVariant> sentCells;
    bool marking = false; // a mark being drawn changes the cell, which is no edit
};

} // namespace orvix
