// The conversations of the tool window with the sensor of the scope connection: writing and
// reading the parameter block, the continuous and the single data read, the profile read,
// and switching automatic sending off. Each conversation is a series of frame exchanges on
// the scope connection's link (Links().scope()) and returns how it ended; a single exchange
// names the link it runs on. A conversation that may go
// on after a failed exchange (a transfer, the profile read) tells its caller of each failed
// exchange the moment it fails, so the operator sees it then and not only at the end; the
// continuous read ends at its first failure, which the caller shows. A failed exchange
// clears `poll` and `comecho` as it always has.
#pragma once

#include "base/AppState.h"
#include "base/EventWait.h"
#include "link/SensorLink.h"
#include "protocol/ParameterSet.h"
#include "protocol/Reading.h"

#include <QString>
#include <functional>

namespace orvix {

constexpr double kReplyWait = 3.0;         // seconds for a complete reply, serial and TCP
constexpr int kFrameWriteTimeoutMs = 2000; // TCP write of a frame
constexpr double kEepromStorePause = 0.5;  // the sensor writes its EEPROM after command 6
constexpr double kDataFramePause = 0.010;  // between two frames of the continuous read

// Words compared by CheckEcho, the sync word included.
constexpr int kEchoParameters = 18; // command 1: words 1..17
constexpr int kEchoVector = 6;      // command 2: words 1..5
constexpr int kEchoCommand = 2;     // commands 6 and 8: the command word

// The profile record, filled by GetProfile and drawn by the live-data area.
constexpr int kProfilePoints = 150;
struct ProfileRecord {
    double profileBuf[kProfilePoints] = {}; // profile values in units of GF
    u16 maxprof = 0;                        // largest profile word (tenths)
    u16 minprof = 0;                        // smallest profile word (tenths)
    u16 anzprof = 0;                        // number of valid points in profileBuf
};

// How a conversation, or one exchange of it, ended.
enum class ExchangeResult {
    Done,         // every exchange completed
    Timeout,      // a reply was incomplete when its time limit passed
    ReplyTooLong, // more bytes than one reply were waiting (serial link)
    BadEcho,      // an echo did not repeat the frame that was sent
    LinkError,    // the link did not take the frame; `linkError` says why
    Nested,       // asked for while another wait was in progress: nothing was sent
};

struct [[nodiscard]] ExchangeOutcome {
    ExchangeResult result = ExchangeResult::Done;
    QString linkError; // the link's text for LinkError ("Port is not open", "InvalidParameter")
    // A failure's cause in the operator's words ("no answer within 3 s"), for the status
    // field's detail; empty when done or nested.
    QString cause;
    bool done() const { return result == ExchangeResult::Done; }
};

// Told of a failed exchange as it fails (SetPopupTimeout in the tool window). A request
// refused because another exchange waits (Nested) sent nothing and is not a failure.
using ExchangeFailed = std::function<void(const ExchangeOutcome&)>;

// Waits for the reply to the frame just written on `link` and checks its echo of `n` words.
ExchangeOutcome CheckEcho(SensorLink& link, int n);
// Exchanges the frame of command 3 or 4 on `link` and takes a complete reply into `set`.
ExchangeOutcome Befehl3plus4(SensorLink& link, ParameterSet& set);
// Exchanges the frame in szWriteBuf; the reply stays undecoded in the link's receive buffer.
// A failure here leaves `poll` and `comecho` to the caller.
ExchangeOutcome GetDataFrame(SensorLink& link);

// `set` into the sensor's RAM or EEPROM (`target`): its head in the parameter frame, then
// every teach vector of its block; its head is then what the frames of the head layout carry.
ExchangeOutcome SendPara(const ParameterSet& set, const ExchangeFailed& failed);

// What GetPara read, and how the read ended.
struct [[nodiscard]] ParameterRead {
    ExchangeOutcome outcome;
    ParameterSet set;
};
// The parameter set in the sensor's RAM or EEPROM (`target`), read over `base`: what a reply
// does not carry (a reply the set does not take) stays as in `base`. The outcome is Done only
// when every part was read; the caller then shows the set.
ParameterRead GetPara(const ParameterSet& base, const ExchangeFailed& failed);
// Given each data frame's reading as it is read.
using ReadingTaken = std::function<void(const Reading&)>;

// The continuous read, until `poll` is cleared (by a callback that runs during the read, or
// by a failed exchange). `frameRead` is given each frame's reading.
ExchangeOutcome GetData(const ReadingTaken& frameRead);

struct ProfileSteps {
    std::function<void()> profileRead; // the profile record is complete
    ReadingTaken frameRead;            // the reading of the closing data frame
    ExchangeFailed exchangeFailed;     // a block or the closing frame failed
};
// The ten profile blocks into `profile`, then one data frame. A failed block keeps its part
// of profileBuf and the read goes on; the first failure is the outcome.
ExchangeOutcome GetProfile(ProfileRecord& profile, const ProfileSteps& steps);

// Automatic sending off on `link`; a disabled monitoring slot is left alone. No reply is
// awaited.
ExchangeOutcome StopAutoSend(SensorLink& link);

// The common steps of the exchanges.
void FlushSerialQueues(const SensorLink& link); // serial only: late or unrequested bytes are lost
ExchangeOutcome WriteFrame(SensorLink& link);   // the 36 bytes of szWriteBuf
ExchangeOutcome AwaitReply(SensorLink& link);   // up to kReplyWait for 36 reply bytes
// What a write's result on `link` (bytes written, or a negative code of its transport) means
// for the exchange.
ExchangeOutcome WrittenOutcome(const SensorLink& link, int code);
// What a finished reply wait of at most `limit` seconds means, by the bytes still missing.
ExchangeOutcome ReplyOutcome(int missing, WaitResult waited, double limit);
// The state a failed exchange leaves: `poll` and `comecho` cleared (a Nested request, which
// did nothing, leaves them). Returns `failure`.
ExchangeOutcome FailedExchange(const ExchangeOutcome& failure);

} // namespace orvix
