// The output-file popup: whether record files are written, their folder and extension,
// manual or automatic file names, which product parameters go into automatic names, and
// which record columns are written.
#pragma once

#include "config/ConfigurationFile.h"
#include "toolkit/Panel.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace orvix {

class OutputPathConfPanel : public Panel {
    Q_OBJECT
public:
    explicit OutputPathConfPanel(QWidget* parent = nullptr);

    QCheckBox* saveData;
    QWidget* savingFields; // every field below, shown only while data are saved
    QLineEdit* directory;
    QPushButton* selectDirectory;
    QLineEdit* extension;
    QCheckBox* nameManually;
    QCheckBox* nameAutomatically;
    QCheckBox* nameParameter[kProductParameters + 1]; // 1..10: parameter k in automatic names
    QCheckBox* saveColumn[kRecordColumns + 1];        // 1..9: DATA1 .. DATA9
};

} // namespace orvix
