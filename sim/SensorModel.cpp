#include "sim/SensorModel.h"

#include "protocol/Commands.h"
#include "protocol/FrameCodec.h"
#include "protocol/ParameterBlock.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orvix {

namespace {

// Raw counts at full transmitter power: the reference channel sees the LED directly, the
// direct channel sees the specular reflection (proportional to gloss, 7500 counts on the
// 100-unit reference), the diffuse channel the scattered light, which falls as gloss rises.
// A 12-bit converter saturates every channel at 4095. With these gains the reference search
// settles near power 513, where the direct channel reads 3851 on the reference.
constexpr double kRefFull = 6000.0;
constexpr double kDirFullAt100 = 7500.0;
constexpr double kDifFullMatt = 3000.0;
constexpr double kSaturation = 4095.0;
constexpr double kMaxPower = 1000.0;
constexpr double kDynamicDiffuseTarget = 2000.0; // diffuse reading the DYN power mode keeps
constexpr double kNoiseAtOneScan = 6.0;          // counts of noise of a single scan
constexpr u16 kGfRange = 20000;                  // tenths: the sensor measures 0.0 to 2000.0
constexpr int kDriftPeriod = 40;                 // measurements per drift cycle
constexpr u16 kNoVector = 255;
constexpr u16 kTriggerSelf = 1;
constexpr u16 kTriggerExt3 = 4;
constexpr int kCurveFineSteps = 500; // curve points 0..499 step 0.4, the rest step 3.6
constexpr int kCurveFineStep = 4;
constexpr int kCurveCoarseStep = 36;

double DirectFull(double gloss) {
    return kDirFullAt100 * gloss / 100.0;
}

double DiffuseFull(double gloss) {
    return kDifFullMatt * std::max(0.0, 1.0 - gloss / 250.0);
}

u16 Counts(double value) {
    return static_cast<u16>(std::lround(std::clamp(value, 0.0, kSaturation)));
}

u16 Word(double value) {
    return static_cast<u16>(std::lround(std::clamp(value, 0.0, 65535.0)));
}

bool Within(int value, int centre, int tolerance) {
    return std::abs(value - centre) <= tolerance;
}

// The parameter block a new sensor leaves the factory with; teach row 0 fits the default
// sample at the default power.
SimBlock FactoryBlock() {
    SimBlock block{};
    const u16 head[kHeadWords] = {500, 0, 16, 0,    10,       100,  2,  kOutBinary,
                                  0,   0, 0,  1000, kBiasOff, 3000, 10, 90};
    std::copy(std::begin(head), std::end(head), block.begin());
    const u16 row0[kTeachColumns] = {765, 25, 2100, 300};
    std::copy(std::begin(row0), std::end(row0), block.begin() + kHeadWords);
    return block;
}

// The curve sample that leaves the gloss factor unchanged.
std::array<u16, kSimCurvePoints> IdentityCurve() {
    std::array<u16, kSimCurvePoints> curve{};
    for (int j = 0; j < kSimCurvePoints; ++j)
        curve[j] =
            static_cast<u16>(j < kCurveFineSteps ? kCurveFineStep * j
                                                 : kCurveFineStep * kCurveFineSteps +
                                                       kCurveCoarseStep * (j - kCurveFineSteps));
    return curve;
}

} // namespace

SensorModel::SensorModel(std::uint32_t seed)
    : ram_(FactoryBlock()), eeprom_(FactoryBlock()), curve_(IdentityCurve()), random_(seed) {
    constexpr double kFactoryPower = 513.0;
    calibration_ = {static_cast<u16>(kFactoryPower),
                    Counts(kFactoryPower / kMaxPower * kDirFullAt100),
                    Counts(kFactoryPower / kMaxPower * kRefFull)};
}

void SensorModel::reseed(std::uint32_t seed) {
    random_.seed(seed);
    measurements_ = 0;
}

