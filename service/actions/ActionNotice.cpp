#include "service/actions/ActionNotice.h"

#include "config/LanguageFile.h"
#include "service/ServiceState.h"

// Every notice of the service carries the same class identifier, so that
// one notice id means one thing to the shell.
static const CLSID kServiceNoticeClass = {0x85EE47B2, 0x57D7, 0xEEFE, {0x8E, 0x7A, 0x36, 0x48, 0x04, 0x43, 0xD0, 0x62}};

enum { NOTICE_DURATION_S = 3, NOTICE_POLL_MS = 100, MAX_SHOWN_NOTICES = 8 };

// The icon of each notice stays loaded while the shell shows it.
struct ShownNotice {
    DWORD id;
    HICON icon;
};

struct NoticeState {
    ShownNotice shown[MAX_SHOWN_NOTICES];
    int count;
};

PROCESS_LOCAL(NoticeState, g_notices);

static void ForgetNotice(DWORD noticeId) {
    NoticeState* state = g_notices.Get();
    for (int i = 0; i < state->count; ++i) {
        if (state->shown[i].id != noticeId) continue;
        if (state->shown[i].icon != NULL) DestroyIcon(state->shown[i].icon);
        state->shown[i] = state->shown[state->count - 1];
        --state->count;
        return;
    }
}

bool AddActionNotice(DWORD noticeId, WORD textId, WORD iconId) {
    NoticeState* state = g_notices.Get();
    // A notice id is shown once; its earlier icon goes with the earlier notice.
    ForgetNotice(noticeId);
    SHNOTIFICATIONDATA notice = {};
    notice.cbStruct = sizeof notice;
    notice.dwID = noticeId;
    notice.npPriority = SHNP_INFORM;
    notice.csDuration = NOTICE_DURATION_S;
    notice.hicon = LoadIconW(Service()->instance, MAKEINTRESOURCE(iconId));
    notice.grfFlags = SHNF_SILENT;
    notice.clsid = kServiceNoticeClass;
    notice.hwndSink = NULL;
    notice.pszHTML = GetString(textId);
    notice.pszTitle = GetString(500);
    notice.lParam = 0;
    bool added = SHNotificationAdd(&notice) == ERROR_SUCCESS;
    if (added && state->count < MAX_SHOWN_NOTICES) {
        state->shown[state->count].id = noticeId;
        state->shown[state->count].icon = notice.hicon;
        ++state->count;
    } else if (notice.hicon != NULL) {
        DestroyIcon(notice.hicon);
    }
    return added;
}

void RemoveActionNotice(DWORD noticeId) {
    SHNotificationRemove(&kServiceNoticeClass, noticeId);
    ForgetNotice(noticeId);
}

static bool NoticesWanted() { return (Service()->config.Options & OPT_NOTIFY) != 0; }

DWORD BeginActionNotice(DWORD noticeId, WORD textId) {
    DWORD start = GetTickCount();
    if (NoticesWanted()) AddActionNotice(noticeId, textId, ICON_NOTICE);
    return start;
}

void EndActionNotice(DWORD noticeId, DWORD startTick) {
    if (!NoticesWanted()) return;
    // Unsigned difference, so that the tick count's wrap does not end the wait early or never.
    while (static_cast<DWORD>(GetTickCount() - startTick) < NOTICE_SHOWN_MS) Sleep(NOTICE_POLL_MS);
    RemoveActionNotice(noticeId);
}
