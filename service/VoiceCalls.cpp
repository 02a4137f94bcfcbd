/*
 * Searches the TAPI line devices for interactive voice calls, either to learn that one exists or
 * to hang them up. Both entry points fill a VoiceCallWalk with buffer sizes and a drop flag, then
 * share one walk: each device is checked for voice support, opened, asked for its calls and closed
 * again. The outcome gathers in the walk's noted flag, which one matching call on any device is
 * enough to set.
 */
#include "service/ActionExecutor.h"

#include "service/ServiceState.h"

enum {
    TAPI_VERSION = 0x20000,
    CALLBACK_INSTANCE = 12345,
    DEVCAPS_BYTES = 1024,
    CALL_PARAMS_BYTES = 180,
    CHECK_LIST_BYTES = 1024,
    CHECK_INFO_BYTES = 1024,
    DROP_LIST_BYTES = 512,
    DROP_INFO_BYTES = 328,
    LARGEST_BLOCK_BYTES = 1024
};

// The walks ask synchronously and never wait for line events.
static void CALLBACK IgnoreLineEvent(DWORD device, DWORD message, DWORD_PTR instance, DWORD_PTR param1,
                                     DWORD_PTR param2, DWORD_PTR param3) {}

// A zeroed variable-size TAPI block whose total-size field says how big it is.
struct TapiBlock {
    // DWORD elements give the block the alignment that the TAPI structures laid over it need.
    DWORD words[LARGEST_BLOCK_BYTES / sizeof(DWORD)];
    void Prepare(DWORD bytes) {
        // Clears the whole array, not just the requested bytes, because one block serves several
        // queries in turn. The requested size must not exceed LARGEST_BLOCK_BYTES.
        for (DWORD i = 0; i < sizeof(words) / sizeof(words[0]); ++i) words[i] = 0;
        words[0] = bytes;
    }
    BYTE* Bytes() { return reinterpret_cast<BYTE*>(words); }
};

struct VoiceCallWalk {
    DWORD listBytes;
    DWORD infoBytes;
    bool drop;
    bool noted;
};

// The call handles lie at an offset of the list that need not suit a handle's alignment.
static HCALL CallAt(const BYTE* list, DWORD offset) {
    HCALL call;
    BYTE* out = reinterpret_cast<BYTE*>(&call);
    for (DWORD i = 0; i < sizeof(call); ++i) out[i] = list[offset + i];
    return call;
}

static void VisitCall(HCALL call, VoiceCallWalk* walk, TapiBlock* info) {
    info->Prepare(walk->infoBytes);
    LINECALLINFO* callInfo = reinterpret_cast<LINECALLINFO*>(info->Bytes());
    if (lineGetCallInfo(call, callInfo) != 0) return;
    // The media mode is a bit mask, so a call with further modes set still counts as voice.
    if ((callInfo->dwMediaMode & LINEMEDIAMODE_INTERACTIVEVOICE) == 0) return;
    if (!walk->drop) {
        walk->noted = true;
        return;
    }
    // Only an owner may hang up; the privilege goes back whatever happened.
    if (lineSetCallPrivilege(call, LINECALLPRIVILEGE_OWNER) == 0) {
        lineDrop(call, NULL, 0);
        // Set once ownership was granted and the drop requested; the call itself may end later, as
        // lineDrop works asynchronously.
        walk->noted = true;
    }
    lineSetCallPrivilege(call, LINECALLPRIVILEGE_NONE);
}

static void VisitLine(HLINEAPP app, DWORD device, VoiceCallWalk* walk, TapiBlock* block) {
    DWORD version = 0;
    LINEEXTENSIONID extension;
    if (lineNegotiateAPIVersion(app, device, TAPI_VERSION, TAPI_VERSION, &version, &extension) != 0)
        version = TAPI_VERSION;
    block->Prepare(DEVCAPS_BYTES);
    LINEDEVCAPS* caps = reinterpret_cast<LINEDEVCAPS*>(block->Bytes());
    if (lineGetDevCaps(app, device, version, 0, caps) != 0) return;
    if ((caps->dwMediaModes & LINEMEDIAMODE_INTERACTIVEVOICE) == 0) return;

    block->Prepare(CALL_PARAMS_BYTES);
    HLINE line = NULL;
    if (lineOpen(app, device, &line, version, 0, CALLBACK_INSTANCE, LINECALLPRIVILEGE_MONITOR | LINECALLPRIVILEGE_OWNER,
                 LINEMEDIAMODE_INTERACTIVEVOICE, reinterpret_cast<LINECALLPARAMS*>(block->Bytes())) != 0)
        return;
    // The same block held the capabilities and the call parameters; neither is needed from here
    // on.
    block->Prepare(walk->listBytes);
    LINECALLLIST* list = reinterpret_cast<LINECALLLIST*>(block->Bytes());
    if (lineGetNewCalls(line, 0, LINECALLSELECT_LINE, list) == 0) {
        // Never read past what the block holds, whatever the list claims.
        DWORD count = list->dwCallsNumEntries;
        DWORD offset = list->dwCallsOffset;
        // Call details get their own block, since the list in the other one is still being read.
        TapiBlock info;
        for (DWORD i = 0; i < count; ++i) {
            DWORD at = offset + i * static_cast<DWORD>(sizeof(HCALL));
            // With 512 list bytes, 4-byte handles and offset 504, entries at 504 and 508 are read
            // and the one at 512 stops the loop. Testing the offset by itself catches a huge one
            // whose sum would wrap round to a small number.
            if (offset > walk->listBytes || at + sizeof(HCALL) > walk->listBytes) break;
            VisitCall(CallAt(block->Bytes(), at), walk, &info);
        }
    }
    lineClose(line);
}

static bool WalkVoiceCalls(VoiceCallWalk* walk) {
    HLINEAPP app = NULL;
    DWORD devices = 0;
    if (lineInitialize(&app, Service()->instance, IgnoreLineEvent, NULL, &devices) != 0) return false;
    TapiBlock block;
    for (DWORD device = 0; device < devices; ++device) VisitLine(app, device, walk, &block);
    lineShutdown(app);
    return walk->noted;
}

// False also covers a TAPI that could not be initialized.
bool VoiceCallExists() {
    VoiceCallWalk walk = {CHECK_LIST_BYTES, CHECK_INFO_BYTES, false, false};
    return WalkVoiceCalls(&walk);
}

bool DropVoiceCalls() {
    VoiceCallWalk walk = {DROP_LIST_BYTES, DROP_INFO_BYTES, true, false};
    return WalkVoiceCalls(&walk);
}
