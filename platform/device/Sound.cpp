// The device's sound as the profile's [sound] section describes it, the audio
// system's refresh from the registry, and what tests and the person do to it.
//
// Key clicks live in the registry ("Key" under
// HKEY_CURRENT_USER\ControlPanel\Volume, 0 for none); the audio system reads
// them again when a program calls AudioUpdateFromRegistry. The speakerphone is switched by the wave driver's
// message 102 and, from Windows Mobile 5 on, by the speakerphone key that the
// phone application holds.
#include "device/SoundState.h"

#include <vector>

#include "device/DeviceInfo.h"
#include "sim/Device.h"
#include "storage/StorageState.h"

namespace sim::device {

namespace {

const wchar_t* const kVolumeKey[] = {L"ControlPanel", L"Volume"};
const wchar_t kKeyClickValue[] = L"Key";

bool ParseSoundType(const std::string& text, DWORD* type) {
    static const char* const kNames[] = {"on", "file", "vibrate", "none"};
    for (DWORD i = 0; i < 4; ++i)
        if (text == kNames[i]) {
            *type = i;
            return true;
        }
    return false;
}

void MakeFromProfile(Device& device, SoundState& sound) {
    sound = SoundState{};
    sound.bootCount = device.bootCount;
    std::string type = device.profile.Get("sound", "type", "on");
    if (!ParseSoundType(type, &sound.soundType)) {
        device.NoteUnmodelled("profile", "[sound] type " + type);
        sound.soundType = SND_SOUNDTYPE_ON;
    }
    sound.soundPath = Widen(device.profile.Get("sound", "file"));
    sound.soundName = Widen(device.profile.Get("sound", "file_name"));
    sound.hasSpeakerphone = device.profile.Bool("sound", "speakerphone", false);
    sound.speakerphoneOn = sound.hasSpeakerphone && device.profile.Bool("sound", "speakerphone_on", false);
}

storage::RegKey* VolumeKey(Device& device, bool create) {
    storage::Registry& registry = storage::State(device).registry;
    storage::RegKey* key = registry.Root(L"HKEY_CURRENT_USER");
    for (const wchar_t* part : kVolumeKey) {
        storage::RegKey* child = key->Child(part);
        if (child == nullptr) {
            if (!create) return nullptr;
            child = registry.Create(key, part);
            device.LogAs("person", "reg-create-key", "key=" + Quote(child->Path()));
        }
        key = child;
    }
    return key;
}

// The key-click value as the audio system reads it: a 4-byte REG_DWORD.
bool ReadKeyClicks(Device& device, DWORD* value) {
    storage::RegKey* key = VolumeKey(device, false);
    if (key == nullptr) return false;
    storage::RegValue* found = key->Value(kKeyClickValue);
    if (found == nullptr || found->type != REG_DWORD || found->data.size() != 4) return false;
    *value = static_cast<DWORD>(found->data[0]) | static_cast<DWORD>(found->data[1]) << 8 |
             static_cast<DWORD>(found->data[2]) << 16 | static_cast<DWORD>(found->data[3]) << 24;
    return true;
}

void RefreshAudio(Device& device, const std::string& actor) {
    SoundState& sound = Sound(device);
    ++sound.audioRefreshes;
    DWORD value = 0;
    bool present = ReadKeyClicks(device, &value);
    device.LogAs(actor, "audio-update", present ? "key=" + std::to_string(value) : std::string("key=none"));
}

}  // namespace

SoundState& Sound(Device& device) {
    if (!device.sound) device.sound = std::make_shared<SoundState>();
    if (device.sound->bootCount != device.bootCount) MakeFromProfile(device, *device.sound);
    return *device.sound;
}

std::string SoundTypeName(DWORD type) {
    switch (type) {
        case SND_SOUNDTYPE_ON: return "on";
        case SND_SOUNDTYPE_FILE: return "file";
        case SND_SOUNDTYPE_VIBRATE: return "vibrate";
        case SND_SOUNDTYPE_NONE: return "none";
        default: return std::to_string(type);
    }
}

void ToggleSpeakerphone(Device& device) {
    SoundState& sound = Sound(device);
    sound.speakerphoneOn = !sound.speakerphoneOn;
    device.Log("speakerphone", sound.speakerphoneOn ? "state=on" : "state=off");
}

void SpeakerphoneKey(Device& device) {
    // A device without a loudspeaker for calls has nothing to switch.
    if (Sound(device).hasSpeakerphone) ToggleSpeakerphone(device);
}

}  // namespace sim::device

void WINAPI AudioUpdateFromRegistry() {
    sim::Device& device = sim::Dev();
    sim::device::RefreshAudio(device, device.ActorLabel());
}

namespace sim {

DWORD Device::SoundType() { return device::Sound(*this).soundType; }

void Device::SetSoundType(DWORD type) {
    device::Sound(*this).soundType = type;
    const SoundState& sound = device::Sound(*this);
    LogAs("person", "sound-set",
          "event=0 type=" + device::SoundTypeName(type) + " path=" + Quote(sound.soundPath) + " name=" + Quote(sound.soundName));
}

bool Device::KeyClicks(DWORD* value) { return device::ReadKeyClicks(*this, value); }

// As the device's control panel does: the value, then the audio system's refresh.
void Device::SetKeyClicks(DWORD value) {
    storage::RegKey* key = device::VolumeKey(*this, true);
    std::vector<uint8_t> data = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                                 static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
    if (storage::RegValue* found = key->Value(device::kKeyClickValue)) {
        found->type = REG_DWORD;
        found->data = data;
    } else {
        storage::RegValue added;
        added.name = device::kKeyClickValue;
        added.type = REG_DWORD;
        added.data = data;
        key->values.push_back(added);
    }
    LogAs("person", "reg-set", "key=" + Quote(key->Path()) + " value=\"Key\" type=REG_DWORD data=" + Hex(value, 8));
    storage::SaveRegistry(*this);
    device::RefreshAudio(*this, "person");
}

int Device::AudioRefreshes() { return device::Sound(*this).audioRefreshes; }

bool Device::Speakerphone() { return device::Sound(*this).speakerphoneOn; }

void Device::SetSpeakerphone(bool on) {
    SoundState& sound = device::Sound(*this);
    sound.speakerphoneOn = on;
    LogAs("person", "speakerphone", on ? "state=on" : "state=off");
}

int Device::WaveOpens() { return device::Sound(*this).waveOpens; }

}  // namespace sim