QByteArray SensorModel::answer(const QByteArray& frame) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(frame.constData());
    const u16 command = FrameWord(bytes, 1);
    const u16 argument = FrameWord(bytes, 2);
    switch (command) {
    case kCmdWriteParameters:
        for (int i = 0; i < kHeadWords; ++i)
            ram_[i] = FrameWord(bytes, 2 + i);
        return echo(frame);
    case kCmdWriteVector:
        if (argument < kTeachRows)
            for (int c = 0; c < kTeachColumns; ++c)
                ram_[kHeadWords + kTeachColumns * argument + c] = FrameWord(bytes, 3 + c);
        return echo(frame);
    case kCmdReadParameters:
        return parameterReply();
    case kCmdReadVector:
        return teachRowReply(argument);
    case kCmdDataFrame:
        return dataFrame(false);
    case kCmdStoreEeprom:
        eeprom_ = ram_;
        return echo(frame);
    case kCmdIdentify:
        return identificationReply();
    case kCmdLoadEeprom:
        ram_ = eeprom_;
        return echo(frame);
    case kCmdProfileBlock:
        profileRead_ = true;
        return profileReply(argument);
    case kCmdConfirmCalibration:
        calibration_ = {argument, FrameWord(bytes, 3), FrameWord(bytes, 4)};
        return echo(frame);
    case kCmdAutoSend:
        if (argument == kAutoSendOff || argument == kAutoSendOn)
            autoSend_ = argument == kAutoSendOn;
        return {};
    case kCmdCurveBlock:
        return echo(frame);
    case kCmdCurveWords:
        writeCurveWords(frame);
        return echo(frame);
    default:
        return {};
    }
}

QByteArray SensorModel::reply(u16 command) const {
    QByteArray bytes(kFrameBytes, '\0');
    auto* data = reinterpret_cast<unsigned char*>(bytes.data());
    PutFrameWord(data, 0, kReplyMarker);
    PutFrameWord(data, 1, command);
    return bytes;
}

QByteArray SensorModel::echo(const QByteArray& frame) const {
    QByteArray bytes = frame.left(kFrameBytes);
    PutFrameWord(reinterpret_cast<unsigned char*>(bytes.data()), 0, kReplyMarker);
    return bytes;
}

QByteArray SensorModel::parameterReply() const {
    QByteArray bytes = reply(kCmdReadParameters);
    auto* data = reinterpret_cast<unsigned char*>(bytes.data());
    for (int i = 0; i < kHeadWords; ++i)
        PutFrameWord(data, 2 + i, ram_[i]);
    return bytes;
}

QByteArray SensorModel::teachRowReply(u16 row) const {
    QByteArray bytes = reply(kCmdReadVector);
    auto* data = reinterpret_cast<unsigned char*>(bytes.data());
    PutFrameWord(data, 2, row);
    if (row < kTeachRows)
        for (int c = 0; c < kTeachColumns; ++c)
            PutFrameWord(data, 3 + c, ram_[kHeadWords + kTeachColumns * row + c]);
    return bytes;
}

// Blocks 0 to 8 carry sixteen profile points each; block 9 the last six points and the
// profile's maximum, minimum and number of valid points.
QByteArray SensorModel::profileReply(u16 block) const {
    constexpr int kPointsPerBlock = 16;
    constexpr u16 kLastBlock = 9;
    QByteArray bytes = reply(kCmdProfileBlock);
    auto* data = reinterpret_cast<unsigned char*>(bytes.data());
    if (block > kLastBlock)
        return bytes;
    const int first = kPointsPerBlock * block;
    const int points = std::min(kPointsPerBlock, kSimProfilePoints - first);
    for (int j = 0; j < points; ++j)
        PutFrameWord(data, 2 + j, last_.profile[first + j]);
    if (block == kLastBlock) {
        PutFrameWord(data, 8, last_.profileMax);
        PutFrameWord(data, 9, last_.profileMin);
        PutFrameWord(data, 10, last_.profileCount);
    }
    return bytes;
}

QByteArray SensorModel::identificationReply() const {
    QByteArray bytes = identification_.left(kFrameBytes);
    bytes.append(QByteArray(kFrameBytes - bytes.size(), '\0'));
    return bytes;
}

