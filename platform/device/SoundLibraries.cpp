// Where the sound calls live for programs that look them up: the shell's sound
// settings in aygshell.dll and the audio refresh in coredll.dll. Whether a
// device has them is the profile's business ("[loader] missing" on devices
// before Windows Mobile 5, whose shell has no sound settings calls).
#include "device/SoundState.h"
#include "sim/Device.h"

namespace sim::device {

namespace {

template <class Function>
FARPROC Export(Function* function) {
    // Through the generic function type, which any function pointer converts to.
    return reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(function));
}

// Adds the export to a library that may already be registered with others.
void AddExport(const std::wstring& library, const LibraryExport& added) {
    const LibraryImage* found = Device::FindLibrary(library);
    LibraryImage image = found != nullptr ? *found : LibraryImage{library, {}};
    for (const LibraryExport& existing : image.exports)
        if (existing.name == added.name) return;
    image.exports.push_back(added);
    Device::RegisterLibrary(image);
}

}  // namespace

void RegisterSoundLibraries() {
    AddExport(L"aygshell", {"SndGetSound", 0, Export(&SndGetSound)});
    AddExport(L"aygshell", {"SndSetSound", 0, Export(&SndSetSound)});
    AddExport(L"coredll", {"AudioUpdateFromRegistry", 0, Export(&AudioUpdateFromRegistry)});
}

}  // namespace sim::device
