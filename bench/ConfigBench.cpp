// Reading the configuration and loading the strings of one language, each
// next to a baseline that only reads the same bytes from the device file in
// the same run. The counter "ratio" is reader time over baseline time; the
// goal is under 5.
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>

#include "config/ConfigReader.h"
#include "config/LanguageFile.h"
#include "sim/Device.h"
#include "sim/ResidentProcess.h"

namespace {

// Times two readers of device files, each against a plain read of the same file, and reports the
// quotient. Each benchmark hands a reader and a baseline to one shared timing routine, which boots
// a fresh device, writes the files there and then runs the pair back to back in every iteration.
// The files have to be on the device before the first pass, because both callables open them
// through the device's own file calls.
constexpr const wchar_t* kFolder = L"\\Program Files\\Morvik\\";

// A configuration that uses every limit: 31 buttons with four slots each,
// 31 Exec lines, 20 menu actions, 30 exceptions, padded with comments to
// about 32 KB.
std::string FullConfiguration() {
    std::string text = "; every limit\r\nLanguage 0409\r\nOptions 001f\r\nVOptions 0007\r\nOrientation 000f\r\n";
    char line[300];
    for (int i = 0; i < 31; ++i) {
        std::snprintf(line, sizeof line, "Exec %04x \"\\Program Files\\Application %02d\\program.exe\" --option %d\r\n",
                      i + 1, i, i);
        text += line;
    }
    for (int i = 0; i < 31; ++i) {
        // The key code, the slots and the comment all derive from i. The last line, i = 30, reads
        // "Key 40df a001f k205f e001f c001e ; button 30".
        std::snprintf(line, sizeof line, "Key %04x a%04x k%04x e%04x c%04x ; button %d\r\n", 0x4000 + 0xC1 + i, i + 1,
                      0x2041 + i, i + 1, i, i);
        text += line;
    }
    text += "MenuActions";
    for (int i = 0; i < 20; ++i) {
        std::snprintf(line, sizeof line, " a%04x", i + 1);
        text += line;
    }
    text += "\r\n";
    for (int i = 0; i < 30; ++i) {
        std::snprintf(line, sizeof line, "TMException Window caption number %d\r\n", i);
        text += line;
    }
    while (text.size() < 32000) text += "; " + std::string(96, '-') + "\r\n";
    // Each padding line is 100 bytes (2 + 96 + 2), so the loop above ends between 32000 and 32099
    // bytes, which stays below the 32766 the baseline asks for.
    return text;
}

std::string ShippedLanguageFile() {
    std::ifstream in(MORVIK_LNG_PATH, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Reads the whole device file into memory: what any reader must do at least.
void ReadBytes(const WCHAR* path, DWORD size) {
    // Static, so 70000 bytes stay off the calling thread's stack. The size passed in must not
    // exceed this; the callers pass 32766 and 70000.
    static char buffer[70000];
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD got = 0;
    ReadFile(file, buffer, size, &got, nullptr);
    CloseHandle(file);
    benchmark::DoNotOptimize(buffer[0]);
}

// The process is declared after the device it is built on, so it is destroyed first. Keep this
// order.
struct BenchDevice {
    sim::Device device;
    std::unique_ptr<sim::ResidentProcess> process;
    BenchDevice() {
        device.Boot("minimal", "/tmp/morvik-bench-config");
        sim::storage::WriteWholeFile(device, std::wstring(kFolder) + L"Morvik.exe", "MORVIK-SIM-IMAGE 1\nprogram = Morvik\n");
        sim::storage::WriteWholeFile(device, std::wstring(kFolder) + L"Morvik.cfg", FullConfiguration());
        sim::storage::WriteWholeFile(device, std::wstring(kFolder) + L"Morvik.lng", ShippedLanguageFile());
        process = std::make_unique<sim::ResidentProcess>(device, std::wstring(kFolder) + L"Morvik.exe");
    }
};

using Clock = std::chrono::steady_clock;

template <class Reader, class Baseline>
void Compare(benchmark::State& state, Reader reader, Baseline baseline) {
    BenchDevice bench;
    double readerSeconds = 0, baselineSeconds = 0;
    for (auto _ : state) {
        // The clock is read inside the callable, so the cost of entering and leaving Run stays out
        // of the three counters.
        bench.process->Run([&] {
            auto start = Clock::now();
            baseline();
            auto middle = Clock::now();
            reader();
            auto end = Clock::now();
            baselineSeconds += std::chrono::duration<double>(middle - start).count();
            readerSeconds += std::chrono::duration<double>(end - middle).count();
        });
    }
    // A quotient of sums, not a mean of per-iteration ratios: 300 us of reader over 100 us of
    // baseline gives 3.
    state.counters["ratio"] = baselineSeconds > 0 ? readerSeconds / baselineSeconds : 0;
    state.counters["reader_us"] = readerSeconds * 1e6 / static_cast<double>(state.iterations());
    state.counters["baseline_us"] = baselineSeconds * 1e6 / static_cast<double>(state.iterations());
}

void BM_ReadFullConfiguration(benchmark::State& state) {
    ButtonConfig config = {};
    Compare(
        state,
        [&] {
            ReadConfiguration(&config);
            benchmark::DoNotOptimize(config.keyCount);
        },
        [] { ReadBytes(L"\\Program Files\\Morvik\\Morvik.cfg", 32766); });
}
BENCHMARK(BM_ReadFullConfiguration);

void BM_LoadLanguageStrings(benchmark::State& state) {
    // Lives outside the loop so that the list is loaded until it first returns 1; later iterations
    // time only the strings and the lookup.
    bool listed = false;
    Compare(
        state,
        [&] {
            if (!listed) listed = LoadLanguageList(L"\\Program Files\\Morvik\\Morvik.lng", nullptr) == 1;
            LoadLanguageStrings(1031);
            benchmark::DoNotOptimize(GetString(500));
        },
        [] { ReadBytes(L"\\Program Files\\Morvik\\Morvik.lng", 70000); });
}
BENCHMARK(BM_LoadLanguageStrings);

}  // namespace
