// A device with the settings program installed by hand: its program file (with
// icons at its resource numbers), the shipped language file and a
// configuration in its folder, and ways to run its code as the program does.
#pragma once

#include <gtest/gtest.h>

#include "TestDeviceFolder.h"

#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>

#include "config/ConfigReader.h"
#include "config/LanguageFile.h"
#include "settings/ActionCatalogue.h"
#include "settings/ButtonList.h"
#include "settings/ProgramList.h"
#include "settings/SettingsConfig.h"
#include "sim/Device.h"
#include "sim/Text.h"
#include "storage/StorageState.h"

// The name of a parameterised case run on a profile: "ppc-phone-wm5" gives "ppc_phone_wm5".
inline std::string ProfileCaseName(std::string profile) {
    for (char& c : profile)
        if (c == '-') c = '_';
    return profile;
}

struct SettingsFixture : ::testing::Test {
    sim::Device device;
    static constexpr const wchar_t* kFolder = L"\\Program Files\\Morvik\\";
    static constexpr const wchar_t* kProgram = L"\\Program Files\\Morvik\\MorvikSettings.exe";

    virtual std::string ProfileName() const { return "ppc-phone-wm5"; }
    // A change to the profile before the device boots.
    virtual void AdjustProfile(sim::Profile&) {}

    void SetUp() override {
        sim::Device::RegisterProgramResources(L"MorvikSettings", MORVIK_SETTINGS_TEST_RES_PATH);
        sim::Profile profile;
        std::string error;
        ASSERT_TRUE(profile.Load(sim::Device::ProfilesFolder() + "/" + ProfileName() + ".profile", &error)) << error;
        AdjustProfile(profile);
        ASSERT_TRUE(device.Boot(profile, TestDeviceFolder("settings"), true, &error)) << error;
        ASSERT_TRUE(device.InstallProgram(kProgram, L"MorvikSettings"));
        std::ifstream in(MORVIK_LNG_PATH, std::ios::binary);
        ASSERT_TRUE(in) << MORVIK_LNG_PATH;
        std::stringstream bytes;
        bytes << in.rdbuf();
        ASSERT_TRUE(sim::storage::WriteWholeFile(device, std::wstring(kFolder) + L"Morvik.lng", bytes.str()));
    }

    // The program's processes end having given back all they held and called
    // nothing the device does not have.
    void TearDown() override {
        for (const sim::LeakReport& leak : device.Leaks())
            EXPECT_NE(leak.process, "MorvikSettings.exe") << "the program left something behind\n"
                                                          << device.journal.Text();
        EXPECT_EQ(device.Unmodelled(), 0) << device.journal.Text();
    }

    void WriteConfig(const std::string& text) {
        ASSERT_TRUE(sim::storage::WriteWholeFile(device, std::wstring(kFolder) + L"Morvik.cfg", text));
    }

    // Runs fn in a process of the settings program's file.
    void AsSettings(const std::function<void()>& fn) { device.Call(fn, kProgram); }

    // Runs fn between the start-up of the program's data (the configuration,
    // the configured language, the three lists) and its release at exit.
    void WithLists(const std::function<void()>& fn) {
        AsSettings([&] {
            ReadConfiguration(SettingsConfig());
            WCHAR error[LANGUAGE_ERROR_CHARS] = {};
            std::wstring languageFile = std::wstring(kFolder) + L"Morvik.lng";
            ASSERT_EQ(LoadLanguageList(languageFile.c_str(), error), 1) << sim::Narrow(error);
            ASSERT_EQ(LoadLanguageStrings(SettingsConfig()->Language), 1);
            BuildButtonList();
            BuildActionCatalogue();
            BuildProgramList();
            fn();
            FreeProgramList();
            FreeButtonList();
            FreeConfig(SettingsConfig());
            FreeLanguageStrings();
        });
    }

    // ---- the registry, as another program would set and read it ----
    // A registry text's bytes with its terminator.
    static std::string Utf16(const std::wstring& text) {
        std::vector<uint8_t> bytes;
        sim::storage::AppendUtf16(bytes, text);
        return std::string(bytes.begin(), bytes.end()) + std::string(2, '\0');
    }
    void SetText(const std::wstring& key, const wchar_t* value, const std::wstring& text) {
        device.Call([&] {
            HKEY handle = nullptr;
            ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                      &handle, nullptr),
                      ERROR_SUCCESS);
            std::string bytes = Utf16(text);
            RegSetValueExW(handle, value, 0, REG_SZ, reinterpret_cast<const BYTE*>(bytes.data()),
                           static_cast<DWORD>(bytes.size()));
            RegCloseKey(handle);
        }, L"regedit.exe");
    }
    void SetNumber(const std::wstring& key, const wchar_t* value, DWORD number) {
        device.Call([&] {
            HKEY handle = nullptr;
            ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                      &handle, nullptr),
                      ERROR_SUCCESS);
            RegSetValueExW(handle, value, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof number);
            RegCloseKey(handle);
        }, L"regedit.exe");
    }
    // A registration of an application button, the way a program that is not this one writes it.
    void RegisterButton(WORD code, const std::wstring& name, const std::wstring& icon = L"") {
        std::wstring key = ButtonKey(code);
        if (!name.empty()) SetText(key, L"Name", name);
        else SetText(key, L"WndCls", L"");
        if (!icon.empty()) SetText(key, L"Icon", icon);
    }
    static std::wstring ButtonKey(WORD code) {
        wchar_t digits[8];
        std::swprintf(digits, 8, L"%04X", code);
        return std::wstring(L"SOFTWARE\\Microsoft\\Shell\\Keys\\") + digits;
    }
    bool KeyExists(const std::wstring& key) {
        bool exists = false;
        device.Call([&] {
            HKEY handle = nullptr;
            exists = RegOpenKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_READ, &handle) == ERROR_SUCCESS;
            if (exists) RegCloseKey(handle);
        }, L"regedit.exe");
        return exists;
    }
    // A value's type and bytes; nullopt when it or its key is missing.
    std::optional<std::pair<DWORD, std::string>> Value(const std::wstring& key, const wchar_t* value) {
        std::optional<std::pair<DWORD, std::string>> found;
        device.Call([&] {
            HKEY handle = nullptr;
            if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS) return;
            BYTE data[1024];
            DWORD size = sizeof data, type = 0;
            if (RegQueryValueExW(handle, value, nullptr, &type, data, &size) == ERROR_SUCCESS)
                found.emplace(type, std::string(reinterpret_cast<char*>(data), size));
            RegCloseKey(handle);
        }, L"regedit.exe");
        return found;
    }

    size_t Find(const std::string& text, size_t from = 0) const { return device.journal.Find(text, from); }
    bool Logged(const std::string& text, size_t from = 0) const { return Find(text, from) != std::string::npos; }
};
