// The shell's sound settings: SndGetSound and SndSetSound of aygshell.dll, for
// the event that stands for every sound (SND_EVENT_ALL). The record holds a
// sound type and, for a sound file, its path and display name; a change is
// journaled as sound-set. Without suppressUi the shell may show its own
// feedback of the change, which the journal line notes.
#include <cstring>

#include "device/SoundState.h"
#include "sim/Device.h"

namespace sim::shell {

namespace {

bool Modelled(Device& device, const char* call, SND_EVENT event) {
    if (event == SND_EVENT_ALL) return true;
    device.NoteUnmodelled(call, "event " + std::to_string(static_cast<int>(event)));
    return false;
}

// Copies a text into a fixed field, cut to fit with its terminator.
void CopyField(WCHAR* field, const std::wstring& text) {
    size_t length = text.size() < MAX_PATH - 1 ? text.size() : MAX_PATH - 1;
    for (size_t i = 0; i < length; ++i) field[i] = text[i];
    field[length] = 0;
}

std::wstring FieldText(const WCHAR* field) {
    size_t length = 0;
    while (length < MAX_PATH && field[length] != 0) ++length;
    return std::wstring(field, length);
}

}  // namespace

}  // namespace sim::shell

HRESULT WINAPI SndGetSound(SND_EVENT event, SNDFILEINFO* info) {
    sim::Device& device = sim::Dev();
    if (info == nullptr || !sim::shell::Modelled(device, "SndGetSound", event)) return E_INVALIDARG;
    if (device.faults.Fire("SndGetSound", std::to_string(static_cast<int>(event)))) return E_FAIL;
    const sim::SoundState& sound = sim::device::Sound(device);
    sim::shell::CopyField(info->szPathName, sound.soundPath);
    sim::shell::CopyField(info->szDisplayName, sound.soundName);
    std::memcpy(&info->sstType, &sound.soundType, sizeof sound.soundType);
    return S_OK;
}

HRESULT WINAPI SndSetSound(SND_EVENT event, const SNDFILEINFO* info, BOOL suppressUi) {
    sim::Device& device = sim::Dev();
    if (info == nullptr || !sim::shell::Modelled(device, "SndSetSound", event)) return E_INVALIDARG;
    // Read as the bytes a program wrote: a value outside the enumeration is the caller's to make.
    DWORD type = 0;
    std::memcpy(&type, &info->sstType, sizeof type);
    if (type > SND_SOUNDTYPE_NONE) return E_INVALIDARG;
    if (device.faults.Fire("SndSetSound", std::to_string(static_cast<int>(event)))) return E_FAIL;
    sim::SoundState& sound = sim::device::Sound(device);
    sound.soundType = type;
    sound.soundPath = sim::shell::FieldText(info->szPathName);
    sound.soundName = sim::shell::FieldText(info->szDisplayName);
    device.Log("sound-set", "event=" + std::to_string(static_cast<int>(event)) +
                                " type=" + sim::device::SoundTypeName(type) + " path=" + sim::Quote(sound.soundPath) +
                                " name=" + sim::Quote(sound.soundName) + (suppressUi ? " feedback=no" : " feedback=yes"));
    return S_OK;
}
