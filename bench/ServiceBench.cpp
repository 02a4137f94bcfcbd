// The service's own work: its idle 100 ms tick, and one button press from its
// WM_HOTKEY to its action (a keystroke into an application). Host time here
// includes the stand-in; tools/count_service_instructions.sh runs these under
// callgrind and counts the instructions of the service's own code apart from
// the stand-in's (goal: an idle tick under 2,000).
#include <benchmark/benchmark.h>

#include <string>

#include "BenchService.h"

namespace {

constexpr int kTicks = 10000;
constexpr int kPresses = 1000;

// The service with a few buttons bound, and an application in front.
bool StartService(sim::Device& device, const std::string& folder) {
    if (!bench::StartService(device, folder,
                             "Options 0006\r\nKey 40C1 k2043\r\nKey 40C2 a0007 a001b\r\nKey 0075 a0001\r\n"))
        return false;
    device.Start(L"\\Windows\\notes.exe");
    device.RunFor(1000);
    return device.FindProcessByName(L"Morvik.exe") != nullptr;
}

// Arg: the number of ticks; /0 measures the start-up alone, for subtracting.
void BM_ServiceIdle(benchmark::State& state) {
    sim::Device device;
    if (!StartService(device, "service-idle")) {
        state.SkipWithError("the service did not start");
        return;
    }
    const int ticks = static_cast<int>(state.range(0));
    for (auto _ : state) device.RunFor(static_cast<sim::Ms>(ticks) * 100);
    if (ticks > 0)
        state.counters["us_per_tick"] = benchmark::Counter(static_cast<double>(ticks),
                                                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ServiceIdle)->Arg(0)->Arg(kTicks)->Unit(benchmark::kMillisecond)->Iterations(1);

// Arg: the number of presses of a button bound to Ctrl+C, each a click of
// 100 ms and 100 ms of quiet (two ticks per press).
void BM_ServicePress(benchmark::State& state) {
    sim::Device device;
    if (!StartService(device, "service-press")) {
        state.SkipWithError("the service did not start");
        return;
    }
    const int presses = static_cast<int>(state.range(0));
    for (auto _ : state)
        for (int i = 0; i < presses; ++i) {
            device.Click(VK_APP1);
            device.RunFor(100);
        }
    if (presses > 0)
        state.counters["us_per_press"] = benchmark::Counter(static_cast<double>(presses),
                                                            benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ServicePress)->Arg(kPresses)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
