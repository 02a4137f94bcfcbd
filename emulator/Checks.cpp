/*
 * Runs the device's own configuration and language readers on a host file and prints what they
 * make of it. Each check reads the file up to a size limit, boots a simulated device in a
 * temporary folder, writes the file beside the service program and calls the reader through
 * Device::Call. The public functions delete that folder after the worker has returned, when its
 * Device is already destroyed. FindTranslationGaps needs no device: it parses the bytes again and
 * keeps the languages apart, which shows gaps that the loaded strings hide.
 */
#include "emulator/Checks.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <unistd.h>

#include "config/CheckedFormat.h"
#include "config/ConfigReader.h"
#include "config/LanguageFile.h"
#include "config/StringNumbers.h"
#include "emulator/ConfigWarnings.h"
#include "sim/Device.h"
#include "sim/DeviceFolder.h"
#include "sim/HostFile.h"

namespace emu {

namespace {

constexpr const wchar_t* kServiceProgram = L"\\Program Files\\Morvik\\Morvik.exe";
constexpr const wchar_t* kServiceFolder = L"\\Program Files\\Morvik\\";

// The language loader reads a file whole: this is far beyond any language
// file, and short of what a device file such as /dev/zero would give.
constexpr size_t kLongestLanguageFileBytes = 16 << 20;

// The file to check, or a message on the standard error and false: only a
// regular file is read (a folder would read as an empty file), never more
// than `limit` bytes.
bool ReadFileToCheck(const std::string& path, size_t limit, sim::HostFileContent* content) {
    std::string problem;
    if (sim::ReadHostFile(path, limit, content, &problem)) return true;
    std::fprintf(stderr, "morvik-emu: cannot read %s: it %s\n", path.c_str(), problem.c_str());
    return false;
}

// A bare device in a folder of its own, with the file placed where the
// service would find it.
std::string CheckFolder() {
    // The process id keeps two checks running at once out of each other's folder. It also makes
    // every call in one process give the same path, which the cleanup relies on.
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
    // The space in front keeps a name from matching the tail of a longer one.
    size_t at = line.find(" " + name + "=");
    if (at == std::string::npos) return "";
    // Skips the space, the name and the equals sign: for \"text\" that is 4 + 2, which lands on
    // the first character of the value.
    size_t start = at + name.size() + 2;
    if (start >= line.size()) return "";
    // An unquoted value runs to the next space. On the last field find gives npos, and the length
    // is then so large that substr takes the rest of the line.
    if (line[start] != '"') return line.substr(start, line.find(' ', start) - start);
    std::string value;
    for (size_t i = start + 1; i < line.size() && line[i] != '"'; ++i) {
        // Only an escaped quote loses its backslash, so that it does not end the value; other
        // backslashes stay as the journal wrote them.
        if (line[i] == '\\' && i + 1 < line.size() && line[i + 1] == '"') ++i;
        value += line[i];
    }
    return value;
}

std::string Hex4(unsigned value) {
    char buffer[8];
    // The mask limits the output to four digits, so it fits the buffer with its terminator:
    // 0x12345 gives 2345.
    std::snprintf(buffer, sizeof buffer, "%04X", value & 0xFFFF);
    return buffer;
}

std::string SlotText(const ActionSlot& slot) {
    switch (slot.kind) {
        case Keystroke: return slot.code == 0 ? "empty" : "keystroke " + Hex4(slot.code);
        case Program:
            // A program slot without a path still holds the number of its Exec line, which is
            // shown so that the person can find the missing entry.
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
    // Indexed by slot number, so the order must follow the slots of a key, and a new slot needs a
    // name here.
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

// The lines of a language file as the loader reads them: pieces of at most
// LANGUAGE_LINE_CHARS units, each ending after its line feed, trimmed.
std::vector<std::wstring> LanguageLines(const std::string& bytes) {
    std::vector<std::wstring> lines;
    std::wstring piece;
    // Ends the current piece: trims units 1 to 32 at both ends, stores the result and starts
    // afresh. A zero unit is not trimmed, and a blank line is stored as an empty text.
    auto finish = [&] {
        size_t start = 0, end = piece.size();
        while (start < end && piece[start] >= 1 && piece[start] <= 32) ++start;
        while (end > start && piece[end - 1] >= 1 && piece[end - 1] <= 32) --end;
        lines.push_back(piece.substr(start, end - start));
        piece.clear();
    };
    // Starts behind the two bytes of the byte-order mark. A single byte left over at the end is
    // ignored, since a unit needs two.
    for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
        // The low byte comes first: the bytes 10 04 make 0x0410. The casts to unsigned char keep a
        // byte above 0x7F from spreading its sign into the high half.
        piece += static_cast<wchar_t>(static_cast<unsigned char>(bytes[i]) | static_cast<unsigned char>(bytes[i + 1]) << 8);
        if (piece.back() == L'\n' || piece.size() == LANGUAGE_LINE_CHARS) finish();
    }
    if (!piece.empty()) finish();
    return lines;
}

// The texts of one section: the last text of each language wins, as in the
// loader, and the languages in the order of their first text.
struct SectionTexts {
    std::map<WORD, std::wstring> texts;
    std::vector<WORD> order;
    void Add(WORD language, const std::wstring& text) {
        // The order is noted only at a language's first text, so a repeated entry replaces the
        // text without listing the language twice.
        if (texts.count(language) == 0) order.push_back(language);
        texts[language] = text;
    }
};

std::vector<std::wstring> Conversions(const std::wstring& text) {
    std::vector<std::wstring> conversions;
    int length = 0;
    // Each search resumes right behind the last conversion, so the list keeps the order of the
    // text, and comparing two lists also compares their order.
    for (const WCHAR* p = NextConversion(text.c_str(), &length); p != nullptr; p = NextConversion(p + length, &length))
        conversions.emplace_back(p, length);
    return conversions;
}

std::string ConversionsText(const std::vector<std::wstring>& conversions) {
    if (conversions.empty()) return "none";
    std::wstring joined;
    for (const std::wstring& conversion : conversions) joined += (joined.empty() ? L"" : L" ") + conversion;
    return sim::Quote(joined);
}

int ReadConfigFileOnDevice(const std::string& hostPath);
int LoadLanguageFileOnDevice(const std::string& hostPath);

}  // namespace

// The cleanup runs on each outcome the worker returns, including a file that could not be read or
// a device that did not boot.
int CheckConfigFile(const std::string& hostPath) {
    int code = ReadConfigFileOnDevice(hostPath);
    sim::RemoveDeviceFolder(CheckFolder());
    return code;
}

int CheckLanguageFile(const std::string& hostPath) {
    int code = LoadLanguageFileOnDevice(hostPath);
    sim::RemoveDeviceFolder(CheckFolder());
    return code;
}

std::vector<TranslationGap> FindTranslationGaps(const std::string& bytes) {
    // Section 0, however often it is opened, lists the languages; a later
    // section of a number already seen is never looked up.
    SectionTexts languages;
    std::map<unsigned, SectionTexts> sections;
    // Null while entries are to be dropped: before the first section, in a repeated section and in
    // one numbered above 0xFFFF. It may point into the map, because a std::map does not move its
    // elements when others are added.
    SectionTexts* current = nullptr;
    LanguageLine parsed;
    for (const std::wstring& line : LanguageLines(bytes)) {
        ParseLanguageLine(line.c_str(), &parsed);
        if (parsed.kind == LINE_SECTION) {
            if (parsed.section == 0) current = &languages;
            else if (parsed.section > 0xFFFF || sections.count(parsed.section) != 0) current = nullptr;
            else current = &sections[parsed.section];
        } else if (parsed.kind == LINE_ENTRY && current != nullptr) {
            // An opened section is in the map even if no entry follows. An empty one is therefore
            // reported once for each listed language, not as a missing section.
            current->Add(parsed.language, parsed.text);
        }
    }
    std::vector<TranslationGap> gaps;
    for (unsigned i = 0; i < StringNumberCount(); ++i) {
        unsigned number = StringNumberAt(i)->number;
        if (number != 0 && sections.count(number) == 0)
            gaps.push_back({number, kEveryLanguage, "no section, though the programs use this number"});
    }
    // Each section is checked three ways: for listed languages without a text, for texts in
    // unlisted languages, and for conversions that differ from the reference.
    for (const auto& [number, section] : sections) {
        for (WORD language : languages.order)
            if (section.texts.count(language) == 0)
                gaps.push_back({number, language, "no text: the section's first text is shown instead"});
        for (WORD language : section.order)
            if (languages.texts.count(language) == 0)
                gaps.push_back({number, language, "a text in a language that section 0 does not list"});
        const StringNumberInfo* info = FindStringNumber(static_cast<unsigned short>(number));
        // The first test also guards front() and at() below, which need at least one text. A
        // number that the table does not know has a null info and is still compared.
        if (section.order.empty() || (info != nullptr && info->arguments == NOT_A_FORMAT)) continue;
        // Against the first listed language, or where it has no text, against the text shown instead.
        WORD reference = section.order.front();
        if (!languages.order.empty() && section.texts.count(languages.order.front()) != 0)
            reference = languages.order.front();
        std::vector<std::wstring> expected = Conversions(section.texts.at(reference));
        for (WORD language : section.order) {
            std::vector<std::wstring> found = Conversions(section.texts.at(language));
            // The same conversions in another order count as a gap too, since the arguments are
            // passed in one fixed order whatever the language.
            if (language == reference || found == expected) continue;
            gaps.push_back({number, language,
                            "conversions " + ConversionsText(found) + " where language " + std::to_string(reference) +
                                " has " + ConversionsText(expected)});
        }
    }
    // Missing sections were collected first, so sorting puts them among the others by number. A
    // stable sort keeps the gaps of one number in the order they were found.
    std::stable_sort(gaps.begin(), gaps.end(),
                     [](const TranslationGap& a, const TranslationGap& b) { return a.number < b.number; });
    return gaps;
}

std::string GapText(const TranslationGap& gap) {
    // kEveryLanguage is 0x10000, one above the largest 16-bit language id, so it cannot be
    // mistaken for a real language.
    std::string who = gap.language == kEveryLanguage ? "Every language" : "Language " + std::to_string(gap.language);
    return who + ", string " + std::to_string(gap.number) + ": " + gap.problem;
}

namespace {

int ReadConfigFileOnDevice(const std::string& hostPath) {
    // The device reads no more than CONFIG_FILE_BYTES; what it makes of the
    // rest, and of the bytes it reads, is said before its reading.
    sim::HostFileContent content;
    if (!ReadFileToCheck(hostPath, CONFIG_FILE_BYTES, &content)) return 1;
    // The size passed is that of the whole file, while the bytes stop at the limit; the difference
    // is what reveals a file cut short. Warnings are only printed and do not change the exit code.
    std::vector<std::string> warnings = ConfigFileWarnings(content.bytes, content.size);
    if (!warnings.empty()) {
        std::printf("Warnings: what the device silently makes of the file:\n");
        for (const std::string& warning : warnings) std::printf("  %s\n", warning.c_str());
        std::printf("\n");
    }
    sim::Device device;
    if (!BootWithFile(device, L"Morvik.cfg", content.bytes)) return 1;
    // Set before the call, because a box the reader shows comes up and needs its answer while the
    // call is running.
    device.AnswerMessageBox(IDOK);
    bool ok = false;
    device.Call(
        [&] {
            // Zeroed first, because the record is printed whether or not the reading succeeds.
            ButtonConfig config = {};
            ok = ReadConfiguration(&config);
            // The text of a message box is not returned by the reader; it is taken from the line
            // the device wrote in its journal.
            size_t box = device.journal.Find("message-box ");
            if (box != std::string::npos) {
                const std::string& line = device.journal.Line(box);
                std::printf("The device shows a message box:\n  caption: %s\n  text:    %s\n  flags:   %s\n\n",
                            Field(line, "caption").c_str(), Field(line, "text").c_str(), Field(line, "flags").c_str());
            } else {
                std::printf("The device reads the file without a message.\n\n");
            }
            std::printf("The record it goes on with:\n");
            PrintConfig(config);
            // Freed only after printing, as PrintConfig follows the record's pointers to paths,
            // arguments and task manager exceptions.
            FreeConfig(&config);
        },
        kServiceProgram);
    // The reader's own verdict decides, so a file can produce warnings and still give 0.
    return ok ? 0 : 1;
}

int LoadLanguageFileOnDevice(const std::string& hostPath) {
    sim::HostFileContent read;
    if (!ReadFileToCheck(hostPath, kLongestLanguageFileBytes, &read)) return 1;
    // Unlike a configuration file, which the device itself reads only in part, a language file is
    // loaded whole. Checking just its beginning would report gaps that the full file does not
    // have.
    if (read.Cut()) {
        std::fprintf(stderr, "morvik-emu: %s is longer than %zu bytes, more than check-lng reads\n",
                     hostPath.c_str(), kLongestLanguageFileBytes);
        return 1;
    }
    const std::string& content = read.bytes;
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
                // The return leaves only the lambda. Counting the failure here is what makes the
                // function give 1 and keeps the closing line from being printed.
                ++problems;
                return;
            }
            std::printf("The load succeeds. Languages: %d\n", LanguageCount());
            for (int l = 0; l < LanguageCount(); ++l)
                std::printf("  %u %s\n", LanguageAt(l)->id, sim::Quote(LanguageAt(l)->name).c_str());
            for (int l = 0; l < LanguageCount(); ++l) {
                WORD language = LanguageAt(l)->id;
                // GetString takes no language, so each language's strings are loaded in turn
                // before its texts are checked against the argument signatures.
                LoadLanguageStrings(language);
                for (unsigned i = 0; i < StringNumberCount(); ++i) {
                    const StringNumberInfo* info = StringNumberAt(i);
                    // Such a text is never formatted, so a percent sign in it means nothing and
                    // would only raise a false report.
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
            // Works on the bytes read from the host, so it sees which language a text really
            // belongs to, where GetString may have given the section's first text instead.
            std::vector<TranslationGap> gaps = FindTranslationGaps(content);
            for (const TranslationGap& gap : gaps) std::printf("%s\n", GapText(gap).c_str());
            if (gaps.empty()) std::printf("Every string has a text in every language, with the same conversions.\n");
            // Misfits and gaps share one count: two texts that do not fit and three gaps make 5,
            // and the exit code is 1.
            problems += static_cast<int>(gaps.size());
        },
        kServiceProgram);
    if (problems == 0) std::printf("Every text fits the arguments of its string number.\n");
    return problems == 0 ? 0 : 1;
}

}  // namespace

}  // namespace emu
