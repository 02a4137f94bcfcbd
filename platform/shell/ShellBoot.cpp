// The shell's hooks of the device: at boot, the device's libraries and
// programs are made known and the programs of "[programs] startup" started in
// the order given.
#include <sstream>

#include "comm/BluetoothState.h"
#include "device/DeviceInfo.h"
#include "kernel/Image.h"
#include "shell/ShellServices.h"
#include "shell/ShellState.h"
#include "sim/Device.h"

namespace sim::shell {

namespace {
// Strips spaces and tabs at both ends and keeps those inside, so a path through "\Program Files"
// stays whole; blank text gives an empty string.
std::string Trim(const std::string& text) {
    size_t start = text.find_first_not_of(" \t");
    if (start == std::string::npos) return "";
    size_t end = text.find_last_not_of(" \t");
    return text.substr(start, end - start + 1);
}
}  // namespace

void Boot(Device& device) {
    device::RegisterLibraries();
    device::RegisterPrograms();
    comm::RegisterBluetooth();
    auto state = std::make_unique<ShellState>();
    // The maximum is settled before the volume, which takes half of it as default and is clamped
    // to it: a profile maximum of 0 becomes 1, and the default volume is then 1 / 2 = 0.
    state->volumeMaximum = static_cast<int>(device.profile.Int("shell", "volume_maximum", 10));
    if (state->volumeMaximum < 1) state->volumeMaximum = 1;
    state->volume = static_cast<int>(device.profile.Int("shell", "volume", state->volumeMaximum / 2));
    if (state->volume < 0) state->volume = 0;
    if (state->volume > state->volumeMaximum) state->volume = state->volumeMaximum;
    // Handed over before the startup loop, so that device.shell is already set when the first
    // program is launched.
    device.shell = std::move(state);

    std::stringstream list(device.profile.Get("programs", "startup"));
    std::string item;
    while (std::getline(list, item, ',')) {
        std::string path = Trim(item);
        if (path.empty()) continue;
        DWORD error = 0;
        // A program that fails to start is only logged; the entries after it are still tried.
        if (!LaunchImage(device, Widen(path), L"", &error))
            device.LogAs("device", "startup-failed", "path=" + Quote(path) + " error=" + std::to_string(error));
    }
}

void OnProcessEnd(Device& device, Process& process, LeakReport& leaks) {
    ServicesOnProcessEnd(device, process, leaks);
}

}  // namespace sim::shell
