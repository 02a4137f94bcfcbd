// The shell notice that several actions show while they work.
#ifndef MORVIK_SERVICE_ACTIONS_ACTIONNOTICE_H
#define MORVIK_SERVICE_ACTIONS_ACTIONNOTICE_H

#include "MorvikPlatform.h"

enum ActionNoticeId {
    NOTICE_SOFT_RESET = 10,
    NOTICE_SOUND = 11,
    NOTICE_BLUETOOTH = 12,
    NOTICE_DISCONNECT = 14,
    NOTICE_KEEP_AWAKE = 15,
    NOTICE_WLAN = 16
};

enum { NOTICE_SHOWN_MS = 3000, ICON_NOTICE = 105, ICON_KEEP_AWAKE = 11004 };

// Takes the start time and, with OPT_NOTIFY, shows the notice with text textId.
// Returns the start time for EndActionNotice.
DWORD BeginActionNotice(DWORD noticeId, WORD textId);
// With OPT_NOTIFY, keeps the notice up until three seconds after start, then removes it.
void EndActionNotice(DWORD noticeId, DWORD startTick);

// Shows a notice whatever the options say, with the service's icon iconId.
bool AddActionNotice(DWORD noticeId, WORD textId, WORD iconId);
void RemoveActionNotice(DWORD noticeId);

#endif
