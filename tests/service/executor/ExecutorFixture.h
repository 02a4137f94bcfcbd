// The service on a phone device with a language file that holds the texts of
// the executor's message box, and a program whose start marks an action.
#pragma once

#include "service/ServiceFixture.h"

#include <cstring>
#include <string>
#include <vector>

struct ExecutorFixture : ServiceFixture {
    static int TargetProgram(HINSTANCE, HINSTANCE, LPWSTR, int) { return 0; }

    std::string ProfileName() const override { return "ppc-phone-wm5"; }

    void SetUp() override {
        ServiceFixture::SetUp();
        sim::Device::RegisterProgram(L"exectarget", &TargetProgram);
        ASSERT_TRUE(device.InstallProgram(L"\\Windows\\target.exe", L"exectarget"));
        WriteLanguageFile(L":0\n1033: \"English\"\n:551\n1033: \"Morvik error\"\n:552\n1033: \"Cannot start: \"\n");
    }

    void StartWith(const std::string& config, sim::Ms settleMs = 1000) {
        WriteConfig(config);
        StartService();
        device.RunFor(settleMs);
    }

    // The journal lines since `from` that contain text.
    std::vector<std::string> Lines(const std::string& text, size_t from = 0) const {
        std::vector<std::string> lines;
        for (size_t line = Find(text, from); line != std::string::npos; line = Find(text, line + 1))
            lines.push_back(device.journal.Line(line));
        return lines;
    }
    // The argument strings of the starts of target.exe since `from`.
    std::vector<std::string> TargetStarts(size_t from) const {
        std::vector<std::string> starts;
        for (const std::string& line : Lines("process-start target.exe", from)) {
            size_t args = line.find("args=\"");
            starts.push_back(line.substr(args + 6, line.rfind('"') - args - 6));
        }
        return starts;
    }
};