void SensorModel::writeCurveWords(const QByteArray& frame) {
    constexpr int kMaxWords = kFrameWords - 4;
    const auto* bytes = reinterpret_cast<const unsigned char*>(frame.constData());
    const int address = FrameWord(bytes, 2);
    const int count = std::min<int>(FrameWord(bytes, 3), kMaxWords);
    for (int i = 0; i < count; ++i) {
        const int point = address + i - kSimCurveAddress;
        if (point >= 0 && point < kSimCurvePoints)
            curve_[point] = FrameWord(bytes, 4 + i);
    }
}

QByteArray SensorModel::dataFrame(bool triggered) {
    last_ = measure(triggered, triggered || !profileRead_);
    profileRead_ = false;
    QByteArray bytes = reply(kCmdDataFrame);
    auto* data = reinterpret_cast<unsigned char*>(bytes.data());
    const u16 words[] = {last_.chRef,     last_.chDir, last_.chDif,  last_.norm,
                         last_.intensity, last_.gf,    last_.vec,    last_.temp,
                         last_.gfRaw,     last_.pp,    last_.trigger};
    int word = 2;
    for (u16 value : words)
        PutFrameWord(data, word++, value);
    return bytes;
}

u16 SensorModel::referenceChannel(double power) const {
    return Counts(power / kMaxPower * kRefFull);
}

u16 SensorModel::directChannel(double power) const {
    return Counts(power / kMaxPower * DirectFull(gloss_));
}

u16 SensorModel::diffuseChannel(double power) const {
    return Counts(power / kMaxPower * DiffuseFull(gloss_));
}

SimMeasurement SensorModel::measure(bool triggered, bool newPiece) {
    SimMeasurement m;
    const double gloss = sampleGloss();
    const double power = effectivePower();
    const double scans = std::max<u16>(1, head(kAverage));
    const double noiseAmplitude = kNoiseAtOneScan / std::sqrt(scans);
    m.chRef = channel(kRefFull, power, noiseAmplitude);
    m.chDir = channel(DirectFull(gloss), power, noiseAmplitude);
    m.chDif = channel(DiffuseFull(gloss), power, noiseAmplitude);
    const int sum = m.chDir + m.chDif;
    m.norm = static_cast<u16>(sum > 0 ? m.chDir * 1000 / sum : 0);
    m.intensity = static_cast<u16>(sum / 2);
    m.gfRaw = rawGlossFactor(m.chDir, m.chRef);
    const bool biased = head(kBias) == kBiasOn && head(kEvalmode) == 1;
    m.gf = biased ? biasedGlossFactor(m.gfRaw) : m.gfRaw;
    m.temp = temperature_;
    m.trigger = triggered ? 1 : 0;
    if (newPiece)
        makeProfile(m, m.gfRaw / 10.0);
    else
        keepPiece(m);
    m.vec = detectVector(m);
    return m;
}

// STAT keeps the set power; DYN tunes it so that the diffuse channel reads a fixed level.
double SensorModel::effectivePower() const {
    if (head(kPmod) == 0)
        return std::min<double>(head(kPower), kMaxPower);
    const double diffuse = DiffuseFull(gloss_);
    if (diffuse <= 0.0)
        return kMaxPower;
    return std::clamp(kDynamicDiffuseTarget / diffuse * kMaxPower, 1.0, kMaxPower);
}

double SensorModel::sampleGloss() {
    ++measurements_;
    const double phase = 2.0 * std::numbers::pi * static_cast<double>(measurements_) / kDriftPeriod;
    return gloss_ + drift_ * std::sin(phase) + noise(drift_ * 0.1);
}

// Triangular noise in [-amplitude, amplitude] from the seeded generator, so a seeded sensor
// repeats its readings on every platform.
double SensorModel::noise(double amplitude) {
    const double scale = 1.0 / 4294967296.0;
    const double u =
        static_cast<double>(random_()) * scale + static_cast<double>(random_()) * scale;
    return (u - 1.0) * amplitude;
}

