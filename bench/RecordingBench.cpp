// The recording run against eight simulated sensors (six over loopback TCP, two on ptys
// mapped to COM ports), with the record files written to a temporary folder.
//
// Triggered: every sensor sends 100 frames a second for a fixed time. Figures: frames the
// program took against frames the sensors sent (target: all), rows written, and the CPU share
// of one core that the program's thread used (target: at most 10 %). Run once without and
// once with publishing to a Mosquitto broker on a loopback port; with it, also the readings
// a subscriber received (target: every row written) and the program thread's CPU share
// against the run without (target: within 2 points).
//
// Interval 0 s: the loop sends its orders and reads as soon as every sensor has answered.
// Figure: cycles per second against the exchange limit, the exchanges per second a minimal
// blocking client reaches with one of the same sensors.
//
// Fairness: the simulators run on a thread of their own with their own event loop, so the
// program thread's CPU time is the run's alone.
#include "base/AppState.h"
#include "bench/BenchSupport.h"
#include "link/SerialLink.h"
#include "link/TcpLink.h"
#include "monitor/RecordingSession.h"
#include "protocol/Commands.h"
#include "protocol/Exchange.h"
#include "protocol/FrameCodec.h"
#include "publish/RunPublishing.h"
#include "publish/TopicNames.h"
#include "record/RecordFile.h"
#include "sim/SensorSim.h"
#include "tests/publish/BrokerFixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <arpa/inet.h>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <future>
#include <limits>
#include <memory>
#include <netinet/in.h>
#include <optional>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace orvix;

