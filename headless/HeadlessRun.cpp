#include "headless/HeadlessRun.h"

#include "base/Clock.h"
#include "base/EventWait.h"
#include "config/ConfigurationModel.h"
#include "link/SerialLink.h"
#include "link/TcpLink.h"
#include "monitor/RecordingSession.h"
#include "monitor/RunConfiguration.h"
#include "monitor/RunStatus.h"
#include "protocol/Exchange.h"
#include "publish/RunPublishing.h"

#include <QFileInfo>
#include <array>
#include <optional>

namespace orvix {

namespace {

// A terminal shows the progress once a second; a log gets one line a minute, which keeps a
// run of months readable.
constexpr double kTerminalProgressPeriod = 1.0;
constexpr double kLogProgressPeriod = 60.0;

// Clears the line a terminal's progress occupies.
const QString kClearLine = QStringLiteral("\r\x1b[K");

QString LinkText(const SlotSettings& slot) {
    if (slot.protocol == kLinkTcpIp)
        return QStringLiteral("TCP %1:%2").arg(slot.host).arg(slot.port);
    return QStringLiteral("COM%1 (%2)").arg(slot.comPort).arg(ComPortDevice(slot.comPort));
}

class Session {
public:
    Session(const HeadlessOptions& options, HeadlessConsole& console);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    int run();
    bool stop();

private:
    bool load();
    QString refusal() const;
    void applyOptions();
    RunCallbacks callbacks();
    void status(int n, const QString& text);
    bool proceed();
    std::optional<QString> ask(int k);
    void display(int n, const SensorDisplay& shown);
    void lost(int n, SlotLoss loss);
    void tick();
    void durationOver();
    bool everySlotHasValues() const;
    bool everySlotLost() const;
    bool anyRowLost() const;
    QString rows(int n) const;
    QString progress() const;
    void line(QTextStream& stream, const QString& text);
    QString end(int n) const;
    void summary();
    bool startPublishing();
    void stopPublishing();

