/*
 * Builds the output-file popup as public widgets that other code reads and toggles; the
 * constructor only creates and places them and connects no signals. Everything except the
 * save-data box sits inside savingFields, so one visibility switch hides all the saving options.
 * The product-parameter and column boxes live in arrays indexed from 1, like the configuration
 * they mirror, with slot 0 left null. The recording configuration callbacks show and hide
 * savingFields and the file-name boxes from the model's values.
 */
#include "config/OutputPathConfPanel.h"

#include "config/ConfigurationFile.h"
#include "toolkit/PanelWidgets.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvix {

namespace {

// The record columns DATA1 .. DATA9 in file order.
const char* const kColumnNames[kRecordColumns + 1] = {
    nullptr, "CH_REF", "CH_DIR", "CH_DIF", "NORM", "INT", "GF", "PP", "VECTOR", "TEMP"};

// Box k goes to row (k - 1) / 5 and column (k - 1) % 5. For example, box 7 lands at row 1, column
// 1. So ten parameters fill two full rows, and nine columns give five boxes in the first row and
// four in the second.
constexpr int kBoxesPerRow = 5;

// The accessible name is set apart from the caption because captions such as "3" or "CH_REF" say
// nothing on their own. The box has no parent until a layout places it in the panel.
QCheckBox* RoleCheckBox(const QString& caption, const QString& role) {
    auto* box = new QCheckBox(caption);
    box->setAccessibleName(role);
    return box;
}

} // namespace

OutputPathConfPanel::OutputPathConfPanel(QWidget* parent) : Panel(parent) {
    setWindowTitle(QStringLiteral("OUTPUT FILE"));

    saveData = RoleCheckBox(QStringLiteral("&Save data to file"), QStringLiteral("save data"));

    directory = new QLineEdit(DefaultOutputDirectory());
    directory->setMaxLength(kOutputDirectoryLength);
    directory->setAccessibleName(QStringLiteral("output directory"));
    selectDirectory = RoleButton(QStringLiteral("&Browse..."), QStringLiteral("select directory"));
    SetPurpose(selectDirectory, QStringLiteral("Chooses the folder of the record files."));
    extension = new QLineEdit(QStringLiteral("dat"));
    extension->setMaxLength(kFileExtensionLength);
    extension->setAccessibleName(QStringLiteral("file extension"));

    nameManually =
        RoleCheckBox(QStringLiteral("File name &manually"), QStringLiteral("file name manually"));
    nameAutomatically = RoleCheckBox(QStringLiteral("File name &automatically"),
                                     QStringLiteral("file name automatically"));

    auto* nameBoxes = new QGridLayout;
    // Slot 0 stays null so that index k matches parameter k, and every loop over these boxes must
    // start at 1.
    nameParameter[0] = nullptr;
    for (int k = 1; k <= kProductParameters; ++k) {
        nameParameter[k] = RoleCheckBox(QString::number(k),
                                        QStringLiteral("product parameter %1 in file name").arg(k));
        // These ten boxes are shown and hidden together by ShowNameParameterBoxes, only with
        // automatic naming while data are saved.
        KeepPlaceWhenHidden(nameParameter[k]);
        nameBoxes->addWidget(nameParameter[k], (k - 1) / kBoxesPerRow, (k - 1) % kBoxesPerRow);
    }
    auto* columnBoxes = new QGridLayout;
    saveColumn[0] = nullptr;
    for (int column = 1; column <= kRecordColumns; ++column) {
        // Index 0 of kColumnNames is null and is never read, because the loop starts at column 1.
        const QString name = QString::fromLatin1(kColumnNames[column]);
        saveColumn[column] =
            RoleCheckBox(name, QStringLiteral("save DATA%1 %2").arg(column).arg(name));
        columnBoxes->addWidget(saveColumn[column], (column - 1) / kBoxesPerRow,
                               (column - 1) % kBoxesPerRow);
    }

    auto* folder = new QHBoxLayout;
    // Stretch factor 1 gives the directory field all the free width and leaves the Browse button
    // at its natural size.
    folder->addWidget(directory, 1);
    folder->addWidget(selectDirectory);
    auto* form = new QFormLayout;
    form->addRow(Caption(QStringLiteral("&Directory:"), directory), folder);
    form->addRow(Caption(QStringLiteral("&Extension:"), extension), extension);

    auto* naming = new QGroupBox(QStringLiteral("FILE NAME"));
    auto* namingLayout = new QVBoxLayout(naming);
    namingLayout->addWidget(nameManually);
    namingLayout->addWidget(nameAutomatically);
    // The caption names the first parameter box as its partner for the whole grid of boxes below
    // it.
    namingLayout->addWidget(
        Caption(QStringLiteral("Product parameters in automatic names:"), nameParameter[1]));
    namingLayout->addLayout(nameBoxes);

    auto* columns = new QGroupBox(QStringLiteral("RECORDED VALUES"));
    columns->setLayout(columnBoxes);

    // The zero margins keep these fields aligned with the save-data box above them.
    savingFields = new QWidget;
    auto* fieldsLayout = new QVBoxLayout(savingFields);
    fieldsLayout->setContentsMargins(0, 0, 0, 0);
    fieldsLayout->addLayout(form);
    fieldsLayout->addWidget(naming);
    fieldsLayout->addWidget(columns);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(saveData);
    layout->addWidget(savingFields);
    // The trailing stretch keeps the widgets at the top when the popup is taller than they need.
    layout->addStretch();
    setMinimumWidth(420);
}

} // namespace orvix