namespace {

constexpr int kSensors = 8;
constexpr int kSerialSensors = 2;       // the last two slots
constexpr int kTriggerMs = 10;          // 100 frames a second per sensor
constexpr int kTriggeredRunMs = 3000;   // sensors sending
constexpr int kSettleMs = 300;          // the last frames on their way before Stop
constexpr int kIntervalRunMs = 1000;    // the 0 s interval run
constexpr int kMinimalExchanges = 2000; // the minimal client's round trips
constexpr double kNoTrigger = 1.0e6;    // the simulators' own trigger never fires

bool SerialSlot(int n) {
    return n > kSensors - kSerialSensors;
}

struct FarmAddress {
    quint16 tcpPort[kSensors + 1] = {};
    QString pty[kSensors + 1];
};

// The eight simulators, on their own thread. While `triggering` is set, a timer triggers
// every sensor that has automatic sending on and counts the frames it sent.
class SensorFarm : public QThread {
public:
    FarmAddress start() {
        QThread::start();
        return address.get_future().get();
    }
    std::atomic<bool> triggering{false};
    std::atomic<long> sent{0};

protected:
    void run() override {
        std::unique_ptr<SensorSim> sims[kSensors + 1];
        FarmAddress where;
        for (int n = 1; n <= kSensors; ++n) {
            sims[n] = std::make_unique<SensorSim>(static_cast<std::uint32_t>(n));
            sims[n]->setTriggerPeriod(static_cast<int>(kNoTrigger));
            if (SerialSlot(n)) {
                sims[n]->openPty();
                where.pty[n] = sims[n]->ptyPath();
            } else {
                sims[n]->listenTcp(0);
                where.tcpPort[n] = sims[n]->tcpPort();
            }
        }
        // A late tick on a busy machine catches up with the triggers it owes, so the rate
        // stays 100 a second.
        QTimer trigger;
        trigger.setTimerType(Qt::PreciseTimer);
        double since = 0.0;
        long owed = 0;
        QObject::connect(&trigger, &QTimer::timeout, [&] {
            if (!triggering) {
                since = WallSeconds();
                owed = 0;
                return;
            }
            const long due = static_cast<long>((WallSeconds() - since) * 1000.0 / kTriggerMs);
            for (; owed < due; ++owed)
                for (int n = 1; n <= kSensors; ++n)
                    if (sims[n]->model().autoSend() && !sims[n]->trigger().isEmpty())
                        ++sent;
        });
        trigger.start(kTriggerMs);
        address.set_value(where);
        exec();
    }

private:
    std::promise<FarmAddress> address;
};

SensorFarm* farm = nullptr;
FarmAddress farmAddress;

RunSettings EightSensors(u16 mode, const QString& folder) {
    RunSettings settings;
    settings.recordMode = mode;
    settings.recordInterval = 0.0;
    for (int n = 1; n <= kSensors; ++n) {
        SlotSettings& slot = settings.slot[n];
        slot.enable = 1;
        slot.name = QStringLiteral("Line%1").arg(n);
        if (SerialSlot(n)) {
            slot.protocol = kLinkRS232;
            slot.comPort = static_cast<u16>(n); // COM7 and COM8
        } else {
            slot.protocol = kLinkTcpIp;
            slot.host = QStringLiteral("127.0.0.1");
            slot.port = farmAddress.tcpPort[n];
        }
    }
    settings.format.saveData = 1;
    settings.format.saveColumns.fill(1);
    settings.output.saveData = 1;
    settings.output.directory = folder;
    settings.output.extension = QStringLiteral("dat");
    settings.limits = [](int) { return SlotLimits{50.0, 5.0}; };
    return settings;
}

// A program directory whose ComPorts.cfg maps the serial slots' ports to the ptys.
std::unique_ptr<QTemporaryDir> ProgramHome(const RunSettings& settings) {
    auto home = std::make_unique<QTemporaryDir>();
    proj_dir = home->path();
    QFile map(home->filePath(QStringLiteral("ComPorts.cfg")));
    if (!map.open(QIODevice::WriteOnly))
        return nullptr;
    for (int n = 1; n <= kSensors; ++n)
        if (SerialSlot(n))
            map.write(QStringLiteral("COM%1 = %2\n")
                          .arg(settings.slot[n].comPort)
                          .arg(farmAddress.pty[n])
                          .toLocal8Bit());
    return home;
}

RunCallbacks Quiet(long& frames) {
    RunCallbacks c;
    c.showStatus = [](int, const QString&) {};
    c.showMissingData = [](int, bool) {};
    c.showDisplay = [&frames](int, const SensorDisplay&) { ++frames; };
    c.slotLost = [](int, SlotLoss) {};
    c.chartsReset = [] {};
    c.proceedWithout = [](const QString&) { return false; };
    c.askProductParameter = [](int, const QString&) { return std::optional<QString>(); };
    c.warn = [](const QString&) {};
    c.info = [](const QString&) {};
    c.outputQuestions.chooseOutputFile = [] { return std::optional<QString>(); };
    c.outputQuestions.replaceExisting = [](const QString&) { return true; };
    return c;
}

long RowsWritten(const RunSettings& settings) {
    long rows = 0;
    for (int n = 1; n <= kSensors; ++n) {
        const SlotSettings& slot = settings.slot[n];
        QFile file(
            QDir(settings.output.directory)
                .filePath(QStringLiteral("_%1.%2").arg(slot.name, settings.output.extension)));
        const QByteArray header = RecordHeader(slot.name, settings.productParameters, ProdParaBuf{},
                                               settings.format.saveColumns);
        if (file.open(QIODevice::ReadOnly))
            rows += file.readAll().mid(header.size()).count('\n');
    }
    return rows;
}

void CloseLinks(const RunSettings& settings) {
    DisconnectTcpIp();
    for (int n = 1; n <= kSensors; ++n)
        if (SerialSlot(n))
            CloseCom(settings.slot[n].comPort);
}

// The readings a subscriber received of a publishing run: the broker, the subscriber and the
// publisher live for one benchmark, and the session publishes.
struct Publishing {
    MosquittoBroker broker;
    std::unique_ptr<Subscriber> subscriber;
    std::unique_ptr<StationPublisher> publisher;

