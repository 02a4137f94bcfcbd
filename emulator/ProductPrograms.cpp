// The product's programs and its setup library are linked into the emulator;
// their device files name them.
#include "emulator/Scenario.h"

int MorvikMain(HINSTANCE, HINSTANCE, LPWSTR, int);
int MorvikSettingsMain(HINSTANCE, HINSTANCE, LPWSTR, int);
BOOL WINAPI MorvikSetupDllMain(HANDLE, DWORD, LPVOID);

namespace emu {

namespace {
template <class Function>
FARPROC Export(Function* function) {
    // Through the generic function type, which any function pointer converts to.
    return reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(function));
}
}  // namespace

void RegisterProductPrograms() {
    sim::Device::RegisterProgram(L"Morvik", &MorvikMain);
    sim::Device::RegisterProgramResources(L"Morvik", MORVIK_SERVICE_RES_PATH);
    sim::Device::RegisterProgram(L"MorvikSettings", &MorvikSettingsMain);
    sim::Device::RegisterProgramResources(L"MorvikSettings", MORVIK_SETTINGS_RES_PATH);
    sim::LibraryImage setup;
    setup.name = L"MorvikSetupDLL";
    setup.exports = {
        {"Install_Init", 0, Export(&Install_Init)},
        {"Install_Exit", 0, Export(&Install_Exit)},
        {"Uninstall_Init", 0, Export(&Uninstall_Init)},
        {"Uninstall_Exit", 0, Export(&Uninstall_Exit)},
    };
    setup.entry = &MorvikSetupDllMain;
    sim::Device::RegisterLibrary(setup);
}

}  // namespace emu