u16 SensorModel::channel(double full, double power, double noiseAmplitude) {
    return Counts(power / kMaxPower * full + noise(noiseAmplitude));
}

// Gloss factor in tenths from the ratio of direct to reference light, scaled so that the
// ratio stored by the reference calibration reads 100.0.
u16 SensorModel::rawGlossFactor(u16 chDir, u16 chRef) const {
    if (chRef == 0 || calibration_.chRef == 0 || calibration_.chDir == 0)
        return 0;
    const double calibratedRatio = static_cast<double>(calibration_.chDir) / calibration_.chRef;
    const double tenths = 1000.0 * (static_cast<double>(chDir) / chRef) / calibratedRatio;
    return static_cast<u16>(std::lround(std::clamp(tenths, 0.0, static_cast<double>(kGfRange))));
}

// The downloaded curve maps a raw gloss factor onto the other system's scale; between its
// points the sensor interpolates linearly.
u16 SensorModel::biasedGlossFactor(u16 gfRaw) const {
    const int fineEnd = kCurveFineStep * kCurveFineSteps;
    const int raw = std::min<int>(gfRaw, kGfRange);
    const bool fine = raw < fineEnd;
    const int step = fine ? kCurveFineStep : kCurveCoarseStep;
    const int offset = fine ? raw : raw - fineEnd;
    const int point = (fine ? 0 : kCurveFineSteps) + offset / step;
    if (point >= kSimCurvePoints - 1)
        return curve_[kSimCurvePoints - 1];
    const double fraction = static_cast<double>(offset % step) / step;
    return Word(curve_[point] + fraction * (curve_[point + 1] - curve_[point]));
}

u16 SensorModel::detectVector(const SimMeasurement& m) const {
    const u16 mode = head(kEvalmode);
    const bool direct = head(kDigitalout) == kOutDirectLo || head(kDigitalout) == kOutDirectHi;
    int rows = std::min<int>(head(kMaxno), kTeachRows);
    if (direct)
        rows = std::min(rows, 5);
    if (mode == 0 && m.intensity < head(kIntlim))
        return kNoVector;
    const bool checkPP = head(kTrigger) == kTriggerSelf || head(kTrigger) == kTriggerExt3;
    for (int r = 0; r < rows; ++r) {
        const u16* row = ram_.data() + kHeadWords + kTeachColumns * r;
        const bool match =
            mode == 0   ? Within(m.norm, row[0], row[1]) && Within(m.intensity, row[2], row[3])
            : mode == 1 ? Within(m.gf, row[0], row[1]) && (!checkPP || m.pp <= row[2])
                        : false;
        if (match)
            return static_cast<u16>(r);
    }
    return kNoVector;
}

void SensorModel::keepPiece(SimMeasurement& m) const {
    m.profile = last_.profile;
    m.profileCount = last_.profileCount;
    m.profileMax = last_.profileMax;
    m.profileMin = last_.profileMin;
    m.pp = last_.pp;
}

// The profile of the piece: the gloss along the part of the piece between the profile start
// and end (percent), slightly higher in the middle, with a little noise.
void SensorModel::makeProfile(SimMeasurement& m, double gloss) {
    const int begin = std::min<int>(head(kProfilBeg), 100);
    const int end = std::min<int>(head(kProfilEnd), 100);
    const int count =
        end > begin ? std::max(1, (end - begin) * kSimProfilePoints / 100) : kSimProfilePoints;
    m.profile.fill(0);
    for (int i = 0; i < count; ++i) {
        const double shape = 0.98 + 0.04 * std::sin(std::numbers::pi * (i + 0.5) / count);
        m.profile[i] = Word(gloss * 10.0 * shape + noise(2.0));
    }
    const auto [low, high] = std::minmax_element(m.profile.begin(), m.profile.begin() + count);
    m.profileCount = static_cast<u16>(count);
    m.profileMin = *low;
    m.profileMax = *high;
    m.pp = static_cast<u16>(*high - *low);
}

} // namespace orvix
