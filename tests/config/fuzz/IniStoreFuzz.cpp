// libFuzzer target for the settings store's reader and writer. Not part of the CMake build
// (CI does not run it). Build and run by hand from the repository root:
//
//   clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fPIC -I. \
//       -I/usr/include/x86_64-linux-gnu/qt6 -I/usr/include/x86_64-linux-gnu/qt6/QtCore \
//       tests/config/fuzz/IniStoreFuzz.cpp config/IniStore.cpp base/RegularFile.cpp -lQt6Core \
//       -o ini-store-fuzz
//   mkdir -p fuzz-corpus && ./ini-store-fuzz -max_total_time=300 fuzz-corpus
//
// Checks besides the sanitizers: whatever a file holds, writing what was read and reading
// that again gives the same text (nothing is lost or changed on a load/save cycle), and
// any string put into the store reads back unchanged.
#include "config/IniStore.h"

#include <cstdint>
#include <cstdlib>
#include <memory>

using namespace orvix;

namespace {

using Store = std::unique_ptr<IniStore, decltype(&Ini_Dispose)>;

QByteArray ReadAndWrite(const QByteArray& text) {
    Store store(Ini_New(0), &Ini_Dispose);
    Ini_ReadFromBuffer(store.get(), text);
    // Look-ups of every kind on keys that the configuration uses.
    QString buffer;
    int number = 0;
    double value = 0.0;
    Ini_GetStringIntoBuffer(store.get(), "Sensor 1", "Sensorname", buffer, 100);
    Ini_GetInt(store.get(), "sensor 1", "Sensor Enable", &number);
    Ini_GetDouble(store.get(), " Sensor 1 ", "sensor setvalue", &value);
    return Ini_WriteToBuffer(store.get());
}

void CheckLoadSaveCycle(const QByteArray& input) {
    const QByteArray first = ReadAndWrite(input);
    if (ReadAndWrite(first) != first)
        std::abort();
}

void CheckStringRoundTrip(const QByteArray& input) {
    const QString value = QString::fromUtf8(input);
    Store store(Ini_New(0), &Ini_Dispose);
    Ini_PutString(store.get(), "Sensor 1", "Sensorname", value);
    Store again(Ini_New(0), &Ini_Dispose);
    Ini_ReadFromBuffer(again.get(), Ini_WriteToBuffer(store.get()));
    QString read;
    if (Ini_GetStringIntoBuffer(again.get(), "Sensor 1", "Sensorname", read,
                                static_cast<int>(value.size()) + 1) != 1 ||
        read != value)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    CheckLoadSaveCycle(input);
    CheckStringRoundTrip(input);
    return 0;
}
