// Device API declarations: sound (see the stand-in's platform/ for the model behind them).
// The shell's sound settings (aygshell "SndGetSound", "SndSetSound"), the audio
// system's refresh (coredll "AudioUpdateFromRegistry") and the wave driver's
// message control. Plain C++03: product code includes this.
#ifndef HOSTWIN_SOUND_H
#define HOSTWIN_SOUND_H

#include "WinTypes.h"
#include "WinConstants.h"

// The sound events of the shell's sound settings; the stand-in models only
// the one that stands for every event.
typedef enum tagSND_EVENT {
    SND_EVENT_ALL = 0
} SND_EVENT;

typedef enum tagSND_SOUNDTYPE {
    SND_SOUNDTYPE_ON = 0,
    SND_SOUNDTYPE_FILE = 1,
    SND_SOUNDTYPE_VIBRATE = 2,
    SND_SOUNDTYPE_NONE = 3
} SND_SOUNDTYPE;

typedef struct tagSNDFILEINFO {
    WCHAR szPathName[MAX_PATH];
    WCHAR szDisplayName[MAX_PATH];
    SND_SOUNDTYPE sstType;
} SNDFILEINFO;

// Exported by aygshell.dll from Windows Mobile 5 on; programs look them up at run time.
HRESULT WINAPI SndGetSound(SND_EVENT event, SNDFILEINFO* info);
HRESULT WINAPI SndSetSound(SND_EVENT event, const SNDFILEINFO* info, BOOL suppressUi);

// Exported by coredll.dll but declared by no header of the platform: the audio
// system reads its settings under HKEY_CURRENT_USER\ControlPanel\Volume again.
void WINAPI AudioUpdateFromRegistry(void);

// WM_SETTINGCHANGE wParam: settings were reset.
#ifndef SETTINGCHANGE_RESET
#define SETTINGCHANGE_RESET 0x3002
#endif

// The wave driver ("WAV1:"): a message to the driver, passed as this block
// (20 bytes) with a 4-byte result (an MMSYSERR_ value) as the output.
#define IOCTL_WAV_MESSAGE 0x001D000Cu

typedef struct _MMDRV_MESSAGE_PARAMS {
    UINT uDeviceId;
    UINT uMsg;
    DWORD dwUser;
    DWORD dwParam1;
    DWORD dwParam2;
} MMDRV_MESSAGE_PARAMS, *PMMDRV_MESSAGE_PARAMS;

#ifndef MMSYSERR_NOERROR
#define MMSYSERR_NOERROR 0
#endif
#ifndef MMSYSERR_NOTSUPPORTED
#define MMSYSERR_NOTSUPPORTED 8
#endif

#endif