    const HeadlessOptions options_;
    HeadlessConsole& console_;
    QString path_;
    ConfigurationModel model_;
    RunSettings settings_;
    std::array<bool, kProdParaCount + 1> asked_{};
    std::array<bool, kSensorSlots + 1> answered_{};
    std::array<bool, kSensorSlots + 1> missing_{};
    std::array<SensorDisplay, kSensorSlots + 1> shown_{};
    std::array<QString, kSensorSlots + 1> lastStatus_{};
    int checking_ = 0; // the slot whose connection is being checked
    double start_ = 0.0;
    bool progressShown_ = false;
    ClockTimer ticker_;
    ClockTimer duration_;
    RecordingSession recording_;
    std::unique_ptr<StationPublisher> publisher_;
    QString publishUrl_;
};

// The run in progress, for the stop that a signal asks for: one run per process.
Session* session = nullptr;

Session::Session(const HeadlessOptions& options, HeadlessConsole& console)
    : options_(options), console_(console), ticker_([this] { tick(); }),
      duration_([this] { durationOver(); }) {
    session = this;
    sensorDisconnected.install([this](int n) { recording_.slotDisconnected(n); });
}

Session::~Session() {
    sensorDisconnected.install(nullptr);
    session = nullptr;
}

bool Session::load() {
    path_ = options_.configFile.isEmpty() ? ProjectFile(QStringLiteral("StartupFile.cfg"))
                                          : options_.configFile;
    QString problem;
    const int read = LoadConfigurationFile(model_, path_, &problem);
    if (read == kIniFileMissing) {
        line(console_.err, QStringLiteral("No configuration file %1.").arg(path_));
        return false;
    }
    if (read != 0) {
        line(console_.err,
             QStringLiteral("The configuration file %1 cannot be used: %2.").arg(path_, problem));
        return false;
    }
    ShowConfiguredSlots(model_);
    settings_ = RunSettingsFrom(model_);
    return true;
}

// Why the run cannot start without an operator, or nothing.
QString Session::refusal() const {
    bool anyEnabled = false;
    for (int n = 1; n <= kSensorSlots; ++n)
        anyEnabled = anyEnabled || settings_.slot[n].enable == 1;
    if (!anyEnabled)
        return QStringLiteral("The configuration %1 enables no sensor.").arg(path_);
    if (settings_.output.saveData != 0 && settings_.output.filenameManually != 0)
        return QStringLiteral("The configuration asks for the record file name at every start "
                              "(Filename Manually); a run without windows needs automatic "
                              "file names (Filename Automatically).");
    // The windows find out only when the headers are written; the folder is named here.
    const QFileInfo folder(settings_.output.directory);
    if (settings_.output.saveData != 0 && !(folder.isDir() && folder.isWritable()))
        return QStringLiteral("The output directory %1 is not a folder that can be written.")
            .arg(settings_.output.directory);
    for (int k = kFirstAskedProdPara; k <= kProdParaCount; ++k) {
        const ProductParameter& parameter = settings_.productParameters[k];
        if (parameter.enabled && !model_.prodPara().askedValue[k])
            return QStringLiteral("Product parameter %1 (\"%2\") is asked at every start. Give "
                                  "its value in the configuration file as \"%3\" in the "
                                  "section [%4].")
                .arg(k)
                .arg(parameter.text, AskedValueKey(k), kProductParameterSection);
    }
    return {};
}

void Session::applyOptions() {
    if (!options_.values || settings_.recordMode == kRecordTriggered)
        return; // a triggered run counts its values as they come
    settings_.recordMode = kRecordCount;
    settings_.recordValues = *options_.values;
}

RunCallbacks Session::callbacks() {
    RunCallbacks c;
    c.showStatus = [this](int n, const QString& text) { status(n, text); };
    c.showMissingData = [this](int n, bool visible) { missing_[n] = visible; };
    c.showDisplay = [this](int n, const SensorDisplay& shown) { display(n, shown); };
    c.slotLost = [this](int n, SlotLoss loss) { lost(n, loss); };
    c.chartsReset = [] {};
    c.proceedWithout = [this](const QString&) { return proceed(); };
    c.askProductParameter = [this](int k, const QString&) { return ask(k); };
    c.warn = [this](const QString& text) { line(console_.err, text); };
    c.info = [this](const QString& text) { line(console_.err, text); };
    c.outputQuestions.chooseOutputFile = [] { return std::optional<QString>(); };
    c.outputQuestions.replaceExisting = [this](const QString& question) {
        if (options_.replace)
            return true;
        line(console_.err, question);
        line(console_.err, QStringLiteral("A run without windows replaces record files only "
                                          "with --replace."));
        return false;
    };
    return c;
}

// During the start every slot that is settled gets its line; the recording counts from the
// last one, after which the files are prepared and the first order goes out.
void Session::status(int n, const QString& text) {
    if (text == kStatusTry) {
        checking_ = n;
        return;
    }
    // A status that repeats (a row lost on every pass of a full disk) is written once.
    if (text == lastStatus_[n])
        return;
    lastStatus_[n] = text;
    const SlotSettings& slot = settings_.slot[n];
    const QString& cause = recording_.statusCause(n);
    line(console_.out, QStringLiteral("slot %1 \"%2\" %3: %4%5")
                           .arg(n)
                           .arg(slot.name, LinkText(slot), text,
                                cause.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(cause)));
    if (recording_.recording() || n != checking_)
        return;
    answered_[n] = text != kStatusConnectionFailure;
    start_ = Timer();
    ticker_.start(console_.terminal ? kTerminalProgressPeriod : kLogProgressPeriod);
    if (options_.duration)
        duration_.start(*options_.duration);
}

bool Session::proceed() {
    const int n = checking_;
    if (!options_.skipFailed) {
        line(console_.err, QStringLiteral("Slot %1 did not answer; the start ends (--skip-failed "
                                          "would drop the slot and go on).")
                               .arg(n));
        return false;
    }
    bool anyLeft = false;
    for (int m = 1; m <= kSensorSlots; ++m)
        anyLeft = anyLeft || answered_[m] || (m > n && settings_.slot[m].enable == 1);
    if (!anyLeft) {
        line(console_.err, QStringLiteral("No sensor answered."));
        return false;
    }
    line(console_.out, QStringLiteral("slot %1 dropped for this run").arg(n));
    return true;
}

// Each asked value is taken once from the file; a value the run refuses is not asked again,
// as nobody could answer differently.
std::optional<QString> Session::ask(int k) {
    if (asked_[k]) {
        line(console_.err, QStringLiteral("The value of product parameter %1 in %2 is refused.")
                               .arg(k)
                               .arg(path_));
        return std::nullopt;
    }
    asked_[k] = true;
    return model_.prodPara().askedValue[k];
}

void Session::display(int n, const SensorDisplay& shown) {
    shown_[n] = shown;
    if (options_.values && settings_.recordMode == kRecordTriggered && everySlotHasValues())
        recording_.StopDataRec();
}

// A lost slot is told as it happens, on a line of its own.
void Session::lost(int n, SlotLoss loss) {
    line(console_.out,
         QStringLiteral("Slot %1 (%2): %3").arg(n).arg(settings_.slot[n].name, LossText(loss)));
}

bool Session::everySlotHasValues() const {
    for (int n = 1; n <= kSensorSlots; ++n)
        if (recording_.takesPart(n) && recording_.tally(n).values < *options_.values)
            return false;
    return true;
}

// Every slot that took part in the recording has left it.
bool Session::everySlotLost() const {
    bool anyAnswered = false;
    for (int n = 1; n <= kSensorSlots; ++n) {
        if (!answered_[n])
            continue;
        anyAnswered = true;
        if (recording_.tally(n).loss == SlotLoss::None)
            return false;
    }
    return anyAnswered;
}

bool Session::anyRowLost() const {
    for (int n = 1; n <= kSensorSlots; ++n)
        if (answered_[n] && recording_.tally(n).rowsLost > 0)
            return true;
    return false;
}

// What slot n recorded: the rows that reached its file, and those that did not; the values
// taken when nothing is saved.
QString Session::rows(int n) const {
    const SlotTally& tally = recording_.tally(n);
    if (settings_.format.saveData == 0)
        return QStringLiteral("%1 values").arg(tally.values);
    QString text = QStringLiteral("%1 rows").arg(tally.rowsWritten);
    if (tally.rowsLost > 0)
        text += QStringLiteral(" (%1 lost)").arg(tally.rowsLost);
    return text;
}

void Session::tick() {
    ticker_.start(console_.terminal ? kTerminalProgressPeriod : kLogProgressPeriod);
    if (!recording_.recording())
        return;
    if (!console_.terminal) {
        console_.out << progress() << Qt::endl;
        return;
    }
    console_.out << kClearLine << progress() << Qt::flush;
    progressShown_ = true;
}

void Session::durationOver() {
    // A slot settled later starts the duration again; only a running recording ends.
    if (recording_.recording())
        recording_.StopDataRec();
}

QString Session::progress() const {
    QString text = ElapsedText(Timer() - start_);
    for (int n = 1; n <= kSensorSlots; ++n) {
        if (!answered_[n])
            continue;
        text += QStringLiteral("  %1: %2, %3% out")
                    .arg(settings_.slot[n].name, rows(n))
                    .arg(shown_[n].percentOut, 0, 'f', 1);
        if (!recording_.takesPart(n))
            text += QStringLiteral(" (lost)");
        else if (missing_[n])
            text += QStringLiteral(" (no reply)");
    }
    return text;
}

void Session::line(QTextStream& stream, const QString& text) {
    if (progressShown_) {
        console_.out << kClearLine << Qt::flush;
        progressShown_ = false;
    }
    stream << text << Qt::endl;
}

// How slot n's part in the run ended, and what it cost.
QString Session::end(int n) const {
    const SlotTally& tally = recording_.tally(n);
    QString text = QStringLiteral("; %1").arg(LossText(tally.loss));
    if (tally.rowsLost > 0)
        text += QStringLiteral("; %1 rows could not be written").arg(tally.rowsLost);
    if (tally.bytesDiscarded > 0)
        text += QStringLiteral("; %1 stray bytes discarded").arg(tally.bytesDiscarded);
    return text;
}

// One line for every slot the configuration enables, recorded or not.
void Session::summary() {
    line(console_.out,
         QStringLiteral("Recording ended after %1.").arg(ElapsedText(Timer() - start_)));
    for (int n = 1; n <= kSensorSlots; ++n) {
        const QString name = settings_.slot[n].name;
        if (settings_.slot[n].enable != 1)
            continue;
        if (!answered_[n]) {
            line(console_.out, QStringLiteral("slot %1 \"%2\": not recorded, no answer at the "
                                              "start")
                                   .arg(n)
                                   .arg(name));
            continue;
        }
        const QString file = settings_.format.saveData != 0
                                 ? QStringLiteral(", file %1").arg(recording_.recordFileName(n))
                                 : QString();
        line(console_.out, QStringLiteral("slot %1 \"%2\": %3, %4% out of tolerance, mean %5%6%7")
                               .arg(n)
                               .arg(name, rows(n))
                               .arg(shown_[n].percentOut, 0, 'f', 1)
                               .arg(shown_[n].mean, 0, 'f', 2)
                               .arg(file, end(n)));
    }
}

int Session::run() {
    if (!load())
        return kExitNotStarted;
    const QString reason = refusal();
    if (!reason.isEmpty()) {
        line(console_.err, reason);
        return kExitNotStarted;
    }
    applyOptions();
    if (!startPublishing())
        return kExitNotStarted;
    std::optional<SessionPublishing> publishing;
    if (publisher_)
        publishing.emplace(recording_, *publisher_);
    const int ran = recording_.RunDataRec(settings_, callbacks());
    publishing.reset();
    ticker_.stop();
    duration_.stop();
    stopPublishing();
    if (ran != 1)
        return kExitNotStarted;
    const bool noSensorLeft = everySlotLost();
    if (noSensorLeft)
        line(console_.err, QStringLiteral("Every sensor is lost; the run ends."));
    summary();
    if (anyRowLost())
        return kExitRowsLost; // the files lack rows: the worst of the two
    return noSensorLeft ? kExitNoSensorLeft : kExitDone;
}

// The configuration's publishing section, its broker replaced by --publish when given. A
// broker that cannot be reached yet does not hold the run back: it is tried again in the
// background. Only settings that can never work end the start.
bool Session::startPublishing() {
    PublishConf settings = model_.publish();
    if (!options_.publishUrl.isEmpty())
        settings.url = options_.publishUrl;
    if (settings.url.isEmpty())
        return true;
    QString error;
    publishUrl_ = settings.url;
    publisher_ = StationPublisher::Start(settings, error);
    if (!publisher_)
        line(console_.err, error);
    return publisher_ != nullptr;
}

void Session::stopPublishing() {
    if (!publisher_)
        return;
    publisher_->stop();
    line(console_.out, QStringLiteral("Broker %1: %2").arg(publishUrl_, publisher_->counters()));
}

bool Session::stop() {
    if (!recording_.recording())
        return false;
    line(console_.out, QStringLiteral("Stopping: the current pass is finished."));
    recording_.StopDataRec();
    return true;
}

} // namespace

int RunHeadless(const HeadlessOptions& options, HeadlessConsole& console) {
    Session run(options, console);
    return run.run();
}

bool StopHeadlessRun() {
    return session != nullptr && session->stop();
}

} // namespace orvix
