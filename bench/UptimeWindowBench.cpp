// The uptime window's refresh once a second:
//
//   BM_UptimeRefresh   one refresh of the open window on the default device
//                      as its timer does it (the lines rebuilt from a fresh
//                      battery reading and the statistics, then whatever
//                      painting it asked for), when nothing changed and when
//                      a line changed (then it lays out and repaints too);
//                      "ratio" is unchanged over changed (goal: at most 0.1)
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "BenchService.h"
#include "config/ControlMessages.h"
#include "service/windows/UptimeWindow.h"
#include "sim/ResidentProcess.h"
#include "user/UserState.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from, Clock::time_point to) { return std::chrono::duration<double>(to - from).count(); }

// Every so many device calls at one virtual moment the stand-in takes a
// thread for a busy loop; the benchmark lets a millisecond pass now and then.
constexpr int kIterationsPerMillisecond = 100;

struct OpenUptimeWindow {
    sim::Device device;
    std::unique_ptr<sim::ResidentProcess> service;
    HWND window = nullptr;
    std::string error;

    OpenUptimeWindow() {
        if (!bench::StartService(device, "uptime-refresh", "Options 0000\r\n")) {
            error = "the service did not start";
            return;
        }
        bench::PostToService(device, WM_BTN_UPTIME);
        device.RunFor(200);
        service = bench::ServiceThread(device);
        if (service == nullptr) {
            error = "the service ended";
            return;
        }
        service->Run([&] { window = FindWindowW(L"MorvikUptimeWindow", nullptr); });
        if (window == nullptr) error = "the uptime window did not open";
    }

    bool StillOpen() {
        bool open = false;
        service->Run([&] { open = UptimeWindow()->open; });
        return open;
    }

    int Paints() const { return device.user->windows.at(reinterpret_cast<uintptr_t>(window))->paints; }

    // One refresh and the painting it asked for; a change is made by
    // forgetting what the first line said. Returns whether the refresh
    // reported a change; consistent: whether it repainted exactly then.
    bool Refresh(bool change, double* seconds, bool* consistent) {
        HWND target = window;
        int paints = Paints();
        bool reported = false;
        service->Run([&] {
            if (change) UptimeWindow()->lines.lines[0].value[0] = 0;
            Clock::time_point start = Clock::now();
            reported = RefreshUptimeWindow();
            UpdateWindow(target);
            *seconds = Seconds(start, Clock::now());
        });
        bool repainted = Paints() != paints;
        *consistent = reported == repainted;
        return reported;
    }
};

void BM_UptimeRefresh(benchmark::State& state) {
    OpenUptimeWindow bench;
    if (!bench.error.empty()) {
        state.SkipWithError(bench.error.c_str());
        return;
    }
    double unchangedSeconds = 0, changedSeconds = 0;
    int64_t sinceTick = 0, unexpected = 0;
    for (auto _ : state) {
        if (++sinceTick == kIterationsPerMillisecond) {
            bench.device.RunFor(1);
            sinceTick = 0;
        }
        double unchanged = 0, withChange = 0;
        bool consistent = true, consistentToo = true;
        if (bench.Refresh(false, &unchanged, &consistent)) ++unexpected;
        if (!bench.Refresh(true, &withChange, &consistentToo)) ++unexpected;
        if (!consistent || !consistentToo) ++unexpected;
        unchangedSeconds += unchanged;
        changedSeconds += withChange;
        state.SetIterationTime(unchanged + withChange);
    }
    if (!bench.StillOpen()) {
        state.SkipWithError("the uptime window closed during the run");
        return;
    }
    if (unexpected > 0) {
        state.SkipWithError("a refresh without a change repainted, or one with a change did not");
        return;
    }
    double iterations = static_cast<double>(state.iterations());
    state.counters["unchanged_us"] = unchangedSeconds * 1e6 / iterations;
    state.counters["changed_us"] = changedSeconds * 1e6 / iterations;
    state.counters["ratio"] = changedSeconds > 0 ? unchangedSeconds / changedSeconds : 0;
}
BENCHMARK(BM_UptimeRefresh)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
