// What a recording run over the enabled sensor slots takes and how it reports: connecting and
// checking every slot, the record files with their headers, then the interval loop (one data
// request to all slots per cycle, the answers read after the interval) or the triggered loop
// (automatic sending switched on once, whatever frames arrive read). The run takes its
// settings as values and reports to the windows through the callbacks it is given, so it also
// runs without them; the recording session runs it.
#pragma once

#include "link/SensorLink.h"
#include "monitor/SensorEvaluation.h"
#include "protocol/Commands.h"
#include "record/OutputPath.h"
#include "record/ProductParameters.h"
#include "record/RecordFile.h"

#include <QDateTime>
#include <QString>
#include <array>
#include <functional>

namespace orvix {

// Values of `recordMode`.
constexpr u16 kRecordCount = 0;     // interval, stops after `recordValues` cycles
constexpr u16 kRecordUntilStop = 1; // interval until stopped
constexpr u16 kRecordTriggered = 2; // the sensors send by themselves when triggered

// The texts of a slot's status field.
extern const QString kStatusTry;
extern const QString kStatusConnectionFailure;
extern const QString kStatusDisconnected;
extern const QString kStatusBytesDiscarded;

// Why a slot left a run before its end.
enum class SlotLoss {
    None,
    Disconnected, // the sensor closed its TCP connection
    DeviceGone,   // the serial device vanished
    NoReply,      // a TCP slot without a reply in interval mode
    OrderNotSent, // the order could not be written to the sensor
};
// The slot's status text for a loss.
QString LossStatus(SlotLoss loss);
// The loss in words, for a line of its own ("dropped, no reply within the interval").
QString LossText(SlotLoss loss);

// What a run did with one slot: the values evaluated, the rows that reached the record file
// and those that could not be written, the stray bytes discarded, and how the slot left.
struct SlotTally {
    int values = 0;
    int rowsWritten = 0;
    int rowsLost = 0;
    qint64 bytesDiscarded = 0;
    SlotLoss loss = SlotLoss::None;
};

// The set value and tolerance a value is judged against.
struct SlotLimits {
    double setvalue = 0.0;
    double tolerance = 0.0;
};

// The settings of one slot at run start.
struct SlotSettings {
    int enable = 0;
    QString name;
    u16 protocol = 0; // 0 RS-232, 1 TCP/IP
    u16 comPort = 1;
    QString host;
    int port = 0;
};

// Everything a run takes when it starts (`GetDataRecVariables`).
struct RunSettings {
    std::array<SlotSettings, kSensorSlots + 1> slot; // 1..8
    u16 recordMode = kRecordUntilStop;
    double recordInterval = 1.0; // seconds from an order to reading the answers
    u16 recordValues = 1;        // cycles in mode kRecordCount
    RecordFormat format;         // save flag and columns
    OutputFileSettings output;
    ProductParameters productParameters;
    // Slot n's limits, asked at every value: an edit during the run counts from the next value.
    std::function<SlotLimits(int slot)> limits;
};

// How the run reports to the windows and asks the operator. Every member must be set.
struct RunCallbacks {
    std::function<void(int slot, const QString& text)> showStatus;
    std::function<void(int slot, bool visible)> showMissingData;
    std::function<void(int slot, const SensorDisplay& display)> showDisplay;
    // Slot n has left the run, at the moment it happened.
    std::function<void(int slot, SlotLoss loss)> slotLost;
    // The views hand each chart its emptied buffer at run start.
    std::function<void()> chartsReset;
    // The yes/no question "ATTENTION!" about a slot that did not answer: true to go on.
    std::function<bool(const QString& question)> proceedWithout;
    AskProductParameter askProductParameter;
    ShowWarning warn;                         // "ATTENTION!"
    std::function<void(const QString&)> info; // "INFO!"
    OutputPathQuestions outputQuestions;
};

// The question asked when slot `name` did not answer the connection check.
QString ProceedWithoutQuestion(const QString& name);

} // namespace orvix
