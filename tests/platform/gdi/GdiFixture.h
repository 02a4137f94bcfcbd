// A booted device for the drawing tests, with helpers that run drawing code
// in a process of the device and read its pixels back.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "TestDeviceFolder.h"
#include "gdi/GdiState.h"
#include "gdi/Pixels.h"
#include "sim/Device.h"

struct GdiFixture : ::testing::Test {
    std::unique_ptr<sim::Device> device;
    sim::Profile profile;

    void SetUp() override { Boot("minimal.profile"); }

    // Boots a profile; adjust may change it first.
    void Boot(const std::string& profileName, const std::function<void(sim::Profile&)>& adjust = {}) {
        std::string error;
        profile = sim::Profile();
        ASSERT_TRUE(profile.Load(sim::Device::ProfilesFolder() + "/" + profileName, &error)) << error;
        if (adjust) adjust(profile);
        device.reset();  // the current device is the newest one alive
        device = std::make_unique<sim::Device>();
        ASSERT_TRUE(device->Boot(profile, TestDeviceFolder("gdi"), true, &error)) << error;
    }

    void Call(const std::function<void()>& fn, const std::wstring& process = L"test.exe") { device->Call(fn, process); }

    ::testing::AssertionResult Logged(const std::string& text) const {
        if (device->journal.Find(text) != std::string::npos) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "no journal line with " << text << " in\n" << device->journal.Text();
    }
    // The journal holds no unmodelled call and no leak.
    void ExpectClean() const {
        EXPECT_EQ(device->Unmodelled(), 0) << device->journal.Text();
        EXPECT_TRUE(device->Leaks().empty()) << device->journal.Text();
    }
};

// A memory DC with a 16-bit bitmap of its own, for drawing in a test's process.
struct Canvas {
    HDC screen = nullptr, dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ previous = nullptr;
    int width = 0, height = 0;

    Canvas(int w, int h, COLORREF background = RGB(255, 255, 255)) : width(w), height(h) {
        screen = GetDC(nullptr);
        dc = CreateCompatibleDC(screen);
        bitmap = CreateCompatibleBitmap(screen, w, h);
        previous = SelectObject(dc, bitmap);
        HBRUSH brush = CreateSolidBrush(background);
        RECT all = {0, 0, w, h};
        FillRect(dc, &all, brush);
        DeleteObject(brush);
    }
    ~Canvas() {
        SelectObject(dc, previous);
        DeleteObject(bitmap);
        DeleteDC(dc);
        ReleaseDC(nullptr, screen);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    const sim::gdi::Surface& Surface() const { return *sim::gdi::BitmapSurface(sim::Dev(), bitmap); }
    uint16_t At(int x, int y) const { return Surface().At(x, y); }
    // Pixels of the rectangle that are not `pixel`.
    int CountOther(const RECT& r, uint16_t pixel) const {
        int count = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) count += At(x, y) != pixel;
        return count;
    }
    // The smallest rectangle holding every pixel that is not `background` (empty when there is none).
    RECT Ink(uint16_t background) const {
        RECT ink = {width, height, 0, 0};
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (At(x, y) != background) {
                    ink.left = std::min<LONG>(ink.left, x);
                    ink.top = std::min<LONG>(ink.top, y);
                    ink.right = std::max<LONG>(ink.right, x + 1);
                    ink.bottom = std::max<LONG>(ink.bottom, y + 1);
                }
        return ink;
    }
};
