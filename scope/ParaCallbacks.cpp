#include "scope/ParaCallbacks.h"

#include "protocol/FrameCodec.h"
#include "scope/DataPanel.h"
#include "scope/LiveData.h"
#include "scope/ParaPanel.h"
#include "scope/ParaRules.h"
#include "scope/ParameterFile.h"
#include "scope/TeachTableCallbacks.h"
#include "scope/TeachTablePanel.h"
#include "toolkit/Panels.h"
#include "toolkit/Popups.h"
#include "toolkit/ToolWindow.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <algorithm>
#include <iterator>

namespace orvix {

namespace {

constexpr int kSourceNorm = 0;
constexpr int kSourceGf = 2;
constexpr int kFirstExtItem = 2; // EXT1 .. EXT4 sit at list positions 2 .. 5

const char* const kExtItems[] = {"EXT1", "EXT2", "EXT3", "EXT4"};

// Items that stand for a code the list does not know carry this role.
constexpr int kUnknownCodeRole = Qt::UserRole + 1;

bool IsUnknownItem(const QComboBox* selector, int position) {
    return selector->itemData(position, kUnknownCodeRole).toBool();
}

bool ShowsUnknownCode(const QComboBox* selector) {
    return IsUnknownItem(selector, selector->currentIndex());
}

void RemoveUnknownItems(QComboBox* selector) {
    for (int position = selector->count() - 1; position >= 0; --position)
        if (IsUnknownItem(selector, position))
            selector->removeItem(position);
}

// Shows the item carrying `code`. A code the list has no item for (from a sensor or a
// parameter file) gets an item of its own that names it, so that the page shows it and
// sends it back unchanged; that item goes again when the selector shows another code. The
// program's own changes do not run the control's callback.
void ShowCode(QComboBox* selector, int code) {
    const QSignalBlocker quiet(selector);
    RemoveUnknownItems(selector);
    int position = selector->findData(code);
    if (position < 0) {
        position = selector->count();
        selector->addItem(UnknownCodeCaption(code), code);
        selector->setItemData(position, true, kUnknownCodeRole);
    }
    selector->setCurrentIndex(position);
}

// Shows `value`; a value beyond what the operator may set (from a sensor or a parameter file)
// widens the control to show it, so that it is sent back unchanged rather than clipped.
void ShowNumber(QSpinBox* numeric, u16 value, int maximum) {
    const QSignalBlocker quiet(numeric);
    numeric->setRange(0, std::max<int>(maximum, value));
    numeric->setValue(value);
}

void ShowPowerOnPage(u16 value) {
    const int maximum = std::max<int>(ParaPanel::kMaxPower, value);
    panels().parapanel->power->setRange(0, maximum);
    panels().parapanel->powerValue->setRange(0, maximum);
    panels().parapanel->power->setValue(value);
}

struct Numeric {
    QSpinBox* ParaPanel::*control;
    HeadWord word;
    int maximum; // what the operator may set
};

// The numeric parameters; the slider and the selectors are handled by kind.
const Numeric kNumerics[] = {
    {&ParaPanel::average, kAverage, ParaPanel::kMaxWord},
    {&ParaPanel::hold, kHold, ParaPanel::kMaxWord},
    {&ParaPanel::intlim, kIntlim, ParaPanel::kMaxWord},
    {&ParaPanel::maxno, kMaxno, kMaxVectors},
    {&ParaPanel::anaoutbeg, kAnaoutbeg, ParaPanel::kMaxWord},
    {&ParaPanel::anaoutend, kAnaoutend, ParaPanel::kMaxWord},
    {&ParaPanel::sttrsh, kSttrsh, ParaPanel::kMaxWord},
    {&ParaPanel::profilbeg, kProfilBeg, ParaPanel::kMaxPercent},
    {&ParaPanel::profilend, kProfilEnd, ParaPanel::kMaxPercent},
};

struct Selection {
    QComboBox* ParaPanel::*control;
    HeadWord word;
};

const Selection kSelections[] = {
    {&ParaPanel::evalmode, kEvalmode}, {&ParaPanel::digitalout, kDigitalout},
    {&ParaPanel::trigger, kTrigger},   {&ParaPanel::extteach, kExtteach},
    {&ParaPanel::bias, kBias},
};

void ShowEvalmode0() {
    panels().datapanel->sourceSelector->setCurrentIndex(kSourceNorm);
    panels().parapanel->intlim->setEnabled(true);
    panels().parapanel->bias->setEnabled(false);
    SetPageButtonVisible(kCalibrationPage, false);
    for (QWidget* raw : {static_cast<QWidget*>(panels().datapanel->dispChRef),
                         static_cast<QWidget*>(panels().datapanel->barChRef),
                         static_cast<QWidget*>(panels().datapanel->dispChDir),
                         static_cast<QWidget*>(panels().datapanel->barChDir),
                         static_cast<QWidget*>(panels().datapanel->dispChDif),
                         static_cast<QWidget*>(panels().datapanel->barChDif)})
        raw->setVisible(true);
    panels().ttpanel->setCellDecimals(0);
}

void ShowEvalmode1() {
    panels().datapanel->sourceSelector->setCurrentIndex(kSourceGf);
    panels().parapanel->intlim->setEnabled(false);
    panels().parapanel->bias->setEnabled(true);
    SetPageButtonVisible(kCalibrationPage, true);
    panels().ttpanel->setCellDecimals(1);
}

void TakePmod() {
    panels().parapanel->power->setEnabled(Code(panels().parapanel->pmod) == 0);
}

void WarnWhenMaxNoTooHigh() {
    if (MaxNoTooHigh(panels().parapanel->maxno->value(), Code(panels().parapanel->digitalout)))
        MessagePopup(QStringLiteral("INFO!"), kMaxNoWarning);
}

// What the operator has typed but not yet confirmed counts, as SEND and GET act on what the
// page shows: a number field being edited takes its text, and a teach cell being edited
// takes its value and closes, so that no editor left open writes over what GET loads.
void FinishEditing() {
    for (QAbstractSpinBox* numeric : panels().parapanel->findChildren<QAbstractSpinBox*>())
        numeric->interpretText();
    panels().ttpanel->commitOpenCell();
}

// A teach value that the sensor's word cannot hold is refused with a message rather than sent
// clipped. True when the table can be sent.
bool TeachTableFits(const ParameterSet& set) {
    const std::optional<TeachCell> beyond = set.TeachCellBeyondWord();
    if (beyond)
        MessagePopup(QStringLiteral("ATTENTION!"),
                     TeachCellBeyondWordText(beyond->row, beyond->column, set[kEvalmode]));
    return !beyond;
}

// What a transfer with the sensor did, in the status line; a request refused because another
// exchange waits did nothing and says nothing.
void ReportSensorTransfer(Transfer transfer, const ExchangeOutcome& outcome) {
    if (outcome.result != ExchangeResult::Nested)
        ShowTransferStatus(TransferReport(transfer, target, {}, outcome.done(), outcome.cause));
}

// SEND refused: the sensor's word cannot hold a teach value (`file`: of the FILE target).
void ReportTeachValueTooLarge(const QString& file) {
    ShowTransferStatus(TransferReport(Transfer::Send, target, file, false,
                                      QStringLiteral("a teach value is too large")));
}

void WriteToSensor() {
    const ParameterSet set = GetPanelValues();
    if (!TeachTableFits(set)) {
        ReportTeachValueTooLarge({});
        return;
    }
    // A failure is shown as it happens; the transfer ends there.
    ReportSensorTransfer(Transfer::Send, SendPara(set, ShowExchangeOutcome));
}

// SEND to FILE writes the chosen file and GET from FILE reads it; the dialog says which.
bool ChooseParameterFile(FileDialogMode mode, QString& path) {
    FileDialogOptions options;
    options.directory = proj_dir;
    options.defaultName = QString::fromLatin1(kParameterFileName);
    options.filter = QStringLiteral("*.ini");
    options.title = QStringLiteral("Parameter");
    options.mode = mode;
    if (FileSelectPopup(options, path) <= 0)
        return false;
    file_name = path;
    return true;
}

template <typename Callback> void OnNumber(QSpinBox* numeric, Callback callback) {
    QObject::connect(numeric, &QSpinBox::valueChanged, numeric, callback);
}

template <typename Callback> void OnChoice(QComboBox* selector, Callback callback) {
    QObject::connect(selector, &QComboBox::currentIndexChanged, selector, callback);
}

} // namespace

u16 Code(const QComboBox* selector) {
    return static_cast<u16>(selector->currentData().toInt());
}

ParameterSet GetPanelValues() {
    ParameterSet set;
    set[kPower] = static_cast<u16>(panels().parapanel->power->value());
    set[kPmod] = Code(panels().parapanel->pmod);
    for (const Numeric& n : kNumerics)
        set[n.word] = static_cast<u16>((panels().parapanel->*n.control)->value());
    for (const Selection& s : kSelections)
        set[s.word] = Code(panels().parapanel->*s.control);
    for (int row = 0; row < kTeachRows; ++row)
        for (int column = 0; column < kTeachColumns; ++column)
            set.teach[row][column] = panels().ttpanel->cellValue(row, column);
    return set;
}

void SetPanelValues(const ParameterSet& set) {
    ShowPowerOnPage(set[kPower]);
    ShowCode(panels().parapanel->pmod, set[kPmod]);
    for (const Numeric& n : kNumerics)
        ShowNumber(panels().parapanel->*n.control, set[n.word], n.maximum);
    for (const Selection& s : kSelections)
        ShowCode(panels().parapanel->*s.control, set[s.word]);
    for (int row = 0; row < kTeachRows; ++row)
        for (int column = 0; column < kTeachColumns; ++column)
            panels().ttpanel->setCellValue(row, column, set.teach[row][column]);
}

void InitEval() {
    const u16 evalmode = Code(panels().parapanel->evalmode);
    if (evalmode == 0)
        ShowEvalmode0();
    else if (evalmode == 1)
        ShowEvalmode1();
    TakePmod();
    InitExteach();
    InitTrigger();
    DispVis();
}

void InitExteach() {
    const u16 extteach = Code(panels().parapanel->extteach);
    if (extteach != 0 && extteach != 1)
        return;
    QComboBox* list = panels().parapanel->trigger;
    const QSignalBlocker quiet(list);
    // A code the list does not know (it stands after the items) is kept as it is.
    const auto extItemsPresent = [list] {
        return list->count() > kFirstExtItem && !IsUnknownItem(list, kFirstExtItem);
    };
    int shown = Code(list);
    if (extteach == 0 && !extItemsPresent()) {
        for (int i = 0; i < static_cast<int>(std::size(kExtItems)); ++i)
            list->insertItem(kFirstExtItem + i, QString::fromLatin1(kExtItems[i]),
                             kFirstExtItem + i);
    } else if (extteach == 1) {
        if (shown >= kFirstExtItem && !ShowsUnknownCode(list))
            shown = kTriggerCont;
        while (extItemsPresent())
            list->removeItem(kFirstExtItem);
    }
    ShowCode(list, shown);
}

void InitTrigger() {
    const u16 trigger = Code(panels().parapanel->trigger);
    // A code the list does not know (an EXT mode while external teach is on, say) is shown
    // as it came, and changes nothing else either.
    const std::optional<TriggerUse> use =
        ShowsUnknownCode(panels().parapanel->trigger) ? std::nullopt : TriggerUseOf(trigger);
    if (use) {
        if (!use->externalTeachFree && !ShowsUnknownCode(panels().parapanel->extteach))
            ShowCode(panels().parapanel->extteach, 0);
        panels().parapanel->extteach->setEnabled(use->externalTeachFree);
        panels().parapanel->average->setEnabled(use->average);
        panels().parapanel->sttrsh->setEnabled(use->selfTriggerThreshold);
        panels().parapanel->profilbeg->setEnabled(use->profileRange);
        panels().parapanel->profilend->setEnabled(use->profileRange);
        panels().datapanel->buttonProfile->setVisible(use->profileShown);
        panels().datapanel->dispPP->setVisible(use->profileShown);
        panels().datapanel->dispTrigger->setVisible(use->triggerDisplay);
    }
    InitTableLabel();
}

void RefreshParaPanel(const ParameterSet& set) {
    ShowCode(panels().parapanel->extteach, set[kExtteach]);
    InitExteach();
    SetPanelValues(set);
    InitEval();
    ParameterPagesTransferred();
}

void ShowExchangeOutcome(const ExchangeOutcome& outcome) {
    // A refused request sent nothing; the exchange that waits reports its own outcome.
    if (!outcome.done() && outcome.result != ExchangeResult::Nested)
        SetPopupTimeout(outcome.cause);
}

namespace {

ExchangeOutcome ReadFromSensor() {
    // A failure is shown as it happens, although one more row is still asked for.
    const ParameterRead read = GetPara(GetPanelValues(), ShowExchangeOutcome);
    if (read.outcome.done())
        RefreshParaPanel(read.set);
    return read.outcome;
}

} // namespace

bool ReadSensorParameters() {
    return ReadFromSensor().done();
}

void SendParaToFile() {
    QString path;
    if (!ChooseParameterFile(FileDialogMode::Save, path))
        return;
    const ParameterSet set = GetPanelValues();
    if (!TeachTableFits(set)) {
        ReportTeachValueTooLarge(path);
        return;
    }
    const BlockWords block = set.Block();
    // The frames of the head layout that follow carry the head saved, as they always have.
    CarryHead(block);
    QString problem;
    const bool saved = WriteParameterFile(path, block, &problem);
    ShowTransferStatus(TransferReport(Transfer::Send, DATFILE, path, saved));
    if (!saved)
        MessagePopup(QStringLiteral("ATTENTION!"), problem);
}

void ReadParaFromFile() {
    QString path;
    if (!ChooseParameterFile(FileDialogMode::Load, path))
        return;
    QString problem;
    const std::optional<BlockWords> block = ReadParameterFile(path, &problem);
    ShowTransferStatus(TransferReport(Transfer::Get, DATFILE, path, block.has_value()));
    if (!block) {
        MessagePopup(QStringLiteral("ATTENTION!"), problem);
        return;
    }
    CarryHead(*block);
    RefreshParaPanel(ParameterSet::FromBlock(*block));
}

void CBF_EditPmode() {
    TakePmod();
}

void CBF_Evalmode() {
    InitEval();
}

void CBF_EditMaxNo() {
    WarnWhenMaxNoTooHigh();
    ShowTableModes();
}

void CBF_EditDigitalOutmode() {
    WarnWhenMaxNoTooHigh();
}

void CBF_EditTrigger() {
    InitTrigger();
}

void CBF_ExternTeach() {
    InitExteach();
}

void CBF_AnaOutBegEnd() {
    if (AnalogRangeTooSmall(panels().parapanel->anaoutbeg->value(),
                            panels().parapanel->anaoutend->value()))
        MessagePopup(QStringLiteral("INFO!"), kAnalogRangeWarning);
}

void CBF_ProfileBegEnd() {
    if (ProfileRangeTooSmall(panels().parapanel->profilbeg->value(),
                             panels().parapanel->profilend->value()))
        MessagePopup(QStringLiteral("INFO!"), kProfileRangeWarning);
}

void CBF_ButtonSend() {
    FinishEditing();
    ShowTransferStatus({}); // a cancelled dialog must not leave the last transfer's news
    SetButtonsDimmed(1);
    if (target == DATFILE)
        SendParaToFile();
    else
        WriteToSensor();
    SetButtonsDimmed(0);
}

void CBF_ButtonGet() {
    FinishEditing();
    ShowTransferStatus({});
    SetButtonsDimmed(1);
    if (target == DATFILE)
        ReadParaFromFile();
    else
        ReportSensorTransfer(Transfer::Get, ReadFromSensor());
    SetButtonsDimmed(0);
}

void ConnectParaPageCallbacks() {
    ParaPanel* page = panels().parapanel;
    OnChoice(page->pmod, CBF_EditPmode);
    OnChoice(page->evalmode, CBF_Evalmode);
    OnNumber(page->maxno, CBF_EditMaxNo);
    OnChoice(page->digitalout, CBF_EditDigitalOutmode);
    OnChoice(page->trigger, CBF_EditTrigger);
    OnChoice(page->extteach, CBF_ExternTeach);
    OnNumber(page->anaoutbeg, CBF_AnaOutBegEnd);
    OnNumber(page->anaoutend, CBF_AnaOutBegEnd);
    OnNumber(page->profilbeg, CBF_ProfileBegEnd);
    OnNumber(page->profilend, CBF_ProfileBegEnd);
}

} // namespace orvix
