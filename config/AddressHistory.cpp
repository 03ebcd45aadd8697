#include "config/AddressHistory.h"

#include "base/AppState.h"
#include "config/ComConfPanel.h"
#include "link/AddressHistoryFile.h"
#include "link/InterfacePanel.h"
#include "link/SensorLink.h"
#include "toolkit/Panels.h"

#include <QColor>
#include <QComboBox>
#include <QPalette>
#include <QPushButton>

namespace orvix {

QString IpComboBoxFileName() {
    return ProjectFile(QStringLiteral("IPComboBox.ini"));
}

namespace {

const QColor kComboColour(224, 224, 224);

// Both lists; they always hold the same entries.
QList<QComboBox*> HistoryFields() {
    return {panels().interfacepanel->hostField, panels().comconfpanel->address};
}

void PrepareHistoryField(QComboBox* field, const QStringList& entries) {
    field->setEditable(true);
    field->setInsertPolicy(QComboBox::NoInsert);
    QPalette palette = field->palette();
    palette.setColor(QPalette::Button, kComboColour);
    field->setPalette(palette);
    const QString shown = field->currentText();
    field->clear();
    field->addItems(entries);
    field->setEditText(shown);
}

// Moves `text` to the top of one list and cuts it to the history's length; the text being
// typed stays as it is.
void MoveToTop(QComboBox* field, const QString& text) {
    const QString shown = field->currentText();
    const int position = field->findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    if (position >= 0)
        field->removeItem(position);
    field->insertItem(0, text);
    while (field->count() > kHistoryEntries)
        field->removeItem(kHistoryEntries);
    field->setEditText(shown);
}

QStringList Entries(const QComboBox* field) {
    QStringList entries;
    for (int i = 0; i < field->count(); ++i)
        entries.append(field->itemText(i));
    return entries;
}

} // namespace

QString InitIpComboBox() {
    QString problem;
    const QStringList entries = ReadAddressHistory(IpComboBoxFileName(), &problem);
    for (QComboBox* field : HistoryFields())
        PrepareHistoryField(field, entries);
    return problem;
}

void UpdateAddressHistory(const QString& text) {
    if (text.isEmpty())
        return;
    for (QComboBox* field : HistoryFields())
        MoveToTop(field, text);
    // A history that cannot be written is not reported: the lists stay right for this run.
    WriteAddressHistory(IpComboBoxFileName(), Entries(panels().comconfpanel->address));
}

void CBF_StringIpAdress() {
    panels().interfacepanel->buttonAccept->setEnabled(false);
    QString& host = Links().scope().settings.host;
    host = panels().interfacepanel->hostField->currentText();
    UpdateAddressHistory(host);
}

} // namespace orvix
