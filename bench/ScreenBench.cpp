// The screen and the task manager:
//
//   BM_ScreenCopy                 one memcpy of the screen's pixels (240x320, 16 bits)
//   BM_TaskManagerRepaint         one full repaint of the task manager listing
//                                 eleven rows (Today and ten windows), as its
//                                 WM_PAINT does it: an off-screen bitmap, the
//                                 drawing, the blit; timed next to the same
//                                 memcpy, "ratio" is repaint over copy (goal:
//                                 at most 20)
//   BM_TaskManagerOpen            virtual seconds per host second with the task
//                                 manager open, its 100 ms timer running and a
//                                 key every two seconds moving the selection
//                                 (goal: "x_real_time" at least 10,000)
//   BM_RowTitleExtent             the width of a row title in the bold row
//                                 font: first (a fresh font, no glyph cached)
//                                 and repeated, by GetTextExtentPoint32W and
//                                 by DrawTextW with DT_CALCRECT
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <memory>
#include <string>
#include <vector>

#include "BenchService.h"
#include "tests/service/windows/ManyWindowsProgram.h"
#include "config/ControlMessages.h"
#include "gdi/Fonts.h"
#include "gdi/GdiState.h"
#include "service/windows/TaskManager.h"
#include "service/windows/TaskWindows.h"
#include "service/windows/ToolWindow.h"
#include "sim/ResidentProcess.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from, Clock::time_point to) { return std::chrono::duration<double>(to - from).count(); }

// The title measured: about as long as an application's window title gets
// before the task manager's width cuts it.
constexpr const wchar_t* kRowTitle = L"Inbox: 3 unread messages (SMS)";

// Every so many device calls at one virtual moment the stand-in takes a
// thread for a busy loop; the benchmarks let a millisecond pass now and then.
constexpr int kIterationsPerMillisecond = 200;

// The service on the default device with ten application windows and the
// task manager open over them, and a thread of the service's own process to
// work in.
struct OpenTaskManager {
    sim::Device device;
    std::unique_ptr<sim::ResidentProcess> service;
    HWND window = nullptr;
    std::string error;

    explicit OpenTaskManager(const std::string& folder) {
        if (!bench::StartService(device, folder, "Options 0000\r\n")) {
            error = "the service did not start";
            return;
        }
        sim::Device::RegisterProgram(L"bench-many", &ManyWindowsProgram);
        device.InstallProgram(L"\\Windows\\many.exe", L"bench-many");
        device.Start(L"\\Windows\\many.exe", L"10");
        device.RunFor(500);
        bench::PostToService(device, WM_BTN_TASK_MANAGER);
        device.RunFor(200);
        service = bench::ServiceThread(device);
        if (service == nullptr) {
            error = "the service ended";
            return;
        }
        int rows = 0, visible = 0;
        service->Run([&] {
            window = FindWindowW(L"MorvikTaskManWindow", nullptr);
            rows = TaskWindows()->count;
            visible = TaskWindows()->visibleRows;
        });
        if (window == nullptr) error = "the task manager did not open";
        else if (rows != 11) error = "the task manager lists " + std::to_string(rows) + " rows, not 11";
        else if (visible >= rows) error = "the task manager's list does not scroll";
    }

    bool StillOpen() {
        bool open = false;
        service->Run([&] { open = TaskManagerIsOpen(); });
        return open;
    }
};

void CopyScreen(const sim::gdi::Surface& screen, std::vector<uint16_t>& copy) {
    std::memcpy(copy.data(), screen.bits, copy.size() * sizeof(uint16_t));
    benchmark::ClobberMemory();
}

std::vector<uint16_t> BufferFor(const sim::gdi::Surface& screen) {
    return std::vector<uint16_t>(static_cast<size_t>(screen.width) * static_cast<size_t>(screen.height));
}

void BM_ScreenCopy(benchmark::State& state) {
    sim::Device device;
    std::string error;
    if (!device.Boot("ppc-phone-wm5", "/tmp/morvik-bench-screen-copy", true, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    const sim::gdi::Surface& screen = sim::gdi::Screen(device);
    std::vector<uint16_t> copy = BufferFor(screen);
    for (auto _ : state) CopyScreen(screen, copy);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * copy.size() * sizeof(uint16_t)));
}
BENCHMARK(BM_ScreenCopy);

