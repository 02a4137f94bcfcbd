// The scenario's package commands: install-package copies a package from the
// host onto the device and opens it as the shell does, which starts the
// device's installer on it; snapshot and compare-snapshot keep the device's
// files and registry and journal every difference found later.
#include <filesystem>

#include "emulator/Scenario.h"
#include "sim/HostFile.h"

namespace emu {

namespace {

// Far beyond any package, and short of what a device file such as /dev/zero would give.
constexpr size_t kLongestPackageBytes = 64u << 20;

// "{build}" at the start stands for the folder the emulator was built in,
// where the build writes Morvik.cab; any other relative path is the scenario's.
std::string HostPackagePath(const std::string& text, const std::string& scenarioFolder) {
    const std::string build = "{build}";
    if (text.rfind(build, 0) == 0) return std::string(MORVIK_BUILD_DIR) + text.substr(build.size());
    std::filesystem::path path(text);
    if (path.is_absolute() || scenarioFolder.empty()) return path.string();
    return (std::filesystem::path(scenarioFolder) / path).string();
}

}  // namespace

bool Runner::InstallPackage(const Command& command, RunResult* result) {
    std::string host = HostPackagePath(command.text, scenarioFolder_);
    sim::HostFileContent content;
    std::string problem;
    if (!sim::ReadHostFile(host, kLongestPackageBytes, &content, &problem) || content.Cut()) {
        result->outcome = RunResult::Outcome::Error;
        result->message = "cannot read the package " + host + ": it " + (content.Cut() ? "is too long" : problem);
        return false;
    }
    std::wstring device = command.arguments.empty()
                              ? L"\\My Documents\\" + sim::Widen(std::filesystem::path(host).filename().string())
                              : sim::Widen(command.arguments);
    if (!sim::storage::WriteWholeFile(device_, device, content.bytes)) {
        result->outcome = RunResult::Outcome::Error;
        result->message = "could not copy the package to " + sim::Narrow(device);
        return false;
    }
    device_.LogAs("person", "install-package", sim::Quote(device) + " bytes=" + std::to_string(content.bytes.size()));
    device_.Start(device);
    return true;
}

bool Runner::TakeSnapshot(const Command& command) {
    DeviceSnapshot snapshot = emu::TakeSnapshot(device_);
    device_.LogAs("person", "snapshot", "name=" + sim::Quote(command.text) + " files=" +
                                            std::to_string(snapshot.files.size()) + " keys=" +
                                            std::to_string(snapshot.keys.size()) + " values=" +
                                            std::to_string(snapshot.values.size()));
    snapshots_[command.text] = std::move(snapshot);
    return true;
}

bool Runner::CompareSnapshot(const Command& command, RunResult* result) {
    auto found = snapshots_.find(command.text);
    if (found == snapshots_.end()) {
        result->outcome = RunResult::Outcome::Error;
        result->message = "no snapshot named " + command.text + " was taken";
        return false;
    }
    std::vector<std::string> differences = CompareSnapshots(found->second, emu::TakeSnapshot(device_));
    for (const std::string& difference : differences)
        device_.LogAs("person", "snapshot-difference", "name=" + sim::Quote(command.text) + " " + difference);
    device_.LogAs("person", "snapshot-compare",
                  "name=" + sim::Quote(command.text) + " differences=" + std::to_string(differences.size()));
    return true;
}

}  // namespace emu
