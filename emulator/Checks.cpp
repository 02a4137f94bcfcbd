#include "emulator/Checks.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "config/CheckedFormat.h"
#include "config/ConfigReader.h"
#include "config/LanguageFile.h"
#include "config/StringNumbers.h"
#include "sim/Device.h"

namespace emu {

namespace {

constexpr const wchar_t* kServiceProgram = L"\\Program Files\\Morvik\\Morvik.exe";
constexpr const wchar_t* kServiceFolder = L"\\Program Files\\Morvik\\";

bool ReadHostFile(const std::string& path, std::string* content) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::stringstream buffer;
    buffer << in.rdbuf();
    *content = buffer.str();
    return true;
}

// A bare device in a folder of its own, with the file placed where the
// service would find it.
std::string CheckFolder() {
    return (std::filesystem::temp_directory_path() / ("morvik-check-" + std::to_string(::getpid()))).string();
}

bool BootWithFile(sim::Device& device, const std::wstring& name, const std::string& content) {
    std::string folder = CheckFolder();
    std::string error;
    if (!device.Boot("minimal", folder, true, &error)) {
        std::fprintf(stderr, "morvik-emu: cannot boot the checking device: %s\n", error.c_str());
        return false;
    }
    sim::storage::WriteWholeFile(device, kServiceProgram, "MORVIK-SIM-IMAGE 1\nprogram = Morvik\n");
    return sim::storage::WriteWholeFile(device, std::wstring(kServiceFolder) + name, content);
}

// The value of a quoted field of a journal line, as written there.
std::string Field(const std::string& line, const std::string& name) {
    size_t at = line.find(" " + name + "=");
    if (at == std::string::npos) return "";
    size_t start = at + name.size() + 2;
    if (start >= line.size()) return "";
    if (line[start] != '"') return line.substr(start, line.find(' ', start) - start);
    std::string value;
    for (size_t i = start + 1; i < line.size() && line[i] != '"'; ++i) {
        if (line[i] == '\\' && i + 1 < line.size() && line[i + 1] == '"') ++i;
        value += line[i];
    }
    return value;
}

std::string Hex4(unsigned value) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "%04X", value & 0xFFFF);
    return buffer;
}

std::string SlotText(const ActionSlot& slot) {
    switch (slot.kind) {
        case Keystroke: return slot.code == 0 ? "empty" : "keystroke " + Hex4(slot.code);
        case Program:
            if (slot.programPath == nullptr) return "program (unresolved Exec " + Hex4(slot.code) + ")";
            return "program " + sim::Quote(slot.programPath) +
                   (slot.programArgs != nullptr ? " " + sim::Quote(slot.programArgs) : std::string());
        case BuiltIn: return slot.code == 0 ? "empty" : "built-in " + std::to_string(slot.code);
        case Inert: return "inert " + Hex4(slot.code);
        default: return "kind " + std::to_string(slot.kind) + " code " + Hex4(slot.code);
    }
}

void PrintConfig(const ButtonConfig& config) {
    std::printf("Language %u, Options %s, VOptions %s, Orientation %s\n", config.Language, Hex4(config.Options).c_str(),
                Hex4(config.VOptions).c_str(), Hex4(config.Orientation).c_str());
    std::printf("ChargeSensor %u, CriticalCharge %u, Temp0C %d, Temp100C %d, TempScale %u\n", config.ChargeSensor,
                config.CriticalCharge, config.Temp0C, config.Temp100C, config.TempScale);
    static const char* const kSlotNames[] = {"single", "double", "triple", "hold"};
    std::printf("Buttons: %u\n", config.keyCount);
    for (int k = 0; k < config.keyCount; ++k) {
        std::printf("  %s (hot key %d)\n", Hex4(config.keys[k].keyCode).c_str(), 256 + k);
        for (int s = 0; s < SLOT_COUNT; ++s)
            std::printf("    %-6s %s\n", kSlotNames[s], SlotText(config.keys[k].slots[s]).c_str());
    }
    std::string menu;
    for (int m = 0; m < MAX_MENU_ACTIONS; ++m)
        if (config.MenuActions[m].code != 0) menu += (menu.empty() ? "" : ", ") + SlotText(config.MenuActions[m]);
    std::printf("Action menu: %s\n", menu.empty() ? "(empty)" : menu.c_str());
    for (int t = 0; t <= MAX_TM_EXCEPTIONS; ++t)
        if (config.tmExceptions[t] != nullptr) std::printf("Task manager leaves out: %s\n", sim::Quote(config.tmExceptions[t]).c_str());
}

