#include "toolkit/Accessibility.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QTableWidget>

namespace orvix {

namespace {

// Children, in this order: the drop-down list, then the editor of an editable combo box.
// The item shown (an editable combo box's: what its editor holds) is the value and, read-only,
// the text: a screen reader that asks a combo box for its text (as Orca does through
// AT-SPI) hears the item, not only the role.
class ComboBoxAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit ComboBoxAccessible(QComboBox* combo)
        : QAccessibleWidget(combo, QAccessible::ComboBox) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Value ? shown() : QAccessibleWidget::text(t);
    }

    // The text interface: the shown item, without a caret or a selection of its own.
    QString text(int startOffset, int endOffset) const override {
        return shown().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return static_cast<int>(shown().size()); }
    void selection(int, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = 0;
    }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = 0;
        return {};
    }

    int childCount() const override { return combo()->isEditable() ? 2 : 1; }

    QAccessibleInterface* child(int index) const override {
        if (index == 0)
            return QAccessible::queryAccessibleInterface(combo()->view());
        if (index == 1 && combo()->isEditable())
            return QAccessible::queryAccessibleInterface(combo()->lineEdit());
        return nullptr;
    }

    int indexOfChild(const QAccessibleInterface* child) const override {
        if (child->object() == combo()->view())
            return 0;
        if (combo()->isEditable() && child->object() == combo()->lineEdit())
            return 1;
        return -1;
    }

    QStringList actionNames() const override {
        return QStringList{showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) override {
        if (action == showMenuAction() || action == pressAction())
            combo()->showPopup();
        else
            QAccessibleWidget::doAction(action);
    }

private:
    QComboBox* combo() const { return static_cast<QComboBox*>(widget()); }
    QString shown() const { return combo()->currentText(); }
};

// A cell names itself by the text its table's delegate draws ("2.0" where the value is 2).
class ShownTextItem : public QTableWidgetItem {
public:
    QVariant data(int role) const override {
        if (role != Qt::AccessibleTextRole || !tableWidget())
            return QTableWidgetItem::data(role);
        const auto* delegate = qobject_cast<const QStyledItemDelegate*>(
            tableWidget()->itemDelegateForIndex(tableWidget()->indexFromItem(this)));
        const QVariant shown = QTableWidgetItem::data(Qt::DisplayRole);
        return delegate ? delegate->displayText(shown, tableWidget()->locale()) : shown;
    }

    QTableWidgetItem* clone() const override { return new ShownTextItem(*this); }
};

QAccessibleInterface* ComboBoxFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("QComboBox"))
        if (auto* combo = qobject_cast<QComboBox*>(object))
            return new ComboBoxAccessible(combo);
    return nullptr;
}

} // namespace

QTableWidgetItem* ShownTextCell() {
    return new ShownTextItem;
}

void InstallAccessibility() {
    // Installing the same factory twice is a no-op.
    QAccessible::installFactory(ComboBoxFactory);
}

} // namespace orvix