    bool start() {
        if (!broker.start())
            return false;
        subscriber = std::make_unique<Subscriber>(broker.port(), "bench/#");
        PublishConf conf;
        conf.url = broker.url();
        conf.topicPrefix = QStringLiteral("bench");
        QString error;
        publisher = StationPublisher::Start(conf, error);
        return subscriber->waitForSubscription() && publisher != nullptr;
    }
    // Readings received once the publisher has handed over its queue.
    long received(long rows) {
        publisher->stop();
        const auto readings = [](const std::vector<Received>& all) {
            return std::count_if(all.begin(), all.end(),
                                 [](const Received& r) { return r.topic.endsWith("/reading"); });
        };
        subscriber->waitFor([&](const auto& all) { return readings(all) >= rows; });
        return readings(subscriber->received());
    }
};

// state.range(0): 1 publishes every row, 0 does not.
void BM_TriggeredEightSensors(benchmark::State& state) {
    QTemporaryDir output;
    const RunSettings settings = EightSensors(kRecordTriggered, output.path());
    const auto home = ProgramHome(settings);
    long frames = 0;
    Publishing publishing;
    if (state.range(0) == 1 && !publishing.start()) {
        state.SkipWithError("no broker");
        return;
    }
    const RunCallbacks callbacks = Quiet(frames);
    RecordingSession session;
    std::optional<SessionPublishing> publishes;
    if (state.range(0) == 1)
        publishes.emplace(session, *publishing.publisher);
    for (auto _ : state) {
        farm->sent = 0;
        QTimer::singleShot(0, [] { farm->triggering = true; });
        QTimer::singleShot(kTriggeredRunMs, [] { farm->triggering = false; });
        QTimer::singleShot(kTriggeredRunMs + kSettleMs, [&session] { session.StopDataRec(); });
        const double cpu = CpuSeconds(RUSAGE_THREAD);
        const double wall = WallSeconds();
        if (session.RunDataRec(settings, callbacks) != 1) {
            state.SkipWithError("the run did not start");
            return;
        }
        state.counters["cpu_share"] = (CpuSeconds(RUSAGE_THREAD) - cpu) / (WallSeconds() - wall);
    }
    CloseLinks(settings);
    state.counters["frames_sent"] = static_cast<double>(farm->sent);
    state.counters["frames_taken"] = static_cast<double>(frames);
    state.counters["taken_per_sent"] =
        static_cast<double>(frames) / std::max(1L, farm->sent.load());
    state.counters["rows_written"] = static_cast<double>(RowsWritten(settings));
    if (state.range(0) != 1)
        return;
    state.counters["received"] = static_cast<double>(publishing.received(RowsWritten(settings)));
    state.counters["published"] = static_cast<double>(publishing.publisher->published());
    state.counters["dropped"] = static_cast<double>(publishing.publisher->dropped());
}

// Exchanges per second of a minimal blocking client with one of the TCP sensors.
double ExchangeLimit() {
    const int fd = MinimalConnect(farmAddress.tcpPort[1]);
    if (fd < 0)
        return 0.0;
    const double start = WallSeconds();
    for (int i = 0; i < kMinimalExchanges; ++i)
        if (!MinimalExchange(fd)) {
            close(fd);
            return 0.0;
        }
    close(fd);
    return kMinimalExchanges / (WallSeconds() - start);
}

void BM_Interval0sEightSensors(benchmark::State& state) {
    QTemporaryDir output;
    RunSettings settings = EightSensors(kRecordCount, output.path());
    settings.recordValues = std::numeric_limits<u16>::max(); // counts the cycles; Stop ends it
    const auto home = ProgramHome(settings);
    long frames = 0;
    const RunCallbacks callbacks = Quiet(frames);
    RecordingSession session;
    long cycles = 0;
    double seconds = 0.0;
    for (auto _ : state) {
        QTimer::singleShot(kIntervalRunMs, [&session] { session.StopDataRec(); });
        const double wall = WallSeconds();
        if (session.RunDataRec(settings, callbacks) != 1) {
            state.SkipWithError("the run did not start");
            return;
        }
        seconds += WallSeconds() - wall;
        cycles += session.cyclesDone();
    }
    CloseLinks(settings);
    const double limit = ExchangeLimit();
    state.counters["cycles_per_s"] = cycles / seconds;
    state.counters["exchange_limit_per_s"] = limit;
    state.counters["cycles_per_exchange_limit"] = limit > 0.0 ? cycles / seconds / limit : 0.0;
}

} // namespace

BENCHMARK(BM_TriggeredEightSensors)
    ->ArgName("publishing")
    ->Arg(0)
    ->Arg(1)
    ->UseRealTime()
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
BENCHMARK(BM_Interval0sEightSensors)->UseRealTime()->Iterations(1)->Unit(benchmark::kSecond);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    SensorLinks links;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    farm = new SensorFarm;
    farmAddress = farm->start();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    farm->quit();
    farm->wait();
    delete farm;
    return 0;
}
