// The service running on a device with the texts of the action notices and of
// the unknown-number box, and ways to run code inside the service's process.
#pragma once

#include "service/ServiceFixture.h"

#include <functional>
#include <string>
#include <vector>

#include "config/ControlMessages.h"

struct ActionsFixture : ServiceFixture {
    DWORD service = 0;

    std::string ProfileName() const override { return "ppc-phone-wm5"; }

    void SetUp() override {
        ServiceFixture::SetUp();
        // The notices carry the service's own icon.
        sim::Device::RegisterProgramResources(L"Morvik", MORVIK_SERVICE_RES_PATH);
        WriteLanguageFile(
            L":0\n1033: \"English\"\n"
            L":500\n1033: \"Morvik\"\n"
            L":501\n1033: \"Bluetooth on\"\n:502\n1033: \"Bluetooth off\"\n"
            L":503\n1033: \"Vibrate\"\n:504\n1033: \"Sound on\"\n"
            L":505\n1033: \"Restarting\"\n:506\n1033: \"Disconnecting\"\n:507\n1033: \"Keeping awake\"\n"
            L":508\n1033: \"WLAN on\"\n:509\n1033: \"WLAN off\"\n"
            L":550\n1033: \"Unknown action %d\"\n:551\n1033: \"Morvik error\"\n");
    }

    // Starts the service with the Options value (four hexadecimal digits) and more configuration lines.
    void StartWith(const std::string& options, const std::string& more = "") {
        WriteConfig("Options " + options + "\r\n" + more);
        service = StartService();
        device.RunFor(1000);
        ASSERT_TRUE(device.Running(service));
    }

    // Posts the action to the service window and lets it finish.
    void Run(WORD code, sim::Ms settleMs = 4000) {
        PostToService(WM_BTN_RUN_ACTION, code);
        device.RunFor(settleMs);
    }

    // Runs fn on a thread of the service's process, where the service's state is at hand.
    void InService(const std::function<void()>& fn) {
        sim::Process* process = device.FindProcess(service);
        ASSERT_NE(process, nullptr);
        bool done = false;
        device.CreateThreadIn(*process, [&done, fn]() -> DWORD {
            fn();
            done = true;
            return 0;
        });
        ASSERT_TRUE(device.RunUntil([&done] { return done; }, 60000));
    }

    // Starts one of the device's applications, which comes to the front.
    // Turns the screen as a program of the device would.
    void TurnScreen(DWORD orientation) {
        device.Call([orientation] {
            DEVMODEW mode = {};
            mode.dmSize = sizeof mode;
            mode.dmFields = DM_DISPLAYORIENTATION;
            mode.dmDisplayOrientation = orientation;
            ChangeDisplaySettingsExW(nullptr, &mode, nullptr, CDS_RESET, nullptr);
        }, L"turner.exe");
    }

    void StartApplication(const std::wstring& program) {
        ASSERT_NE(device.Start(program), 0u);
        device.RunFor(500);
    }

    HWND Foreground() {
        HWND window = nullptr;
        device.Call([&] { window = GetForegroundWindow(); }, L"probe.exe");
        return window;
    }
    HWND WindowOf(const wchar_t* className) {
        HWND window = nullptr;
        device.Call([&] { window = FindWindowW(className, nullptr); }, L"probe.exe");
        return window;
    }

    // The journal lines since `from` that contain text.
    std::vector<std::string> Lines(const std::string& text, size_t from = 0) const {
        std::vector<std::string> lines;
        for (size_t line = Find(text, from); line != std::string::npos; line = Find(text, line + 1))
            lines.push_back(device.journal.Line(line));
        return lines;
    }
    // True when the fragments appear in this order after `from`.
    bool InOrder(const std::vector<std::string>& fragments, size_t from) const {
        size_t at = from;
        for (const std::string& fragment : fragments) {
            size_t line = Find(fragment, at);
            if (line == std::string::npos) return false;
            at = line + 1;
        }
        return true;
    }
    // Lines since `from` written by the service or by the programs it talks
    // to; the saves of the statistics, which the service makes on its own
    // every half minute, are none.
    std::vector<std::string> EffectsSince(size_t from) const {
        std::vector<std::string> effects;
        for (const std::string& line : device.journal.Since(from))
            if ((line.find(" Morvik.exe ") != std::string::npos || line.find(" shell32.exe ") != std::string::npos ||
                 line.find(" cprog.exe ") != std::string::npos) &&
                line.find("\\Morvik.uptime") == std::string::npos)
                effects.push_back(line);
        return effects;
    }
    std::string Joined(const std::vector<std::string>& lines) const {
        std::string text;
        for (const std::string& line : lines) text += line + "\n";
        return text;
    }

    // Ends the service and expects that it left nothing behind.
    void QuitAndExpectNoLeaks() {
        PostToService(WM_BTN_QUIT, 0);
        device.RunFor(1000);
        EXPECT_FALSE(device.Running(service));
        EXPECT_TRUE(device.Leaks().empty()) << device.journal.Text();
        EXPECT_EQ(device.Unmodelled(), 0) << device.journal.Text();
    }
};
