// The memory window's refresh, as its one-second timer runs it, with the
// window open on the default device (its card in):
//
//   BM_MemoryWindowRefresh        one refresh when no figure changed (the rows
//                                 taken again from the device, compared, and
//                                 nothing else) and one when a figure changed
//                                 (the same, then the layout, the repaint and
//                                 the blit), each timed alone: "still_us" and
//                                 "changed_us", and "ratio" still over changed
//                                 (goal: at most 0.1)
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "BenchService.h"
#include "config/ControlMessages.h"
#include "service/windows/MemoryWindow.h"
#include "sim/ResidentProcess.h"
#include "user/UserState.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from, Clock::time_point to) { return std::chrono::duration<double>(to - from).count(); }

constexpr int kIterationsPerMillisecond = 200;
constexpr UINT kChangeBytes = 64 * 1024;

struct OpenMemoryWindow {
    sim::Device device;
    std::unique_ptr<sim::ResidentProcess> service;
    HWND window = nullptr;
    std::string error;

    OpenMemoryWindow() {
        if (!bench::StartService(device, "memory-window", "Options 0000\r\n")) {
            error = "the service did not start";
            return;
        }
        bench::PostToService(device, WM_BTN_MEMORY);
        device.RunFor(1500);
        service = bench::ServiceThread(device);
        if (service == nullptr) {
            error = "the service ended";
            return;
        }
        service->Run([&] { window = FindWindowW(L"MorvikMemoryWindow", nullptr); });
        if (window == nullptr) error = "the memory window did not open";
    }

    int Paints() const { return device.user->windows.at(reinterpret_cast<uintptr_t>(window))->paints; }

    // One refresh as the window's timer makes it, and the repaint it asks for.
    double Refresh() {
        double seconds = 0;
        HWND target = window;
        service->Run([&] {
            Clock::time_point start = Clock::now();
            SendMessageW(target, WM_TIMER, MEMORY_TIMER_ID, 0);
            UpdateWindow(target);
            seconds = Seconds(start, Clock::now());
        });
        return seconds;
    }
};

void BM_MemoryWindowRefresh(benchmark::State& state) {
    OpenMemoryWindow bench;
    if (!bench.error.empty()) {
        state.SkipWithError(bench.error.c_str());
        return;
    }
    // Memory the service holds for a moment and gives back changes the used
    // and free figures of program memory, one refresh in two.
    HLOCAL block = nullptr;
    auto toggleHeldMemory = [&] {
        bench.service->Run([&] {
            if (block == nullptr) block = LocalAlloc(LMEM_FIXED, kChangeBytes);
            else block = LocalFree(block);
        });
    };
    bench.Refresh();
    double stillSeconds = 0, changedSeconds = 0;
    int stillPaints = 0, changedPaints = 0;
    int64_t sinceTick = 0;
    for (auto _ : state) {
        if (++sinceTick == kIterationsPerMillisecond) {
            bench.device.RunFor(1);
            sinceTick = 0;
        }
        int before = bench.Paints();
        double still = bench.Refresh();
        stillPaints += bench.Paints() - before;
        toggleHeldMemory();
        before = bench.Paints();
        double changed = bench.Refresh();
        changedPaints += bench.Paints() - before;
        stillSeconds += still;
        changedSeconds += changed;
        state.SetIterationTime(still + changed);
    }
    if (block != nullptr) bench.service->Run([&] { LocalFree(block); });
    double iterations = static_cast<double>(state.iterations());
    if (changedPaints != state.iterations() || stillPaints != 0) {
        state.SkipWithError("a changed refresh did not repaint, or a still one did");
        return;
    }
    state.counters["still_us"] = stillSeconds * 1e6 / iterations;
    state.counters["changed_us"] = changedSeconds * 1e6 / iterations;
    state.counters["ratio"] = changedSeconds > 0 ? stillSeconds / changedSeconds : 0;
}
BENCHMARK(BM_MemoryWindowRefresh)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