int ReadConfigFileOnDevice(const std::string& hostPath);
int LoadLanguageFileOnDevice(const std::string& hostPath);

}  // namespace

int CheckConfigFile(const std::string& hostPath) {
    int code = ReadConfigFileOnDevice(hostPath);
    std::error_code ignored;
    std::filesystem::remove_all(CheckFolder(), ignored);
    return code;
}

int CheckLanguageFile(const std::string& hostPath) {
    int code = LoadLanguageFileOnDevice(hostPath);
    std::error_code ignored;
    std::filesystem::remove_all(CheckFolder(), ignored);
    return code;
}

namespace {

int ReadConfigFileOnDevice(const std::string& hostPath) {
    std::string content;
    if (!ReadHostFile(hostPath, &content)) {
        std::fprintf(stderr, "morvik-emu: cannot read %s\n", hostPath.c_str());
        return 1;
    }
    sim::Device device;
    if (!BootWithFile(device, L"Morvik.cfg", content)) return 1;
    device.AnswerMessageBox(IDOK);
    bool ok = false;
    device.Call(
        [&] {
            ButtonConfig config = {};
            ok = ReadConfiguration(&config);
            size_t box = device.journal.Find("message-box ");
            if (box != std::string::npos) {
                const std::string& line = device.journal.Lines()[box];
                std::printf("The device shows a message box:\n  caption: %s\n  text:    %s\n  flags:   %s\n\n",
                            Field(line, "caption").c_str(), Field(line, "text").c_str(), Field(line, "flags").c_str());
            } else {
                std::printf("The device reads the file without a message.\n\n");
            }
            std::printf("The record it goes on with:\n");
            PrintConfig(config);
            FreeConfig(&config);
        },
        kServiceProgram);
    return ok ? 0 : 1;
}

int LoadLanguageFileOnDevice(const std::string& hostPath) {
    std::string content;
    if (!ReadHostFile(hostPath, &content)) {
        std::fprintf(stderr, "morvik-emu: cannot read %s\n", hostPath.c_str());
        return 1;
    }
    sim::Device device;
    if (!BootWithFile(device, L"Morvik.lng", content)) return 1;
    int problems = 0;
    device.Call(
        [&] {
            WCHAR error[LANGUAGE_ERROR_CHARS] = {};
            WCHAR path[MAX_PATH];
            wsprintfW(path, L"%sMorvik.lng", kServiceFolder);
            if (!LoadLanguageList(path, error)) {
                std::printf("The load fails with the message:\n  %s\n", sim::Quote(error).c_str());
                ++problems;
                return;
            }
            std::printf("The load succeeds. Languages: %d\n", LanguageCount());
            for (int l = 0; l < LanguageCount(); ++l)
                std::printf("  %u %s\n", LanguageAt(l)->id, sim::Quote(LanguageAt(l)->name).c_str());
            for (int l = 0; l < LanguageCount(); ++l) {
                WORD language = LanguageAt(l)->id;
                LoadLanguageStrings(language);
                for (unsigned i = 0; i < StringNumberCount(); ++i) {
                    const StringNumberInfo* info = StringNumberAt(i);
                    if (info->arguments == NOT_A_FORMAT) continue;
                    WCHAR bad[16] = {};
                    const WCHAR* text = GetString(info->number);
                    if (TextFitsSignature(text, info->arguments, bad)) continue;
                    std::printf("Language %u, string %u: %s does not fit the arguments \"%s\": %s\n", language,
                                info->number, sim::Quote(bad).c_str(), info->arguments, sim::Quote(text).c_str());
                    ++problems;
                }
            }
            FreeLanguageStrings();
        },
        kServiceProgram);
    if (problems == 0) std::printf("Every text fits the arguments of its string number.\n");
    return problems == 0 ? 0 : 1;
}

}  // namespace

}  // namespace emu