void BM_TaskManagerRepaint(benchmark::State& state) {
    OpenTaskManager bench("screen-repaint");
    if (!bench.error.empty()) {
        state.SkipWithError(bench.error.c_str());
        return;
    }
    sim::gdi::Surface& screen = sim::gdi::Screen(bench.device);
    std::vector<uint16_t> copy = BufferFor(screen);
    HWND window = bench.window;
    // The repaint reaches the screen: a black screen gets the window's pixels again.
    RECT where = {};
    bench.service->Run([&] {
        GetWindowRect(window, &where);
        std::fill(screen.storage.begin(), screen.storage.end(), uint16_t{0});
        InvalidateRect(window, nullptr, FALSE);
        UpdateWindow(window);
    });
    if (screen.At(where.left + (where.right - where.left) / 2, where.top + (where.bottom - where.top) / 2) == 0) {
        state.SkipWithError("the repaint drew nothing");
        return;
    }
    double repaintSeconds = 0, copySeconds = 0;
    int64_t sinceTick = 0;
    for (auto _ : state) {
        if (++sinceTick == kIterationsPerMillisecond) {
            bench.device.RunFor(1);
            sinceTick = 0;
        }
        double repaint = 0;
        bench.service->Run([&] {
            TaskManagerKeepAlive();
            Clock::time_point start = Clock::now();
            InvalidateRect(window, nullptr, FALSE);
            UpdateWindow(window);
            Clock::time_point painted = Clock::now();
            CopyScreen(screen, copy);
            Clock::time_point copied = Clock::now();
            repaint = Seconds(start, painted);
            repaintSeconds += repaint;
            copySeconds += Seconds(painted, copied);
        });
        state.SetIterationTime(repaint);
    }
    if (!bench.StillOpen()) {
        state.SkipWithError("the task manager closed during the run");
        return;
    }
    double iterations = static_cast<double>(state.iterations());
    state.counters["repaint_us"] = repaintSeconds * 1e6 / iterations;
    state.counters["copy_us"] = copySeconds * 1e6 / iterations;
    state.counters["ratio"] = copySeconds > 0 ? repaintSeconds / copySeconds : 0;
}
BENCHMARK(BM_TaskManagerRepaint)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_TaskManagerOpen(benchmark::State& state) {
    OpenTaskManager bench("screen-open");
    if (!bench.error.empty()) {
        state.SkipWithError(bench.error.c_str());
        return;
    }
    constexpr int kKeysPerIteration = 300;  // ten virtual minutes
    constexpr sim::Ms kKeyGap = 2000;
    double virtualSeconds = 0, hostSeconds = 0;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        for (int i = 0; i < kKeysPerIteration; ++i) {
            bench.device.RunFor(kKeyGap);
            bench.device.TypeKey(VK_DOWN);
        }
        hostSeconds += Seconds(start, Clock::now());
        virtualSeconds += kKeysPerIteration * kKeyGap / 1000.0;
    }
    if (!bench.StillOpen()) {
        state.SkipWithError("the task manager closed during the run");
        return;
    }
    state.counters["x_real_time"] = hostSeconds > 0 ? virtualSeconds / hostSeconds : 0;
}
BENCHMARK(BM_TaskManagerOpen)->Unit(benchmark::kMillisecond)->UseRealTime();

enum Measure { ByExtent, ByDrawText };

int WidthOf(HDC dc, Measure measure) {
    if (measure == ByExtent) {
        SIZE size = {};
        GetTextExtentPoint32W(dc, kRowTitle, static_cast<int>(std::wcslen(kRowTitle)), &size);
        return size.cx;
    }
    RECT box = {0, 0, 0, 0};
    DrawTextW(dc, kRowTitle, -1, &box, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    return box.right - box.left;
}

// Args: the measure (0 GetTextExtentPoint32W, 1 DrawTextW), and 1 for the
// first measuring (the font made and selected for it, no glyph of it
// rendered yet) or 0 for a repeated one.
void BM_RowTitleExtent(benchmark::State& state) {
    const Measure measure = state.range(0) == 0 ? ByExtent : ByDrawText;
    const bool first = state.range(1) != 0;
    state.SetLabel(std::string(measure == ByExtent ? "GetTextExtentPoint32W" : "DrawTextW DT_CALCRECT") +
                   (first ? ", first" : ", repeated"));
    sim::Device device;
    std::string error;
    if (!device.Boot("ppc-phone-wm5", "/tmp/morvik-bench-text", true, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    sim::ResidentProcess process(device, L"\\Windows\\bench-text.exe");
    HDC dc = nullptr;
    FontSlot slot = {};
    process.Run([&] {
        dc = GetDC(nullptr);
        if (!first) SelectSlotFont(&slot, dc, SystemFontPixels(), true);
    });
    int width = 0;
    int64_t sinceTick = 0;
    for (auto _ : state) {
        if (++sinceTick == kIterationsPerMillisecond) {
            device.RunFor(1);
            sinceTick = 0;
        }
        if (first) sim::gdi::ForgetGlyphs();
        double seconds = 0;
        process.Run([&] {
            Clock::time_point start = Clock::now();
            if (first) SelectSlotFont(&slot, dc, SystemFontPixels(), true);
            width = WidthOf(dc, measure);
            if (first) SelectSlotFont(&slot, dc, 0, false);
            seconds = Seconds(start, Clock::now());
        });
        benchmark::DoNotOptimize(width);
        state.SetIterationTime(seconds);
    }
    process.Run([&] {
        SelectSlotFont(&slot, dc, 0, false);
        ReleaseDC(nullptr, dc);
    });
    state.counters["width_px"] = width;
}
BENCHMARK(BM_RowTitleExtent)
    ->ArgsProduct({{0, 1}, {1, 0}})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
