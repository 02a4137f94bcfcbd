// The device's sound: the shell's sound setting for all events, the audio
// system's refreshes of its registry settings, the wave driver and the
// speakerphone. Made from the profile's [sound] section on first use after
// each boot, so a restart brings back what the profile says.
#pragma once

#include <cstdint>
#include <string>

#include "MorvikPlatform.h"

namespace sim {

class Device;

struct SoundState {
    uint32_t bootCount = 0;  // the boot the state was made for
    // The record of SND_EVENT_ALL as SndGetSound gives it.
    DWORD soundType = SND_SOUNDTYPE_ON;
    std::wstring soundPath;
    std::wstring soundName;
    bool hasSpeakerphone = false;  // [sound] speakerphone
    bool speakerphoneOn = false;
    int audioRefreshes = 0;  // AudioUpdateFromRegistry calls
    int waveOpens = 0;       // opens of "WAV1:"
};

namespace device {

SoundState& Sound(Device& device);

// "on", "file", "vibrate", "none", or the number for any other value.
std::string SoundTypeName(DWORD type);
// Switches the speakerphone and journals the new state as the current actor.
void ToggleSpeakerphone(Device& device);
// The speakerphone key (VK_F16) reached the phone application.
void SpeakerphoneKey(Device& device);

// The sound exports: aygshell's SndGetSound and SndSetSound, coredll's
// AudioUpdateFromRegistry. Called at every boot after the device's libraries.
void RegisterSoundLibraries();

}  // namespace device
}  // namespace sim
