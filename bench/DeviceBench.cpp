// How fast the stand-in runs the shapes of work the service gives it:
//
//   BM_ServiceShape   virtual seconds per host second for a program whose
//                     window thread runs a 100 ms timer in its message loop while
//                     a second thread sleeps 100 ms in a loop
//   BM_SimulatedDay   the same program through a whole virtual day (the figure
//                     to watch: host seconds for the day; the goal is at most
//                     0.45, 200,000 times real time)
//   BM_ButtonStorm    a hot key pressed and released as fast as the person can,
//                     every press and release handled by the owner's window
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "sim/Device.h"

namespace {

// What the programs saw; the benchmark reads it after the runs. Host-side
// bookkeeping of the benchmark, not device state.
struct Seen {
    uint64_t timerMessages = 0;
    uint64_t sleeps = 0;
    uint64_t hotKeys = 0;
};
Seen& Counts() {
    static Seen seen;
    return seen;
}

constexpr UINT kStormKey = 0x77;  // F8: no button of the bare device
constexpr int kStormHotKey = 7;

LRESULT CALLBACK ShapeWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_TIMER:
            ++Counts().timerMessages;
            return 0;
        case WM_HOTKEY:
            ++Counts().hotKeys;
            return 0;
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        default:
            return DefWindowProcW(window, message, wParam, lParam);
    }
}

DWORD WINAPI SleeperThread(LPVOID) {
    for (;;) {
        Sleep(100);
        ++Counts().sleeps;
    }
}

HWND MakeWindow(const wchar_t* className) {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = &ShapeWindowProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = className;
    RegisterClassW(&windowClass);
    return CreateWindowExW(0, className, className, 0, 0, 0, 10, 10, nullptr, nullptr, windowClass.hInstance,
                           nullptr);
}

int RunMessageLoop() {
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
}

// The service's shape: a window with a 100 ms timer and a thread that sleeps.
int ServiceShapeProgram(HINSTANCE, HINSTANCE, LPWSTR, int) {
    HWND window = MakeWindow(L"BenchShape");
    SetTimer(window, 1, 100, nullptr);
    HANDLE sleeper = CreateThread(nullptr, 0, &SleeperThread, nullptr, 0, nullptr);
    CloseHandle(sleeper);
    return RunMessageLoop();
}

// A window that holds one hot key, with its release reported too.
int HotKeyOwnerProgram(HINSTANCE, HINSTANCE, LPWSTR, int) {
    HWND window = MakeWindow(L"BenchStorm");
    RegisterHotKey(window, kStormHotKey, MOD_KEYUP, kStormKey);
    return RunMessageLoop();
}

bool BootWith(sim::Device& device, const wchar_t* program, const std::string& folderName) {
    sim::Device::RegisterProgram(L"bench-shape", &ServiceShapeProgram);
    sim::Device::RegisterProgram(L"bench-storm", &HotKeyOwnerProgram);
    std::string error;
    if (!device.Boot("minimal", "/tmp/morvik-bench-" + folderName, true, &error)) {
        std::fprintf(stderr, "boot failed: %s\n", error.c_str());
        return false;
    }
    std::wstring path = std::wstring(L"\\Windows\\") + program + L".exe";
    device.InstallProgram(path, program);
    return device.Start(path) != 0;
}

double HostSeconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

void BM_ServiceShape(benchmark::State& state) {
    sim::Device device;
    if (!BootWith(device, L"bench-shape", "shape")) {
        state.SkipWithError("the program did not start");
        return;
    }
    Counts() = Seen{};
    constexpr sim::Ms kSlice = 10 * 60 * 1000;  // ten virtual minutes per iteration
    double virtualSeconds = 0;
    double hostSeconds = 0;
    for (auto _ : state) {
        auto started = std::chrono::steady_clock::now();
        device.RunFor(kSlice);
        hostSeconds += HostSeconds(started);
        virtualSeconds += kSlice / 1000.0;
    }
    state.counters["virtual_s_per_host_s"] = hostSeconds > 0 ? virtualSeconds / hostSeconds : 0;
    state.counters["timer_msgs"] = static_cast<double>(Counts().timerMessages);
    state.counters["sleeps"] = static_cast<double>(Counts().sleeps);
}
BENCHMARK(BM_ServiceShape)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SimulatedDay(benchmark::State& state) {
    constexpr sim::Ms kDay = 24ull * 3600 * 1000;
    for (auto _ : state) {
        state.PauseTiming();
        auto device = std::make_unique<sim::Device>();
        if (!BootWith(*device, L"bench-shape", "day")) {
            state.SkipWithError("the program did not start");
            return;
        }
        Counts() = Seen{};
        state.ResumeTiming();
        auto started = std::chrono::steady_clock::now();
        device->RunFor(kDay);
        double host = HostSeconds(started);
        state.PauseTiming();
        state.counters["host_s_per_day"] = host;
        state.counters["virtual_s_per_host_s"] = host > 0 ? kDay / 1000.0 / host : 0;
        state.counters["timer_msgs"] = static_cast<double>(Counts().timerMessages);
        state.counters["sleeps"] = static_cast<double>(Counts().sleeps);
        state.counters["switches"] = static_cast<double>(device->scheduler.Switches());
        device.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SimulatedDay)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

void BM_ButtonStorm(benchmark::State& state) {
    sim::Device device;
    if (!BootWith(device, L"bench-storm", "storm")) {
        state.SkipWithError("the program did not start");
        return;
    }
    Counts() = Seen{};
    uint64_t presses = 0;
    for (auto _ : state) {
        device.Press(static_cast<BYTE>(kStormKey));
        device.Release(static_cast<BYTE>(kStormKey));
        ++presses;
    }
    device.RunFor(1);
    state.counters["presses_per_s"] = benchmark::Counter(static_cast<double>(presses), benchmark::Counter::kIsRate);
    // Each press and each release is one WM_HOTKEY; fewer means input was lost.
    state.counters["handled_per_press"] = presses ? static_cast<double>(Counts().hotKeys) / presses : 0;
}
BENCHMARK(BM_ButtonStorm)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
