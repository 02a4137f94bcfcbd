// The service installed by hand on the default device (a Pocket PC phone with
// a 240x320 screen), started and settled, for the benchmarks that measure it.
#pragma once

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "config/ControlMessages.h"
#include "sim/Device.h"
#include "sim/ResidentProcess.h"

int MorvikMain(HINSTANCE, HINSTANCE, LPWSTR, int);

namespace bench {

constexpr const wchar_t* kServiceProgram = L"\\Program Files\\Morvik\\Morvik.exe";

// Boots the default device in /tmp/morvik-bench-<folder> without its idle
// suspend (the benchmarks run for longer than the three minutes after which
// it would sleep), writes the language file and the configuration, starts
// the service and lets it settle for five seconds.
inline bool StartService(sim::Device& device, const std::string& folder, const std::string& configuration) {
    sim::Device::RegisterProgram(L"Morvik", &MorvikMain);
    sim::Device::RegisterProgramResources(L"Morvik", MORVIK_SERVICE_RES_PATH);
    std::string error;
    sim::Profile profile;
    if (!profile.Load(sim::Device::ProfilesFolder() + "/ppc-phone-wm5.profile", &error)) return false;
    profile.Set("power", "idle_suspend_s", "0");
    if (!device.Boot(profile, "/tmp/morvik-bench-" + folder, true, &error)) return false;
    std::ifstream in(MORVIK_LNG_PATH, std::ios::binary);
    std::stringstream language;
    language << in.rdbuf();
    device.InstallProgram(kServiceProgram, L"Morvik");
    sim::storage::WriteWholeFile(device, L"\\Program Files\\Morvik\\Morvik.lng", language.str());
    sim::storage::WriteWholeFile(device, L"\\Program Files\\Morvik\\Morvik.cfg", configuration);
    device.Start(kServiceProgram);
    device.RunFor(5000);
    return device.FindProcessByName(L"Morvik.exe") != nullptr;
}

// Posts a control message to the running service's window, as another program would.
inline void PostToService(sim::Device& device, UINT message) {
    device.Call([message] { PostMessageW(FindWindowW(SERVICE_WINDOW_CLASS, SERVICE_WINDOW_TITLE), message, 0, 0); },
                L"sender.exe");
}

// A thread of the running service's own process to work in, or null when the service has ended.
inline std::unique_ptr<sim::ResidentProcess> ServiceThread(sim::Device& device) {
    sim::Process* process = device.FindProcessByName(L"Morvik.exe");
    if (process == nullptr) return nullptr;
    return std::make_unique<sim::ResidentProcess>(device, device.processes.at(process->id));
}

}  // namespace bench
