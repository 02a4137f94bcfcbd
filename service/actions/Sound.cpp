#include "service/actions/Sound.h"

#include <string.h>

#include "MorvikPlatform.h"
#include "config/PlatformProbes.h"
#include "service/ActionExecutor.h"
#include "service/actions/ActionNotice.h"

enum {
    VIBRATE_TEXT = 503,
    SOUND_ON_TEXT = 504,
    SPEAKERPHONE_KEY = 0x007F,  // VK_F16 alone
    SPEAKERPHONE_MESSAGE = 102
};

typedef HRESULT(WINAPI* SndGetSoundFn)(SND_EVENT event, SNDFILEINFO* info);
typedef HRESULT(WINAPI* SndSetSoundFn)(SND_EVENT event, const SNDFILEINFO* info, BOOL suppressUi);

// The shell's sound settings calls, which only Windows Mobile 5 and later have.
struct ShellSounds {
    HMODULE library;
    SndGetSoundFn get;
    SndSetSoundFn set;
};

static bool OpenShellSounds(ShellSounds* sounds) {
    sounds->library = LoadLibraryW(L"aygshell.dll");
    if (sounds->library == NULL) return false;
    sounds->get = reinterpret_cast<SndGetSoundFn>(
        reinterpret_cast<void (*)()>(GetProcAddressW(sounds->library, L"SndGetSound")));
    sounds->set = reinterpret_cast<SndSetSoundFn>(
        reinterpret_cast<void (*)()>(GetProcAddressW(sounds->library, L"SndSetSound")));
    if (sounds->get == NULL || sounds->set == NULL) {
        FreeLibrary(sounds->library);
        return false;
    }
    return true;
}

static bool ReadAllEvents(const ShellSounds& sounds, SNDFILEINFO* info) {
    memset(info, 0, sizeof(*info));
    return SUCCEEDED(sounds.get(SND_EVENT_ALL, info));
}

bool SoundProfileIsOn() {
    ShellSounds sounds;
    if (!OpenShellSounds(&sounds)) return false;
    SNDFILEINFO info;
    bool on = ReadAllEvents(sounds, &info) && info.sstType == SND_SOUNDTYPE_ON;
    FreeLibrary(sounds.library);
    return on;
}

void SoundProfileToggle() {
    ShellSounds sounds;
    if (!OpenShellSounds(&sounds)) return;
    DWORD start = GetTickCount();
    SNDFILEINFO info;
    // A record that could not be read is not written back over the user's settings.
    if (!ReadAllEvents(sounds, &info)) {
        FreeLibrary(sounds.library);
        return;
    }
    // A sound file, silence and vibrate all count as not on, so each of them switches to sound on.
    WORD text = VIBRATE_TEXT;
    if (info.sstType != SND_SOUNDTYPE_ON) {
        info.sstType = SND_SOUNDTYPE_ON;
        text = SOUND_ON_TEXT;
    } else {
        info.sstType = SND_SOUNDTYPE_VIBRATE;
    }
    BeginActionNotice(NOTICE_SOUND, text);
    // The shell may show its own feedback of the change.
    sounds.set(SND_EVENT_ALL, &info, FALSE);
    EndActionNotice(NOTICE_SOUND, start);
    FreeLibrary(sounds.library);
}

void SpeakerphoneToggle() {
    // From Windows Mobile 5 on the platform has a key for it; older systems take a message to the wave driver.
    if (OsMajorVersion() >= 5) {
        EmitKeystroke(SPEAKERPHONE_KEY);
        return;
    }
    HANDLE wave = CreateFileW(L"WAV1:", GENERIC_READ | GENERIC_WRITE, 0, NULL, OPEN_EXISTING, 0, NULL);
    if (wave == INVALID_HANDLE_VALUE || wave == NULL) return;
    MMDRV_MESSAGE_PARAMS params;
    memset(&params, 0, sizeof params);
    params.uMsg = SPEAKERPHONE_MESSAGE;
    DWORD result = 0;
    DWORD returned = 0;
    DeviceIoControl(wave, IOCTL_WAV_MESSAGE, &params, sizeof params, &result, sizeof result, &returned, NULL);
    CloseHandle(wave);
}
