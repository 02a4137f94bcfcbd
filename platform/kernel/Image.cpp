/*
 * Turns small text files on the simulated device into running programs. The two text builders
 * write the format that ParseImage reads back. LaunchImage resolves a path, reads and parses the
 * file, and creates a process only once the name it holds is found among the host's programs. Each
 * process it starts keeps its file mapped, and EndProgramsWhoseFilesWent later asks those
 * mappings, and the ones of loaded libraries, which processes have lost their code.
 */
#include "kernel/Image.h"

#include <sstream>
#include <vector>

#include "sim/Device.h"

namespace sim {

namespace {
constexpr const char* kMagic = "MORVIK-SIM-IMAGE 1";

// Existence is tested by reading the whole file and dropping the content, so a file that cannot be
// read counts as absent.
bool FileExists(const Device& device, const std::wstring& path) {
    std::string ignored;
    return storage::ReadWholeFile(device, path, &ignored);
}
}  // namespace

std::string ProgramImageText(const std::wstring& programName) {
    return std::string(kMagic) + "\nprogram = " + Narrow(programName) + "\n";
}

std::string LibraryImageText(const std::wstring& libraryName) {
    return std::string(kMagic) + "\nlibrary = " + Narrow(libraryName) + "\n";
}

bool ParseImage(const std::string& content, std::string* kind, std::wstring* name) {
    std::istringstream in(content);
    std::string line;
    if (!std::getline(in, line)) return false;
    // getline removes only the line feed; with CRLF line ends the carriage return left over would
    // make the comparison with the magic line fail.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line != kMagic) return false;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        size_t equals = line.find('=');
        // Blank lines and lines without an equals sign are passed over, as are unknown keys
        // further down, so extra lines do not make an image invalid.
        if (equals == std::string::npos) continue;
        std::string key = line.substr(0, equals);
        std::string value = line.substr(equals + 1);
        // "program = cprog" splits into "program " and " cprog"; both need their blanks removed
        // before the key is compared and the name looked up.
        auto trim = [](std::string& s) {
            while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
            size_t start = s.find_first_not_of(" \t");
            s = start == std::string::npos ? "" : s.substr(start);
        };
        trim(key);
        trim(value);
        // The first program or library line decides and later ones are not read. Both outputs are
        // already set when an empty value makes the result false, so a caller must go by the
        // result.
        if (key == "program" || key == "library") {
            *kind = key;
            *name = Widen(value);
            return !value.empty();
        }
    }
    return false;
}

std::wstring ResolveProgramPath(const Device& device, const std::wstring& path) {
    std::wstring full = path;
    if (full.empty()) return full;
    if (full[0] != L'\\') full = L"\\Windows\\" + full;
    if (FileExists(device, full)) return full;
    size_t slash = full.find_last_of(L'\\');
    // The dot is searched from the last backslash on, so one in a directory name is no extension:
    // "\My.Dir\cprog" is still tried as "\My.Dir\cprog.exe". If that is not there either, the path
    // goes back without the suffix.
    if (full.find(L'.', slash) == std::wstring::npos && FileExists(device, full + L".exe")) return full + L".exe";
    return full;
}

std::shared_ptr<Process> LaunchImage(Device& device, const std::wstring& path, const std::wstring& arguments,
                                     DWORD* error) {
    std::wstring full = ResolveProgramPath(device, path);
    std::string content;
    // An injected fault gives the same error as a file that cannot be read, so the program cannot
    // tell the two apart.
    if (full.empty() || device.faults.Fire("CreateProcessW", full) ||
        !storage::ReadWholeFile(device, full, &content)) {
        *error = ERROR_FILE_NOT_FOUND;
        return nullptr;
    }
    std::string kind;
    std::wstring name;
    ProgramEntry entry = nullptr;
    if (!ParseImage(content, &kind, &name) || kind != "program" || (entry = Device::FindProgram(name)) == nullptr) {
        *error = ERROR_BAD_EXE_FORMAT;
        return nullptr;
    }
    std::shared_ptr<Process> process = device.CreateProcess(full, entry, arguments);
    process->imageFile = storage::MapFile(device, full);
    return process;
}

void EndProgramsWhoseFilesWent(Device& device) {
    // The process's status when a page of its code cannot be read.
    constexpr DWORD kInPageError = 0xC0000006;
    // Processes are collected first and ended after the walk, so nothing EndProcess does can
    // disturb the iteration over device.processes; the shared pointers keep the records alive
    // until then.
    std::vector<std::shared_ptr<Process>> lost;
    for (auto& [id, process] : device.processes) {
        if (process->ended || process->exiting) continue;
        std::wstring gone;
        if (process->imageFile && storage::MappedFileGone(*process->imageFile)) gone = process->imagePath;
        for (auto& [value, module] : process->modules)
            if (gone.empty() && module.file && storage::MappedFileGone(*module.file)) gone = module.path;
        if (gone.empty()) continue;
        device.LogAs("device", "image-lost",
                     process->label + " pid=" + std::to_string(process->id) + " path=" + Quote(gone));
        lost.push_back(process);
    }
    for (auto& process : lost) {
        // Set before EndProcess, so the reason is in place while the process is being ended.
        process->endedBy = "card-removed";
        device.EndProcess(*process, kInPageError);
    }
}

}  // namespace sim
