// The simulated sensor: its RAM and EEPROM parameter blocks, its calibration memory and the
// optics that turn transmitter power and a drifting sample gloss into raw channels, the
// evaluated values, a profile and a detected vector. It answers one frame at a time and
// knows nothing of links or faults.
#pragma once

#include "base/AppState.h"

#include <QByteArray>
#include <array>
#include <cstdint>
#include <random>

namespace orvix {

constexpr int kSimBlockWords = 140; // parameter block of the sensor: head and teach table
constexpr int kSimProfilePoints = 150;
constexpr int kSimCurvePoints = 1001;
constexpr u16 kSimCurveAddress = 5888; // EEPROM address of the first calibration curve point

using SimBlock = std::array<u16, kSimBlockWords>;

// One measurement: the words of a data frame from word 2 on, and the profile of the piece.
struct SimMeasurement {
    u16 chRef = 0, chDir = 0, chDif = 0, norm = 0, intensity = 0, gf = 0, vec = 255, temp = 0,
        gfRaw = 0, pp = 0, trigger = 0;
    std::array<u16, kSimProfilePoints> profile{};
    u16 profileCount = 0, profileMax = 0, profileMin = 0;
};

// What the sensor stores when the reference calibration is confirmed: the power found and
// the two raw readings taken at it on the 100-unit reference.
struct SimCalibration {
    u16 power = 0, chDir = 0, chRef = 0;
};

class SensorModel {
public:
    explicit SensorModel(std::uint32_t seed = 1);

    // The reply to one 36-byte frame; empty for a frame that gets no reply (command 50 or a
    // command the sensor does not know).
    QByteArray answer(const QByteArray& frame);

    // Takes a new measurement and returns it as a data frame. A frame on request measures a
    // new piece, except the first one after a profile read: it reports the piece whose
    // profile was just read, so its PP is that profile's peak-to-peak value. A triggered
    // frame is a new piece passing the sensor.
    QByteArray dataFrame(bool triggered);

    void setIdentification(const QByteArray& text) { identification_ = text.left(36); }
    QByteArray identification() const { return identification_; }
    void setGloss(double gloss) { gloss_ = gloss; }
    double gloss() const { return gloss_; }
    void setDrift(double amplitude) { drift_ = amplitude; }
    double drift() const { return drift_; }
    void setTemperature(u16 word) { temperature_ = word; }
    void reseed(std::uint32_t seed);

    bool autoSend() const { return autoSend_; }
    SimBlock& ram() { return ram_; }
    SimBlock& eeprom() { return eeprom_; }
    const SimCalibration& calibration() const { return calibration_; }
    std::array<u16, kSimCurvePoints>& curve() { return curve_; }
    const SimMeasurement& last() const { return last_; }

    // The raw channels at a power (0 to 1000) for the current sample, without noise.
    u16 referenceChannel(double power) const;
    u16 directChannel(double power) const;
    u16 diffuseChannel(double power) const;

private:
    QByteArray reply(u16 command) const;
    QByteArray echo(const QByteArray& frame) const;
    QByteArray parameterReply() const;
    QByteArray teachRowReply(u16 row) const;
    QByteArray profileReply(u16 block) const;
    QByteArray identificationReply() const;
    void writeCurveWords(const QByteArray& frame);

    SimMeasurement measure(bool triggered, bool newPiece);
    double effectivePower() const;
    double sampleGloss();
    double noise(double amplitude);
    u16 channel(double full, double power, double noiseAmplitude);
    u16 rawGlossFactor(u16 chDir, u16 chRef) const;
    u16 biasedGlossFactor(u16 gfRaw) const;
    u16 detectVector(const SimMeasurement& m) const;
    void makeProfile(SimMeasurement& m, double gloss);
    void keepPiece(SimMeasurement& m) const; // the profile and PP of the last measurement

    u16 head(int word) const { return ram_[word]; }

    SimBlock ram_{};
    SimBlock eeprom_{};
    SimCalibration calibration_;
    std::array<u16, kSimCurvePoints> curve_{};
    SimMeasurement last_;
    QByteArray identification_ = "ORVIX SENSOR SIMULATOR V4.4";
    double gloss_ = 85.5;
    double drift_ = 0.5;
    u16 temperature_ = 35;
    bool autoSend_ = false;
    bool profileRead_ = false; // a profile block was read since the last data frame
    long measurements_ = 0;
    std::mt19937 random_;
};

} // namespace orvix
