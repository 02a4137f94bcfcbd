// The service on a device that never suspends by itself (by default a phone
// edition, which keeps a boot count), with its uptime file and its statistics
// at hand.
#pragma once

#include <fstream>
#include <string>

#include "service/actions/ActionsFixture.h"
#include "service/windows/UptimeFile.h"
#include "service/windows/UptimeTracking.h"

struct UptimeFixture : ActionsFixture {
    static constexpr const wchar_t* kUptimePath = L"\\Program Files\\Morvik\\Morvik.uptime";
    static constexpr const wchar_t* kInstalledProbe = L"\\Program Files\\Morvik\\probe.exe";

    virtual std::string BaseProfile() const { return "ppc-phone-wm5"; }
    // Profile lines after the base profile's ([power] and [battery] are open to them).
    virtual std::string ProfileLines() const { return ""; }

    std::string ProfileName() const override {
        std::string path = TestDeviceFolder("profile") + ".profile";
        std::ofstream out(path, std::ios::binary);
        out << "include = " << sim::Device::ProfilesFolder() << "/" << BaseProfile() << ".profile\n"
            << "[power]\nidle_suspend_s = 0\n"
            << ProfileLines();
        return path;
    }

    void WriteUptimeFile(const UptimeRecord& record) {
        BYTE bytes[UPTIME_FILE_BYTES];
        EncodeUptimeFile(&record, bytes);
        ASSERT_TRUE(sim::storage::WriteWholeFile(
            device, kUptimePath, std::string(reinterpret_cast<const char*>(bytes), sizeof bytes)));
    }
    // The file as the service's reader takes it; false when it takes none.
    bool LoadFile(UptimeRecord* record) {
        bool loaded = false;
        device.Call([&] { loaded = LoadUptimeFile(record); }, kInstalledProbe);
        return loaded;
    }
    void SetBootCount(DWORD count) {
        device.Call([count] {
            HKEY key;
            ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, L"Comm", 0, nullptr, 0, 0, nullptr, &key, nullptr),
                      ERROR_SUCCESS);
            RegSetValueExW(key, L"BootCount", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&count), sizeof count);
            RegCloseKey(key);
        });
    }

    struct Snapshot {
        UptimeRecord record;
        BatteryState battery;
        BatterySettings settings;
        DWORD tick;
        SYSTEMTIME localTime;
    };
    Snapshot Statistics() {
        Snapshot snapshot{};
        InService([&] {
            snapshot.record = *CurrentUptimeRecord();
            snapshot.battery = *CurrentBatteryState();
            snapshot.settings = *CurrentBatterySettings();
            snapshot.tick = GetTickCount();
            GetLocalTime(&snapshot.localTime);
        });
        return snapshot;
    }
};
