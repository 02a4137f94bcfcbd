// The product's programs are linked into the emulator; their device files
// name them.
#include "emulator/Scenario.h"

int MorvikMain(HINSTANCE, HINSTANCE, LPWSTR, int);
int MorvikSettingsMain(HINSTANCE, HINSTANCE, LPWSTR, int);

namespace emu {

void RegisterProductPrograms() {
    sim::Device::RegisterProgram(L"Morvik", &MorvikMain);
    sim::Device::RegisterProgramResources(L"Morvik", MORVIK_SERVICE_RES_PATH);
    sim::Device::RegisterProgram(L"MorvikSettings", &MorvikSettingsMain);
    sim::Device::RegisterProgramResources(L"MorvikSettings", MORVIK_SETTINGS_RES_PATH);
}

}  // namespace emu
