// The line API (TAPI 2.0) over the device's line devices.
//
// A line application (HLINEAPP) is a kernel object in the calling process's
// handle table, so one left initialised at process exit counts as a leaked
// handle. Its open lines (HLINE) and call handles (HCALL) belong to it and go
// with it at lineShutdown. Everything answers synchronously; asynchronous
// replies and call-state messages to the application's callback are not sent
// (lineDrop's request id is returned, its LINE_REPLY never comes).
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <map>

#include "comm/TelephonyState.h"
#include "sim/Device.h"

namespace sim {

namespace {

// Answers the line calls from the shared telephony state and from a LineApp in the caller's handle
// table. lineInitialize creates that object, lineOpen adds a line to it, and lineGetNewCalls adds
// call handles with monitor privilege; lineSetCallPrivilege must make a handle owner before
// lineDrop accepts it. Each call handle is counted in its call's owners or monitors according to
// its privilege, and every way of giving the handle up takes that count back. Line and call handle
// values come from one shared counter and are found by searching the caller's own applications.
constexpr DWORD kLowestVersion = 0x00010003;
constexpr DWORD kHighestVersion = 0x00020000;
// Reported by lineGetCallInfo as the possible states, the same set for every call.
constexpr DWORD kCallStates = LINECALLSTATE_IDLE | LINECALLSTATE_OFFERING | LINECALLSTATE_ACCEPTED |
                              LINECALLSTATE_DIALTONE | LINECALLSTATE_DIALING | LINECALLSTATE_RINGBACK |
                              LINECALLSTATE_BUSY | LINECALLSTATE_CONNECTED | LINECALLSTATE_PROCEEDING |
                              LINECALLSTATE_ONHOLD | LINECALLSTATE_DISCONNECTED | LINECALLSTATE_UNKNOWN;

// One program's hold on a call. The shared pointer keeps the call's data readable for as long as
// the handle exists, whatever else lets go of it.
struct CallHandle {
    std::shared_ptr<TelephonyCall> call;
    // The key of the owning entry in LineApp::lines, not a device number.
    uintptr_t line = 0;
    // Must change together with the call's counts, through Count, or the totals drift.
    DWORD privilege = LINECALLPRIVILEGE_MONITOR;
};

struct OpenLine {
    // Index into the telephony state's lines, also compared with a call's line.
    DWORD device = 0;
    // The version given to lineOpen; it later decides how large a LINECALLINFO the program is
    // taken to have.
    DWORD version = 0;
    DWORD privileges = 0;
    DWORD mediaModes = 0;
    DWORD_PTR instance = 0;
};

// LINECALLPRIVILEGE_NONE matches neither test, so a handle with that privilege is in no count.
void Count(TelephonyCall& call, DWORD privilege, int delta) {
    if (privilege == LINECALLPRIVILEGE_OWNER) call.owners += delta;
    if (privilege == LINECALLPRIVILEGE_MONITOR) call.monitors += delta;
}

struct LineApp : KernelObject {
    LineApp() : KernelObject(ObjectType::Other) {}
    // Gives back the counts of handles still held when the object goes. Those released earlier
    // have left the map, so none is subtracted twice.
    ~LineApp() override {
        for (auto& [value, handle] : calls) Count(*handle.call, handle.privilege, -1);
    }
    std::wstring name;
    LINECALLBACK callback = nullptr;
    std::map<uintptr_t, OpenLine> lines;
    std::map<uintptr_t, CallHandle> calls;

    // An unknown value is ignored. The count is lowered before the erase, which destroys the
    // handle's pointer to the call.
    void ReleaseCall(uintptr_t value) {
        auto found = calls.find(value);
        if (found == calls.end()) return;
        Count(*found->second.call, found->second.privilege, -1);
        calls.erase(found);
    }
    // Releases the line's calls before the line itself. lineGetCallInfo looks up a call's line by
    // its key, so a call handle must not outlive its line.
    void CloseLine(uintptr_t value) {
        for (auto it = calls.begin(); it != calls.end();) {
            // Taken before ReleaseCall erases the current entry, which makes its iterator invalid;
            // a map's other iterators stay good.
            auto next = std::next(it);
            if (it->second.line == value) ReleaseCall(it->first);
            it = next;
        }
        lines.erase(value);
    }
};

// Null when the handle names another kind of kernel object, because the cast then fails.
std::shared_ptr<LineApp> AppOf(HLINEAPP app) {
    return std::dynamic_pointer_cast<LineApp>(Caller().Lookup(reinterpret_cast<HANDLE>(app)));
}

// The caller's application that holds a line or call handle value.
template <class Member>
LineApp* HolderOf(uintptr_t value, Member member) {
    // Line and call values are not entries of the handle table, so each LineApp in it is asked in
    // turn. member picks the map to search, &LineApp::lines or &LineApp::calls. Another process's
    // values are not found, as only the caller's table is walked.
    for (auto& [handle, entry] : Caller().handles) {
        auto* app = dynamic_cast<LineApp*>(entry.object.get());
        if (app != nullptr && (app->*member).count(value) != 0) return app;
    }
    return nullptr;
}

bool VersionSupported(DWORD version) { return version >= kLowestVersion && version <= kHighestVersion; }

// What a block of fixed part `fixed` may hold after it: each variable part
// goes in whole or not at all; dwNeededSize counts them all.
class VariableParts {
public:
    // Reads the total size from the block's first field. The block must hold at least the fixed
    // part, which callers check beforehand.
    VariableParts(void* block, DWORD fixed) : base_(static_cast<BYTE*>(block)), used_(fixed), needed_(fixed) {
        std::memcpy(&total_, base_, sizeof(total_));
    }
    void Put(DWORD* size, DWORD* offset, const void* data, DWORD bytes) {
        // Counted before the room test, so the program learns the full size to allocate. With
        // total 100, used and needed 90 and a part of 12 bytes, nothing is copied, needed becomes
        // 102 and used stays 90.
        needed_ += bytes;
        *size = 0;
        *offset = 0;
        // A part that does not fit keeps size and offset 0, and a later, smaller part may still go
        // in.
        if (bytes == 0 || used_ + bytes > total_) return;
        std::memcpy(base_ + used_, data, bytes);
        *size = bytes;
        *offset = used_;
        used_ += bytes;
    }
    void PutText(DWORD* size, DWORD* offset, const std::wstring& text) {
        // Empty text takes no room at all, not even for a terminator.
        if (text.empty()) {
            *size = 0;
            *offset = 0;
            return;
        }
        // The size includes the terminating null: "AB" counts as three characters, 6 bytes where
        // WCHAR is 2 bytes.
        Put(size, offset, text.c_str(), static_cast<DWORD>((text.size() + 1) * sizeof(WCHAR)));
    }
    void Finish(DWORD* needed, DWORD* used) const {
        *needed = needed_;
        *used = used_;
    }

private:
    BYTE* base_;
    DWORD total_ = 0;
    DWORD used_;
    DWORD needed_;
};

// Clears the fixed part of a block after its total-size field.
void ClearFixed(void* block, DWORD fixed) {
    // The total size is the program's input and VariableParts reads it after this call, so it must
    // survive the clearing.
    std::memset(static_cast<BYTE*>(block) + sizeof(DWORD), 0, fixed - sizeof(DWORD));
}

// Returns 0 when no fault is set to fire, so callers can test and return the result in one
// statement.
LONG Fault(const char* call, const std::wstring& subject) {
    return Dev().faults.Fire(call, subject) ? LINEERR_OPERATIONFAILED : 0;
}

}  // namespace

}  // namespace sim

using sim::Caller;
using sim::Dev;

LONG WINAPI lineInitialize(LPHLINEAPP lineApp, HINSTANCE, LINECALLBACK callback, LPCWSTR appName, LPDWORD numDevs) {
    if (lineApp == nullptr || numDevs == nullptr || callback == nullptr) return LINEERR_INVALPOINTER;
    sim::Process& caller = Caller();
    // Without an application name the process name stands in, also as the subject for faults.
    std::wstring name = appName != nullptr ? std::wstring(appName) : caller.name;
    // Comes before the object is made, so a failed call leaves no handle behind.
    if (LONG failed = sim::Fault("lineInitialize", name)) return failed;
    auto app = std::make_shared<sim::LineApp>();
    app->name = name;
    app->callback = callback;
    *lineApp = reinterpret_cast<HLINEAPP>(caller.AddHandle(app));
    *numDevs = static_cast<DWORD>(sim::comm::Telephony(Dev()).lines.size());
    return 0;
}

LONG WINAPI lineShutdown(HLINEAPP lineApp) {
    if (!sim::AppOf(lineApp)) return LINEERR_INVALAPPHANDLE;
    // Once the table's reference was the last one, ~LineApp runs and takes back the counts of
    // calls still held; the lines go with the object.
    Caller().RemoveHandle(reinterpret_cast<HANDLE>(lineApp));
    return 0;
}

LONG WINAPI lineNegotiateAPIVersion(HLINEAPP lineApp, DWORD deviceID, DWORD apiLowVersion, DWORD apiHighVersion,
                                    LPDWORD apiVersion, LINEEXTENSIONID* extensionID) {
    if (!sim::AppOf(lineApp)) return LINEERR_INVALAPPHANDLE;
    auto& lines = sim::comm::Telephony(Dev()).lines;
    // Device IDs are indexes from 0, so the number of lines is already out of range.
    if (deviceID >= lines.size()) return LINEERR_BADDEVICEID;
    if (apiVersion == nullptr || extensionID == nullptr) return LINEERR_INVALPOINTER;
    if (LONG failed = sim::Fault("lineNegotiateAPIVersion", lines[deviceID].name)) return failed;
    // Fails when the range is reversed or does not overlap the supported one. Otherwise the
    // highest common version is chosen: 0x00010004 to 0x00030000 gives 0x00020000, and 0x00010003
    // to 0x00010004 gives 0x00010004.
    if (apiLowVersion > apiHighVersion || apiHighVersion < sim::kLowestVersion || apiLowVersion > sim::kHighestVersion)
        return LINEERR_INCOMPATIBLEAPIVERSION;
    *apiVersion = std::min(apiHighVersion, sim::kHighestVersion);
    std::memset(extensionID, 0, sizeof(*extensionID));  // the lines have no provider extensions
    return 0;
}

LONG WINAPI lineGetDevCaps(HLINEAPP lineApp, DWORD deviceID, DWORD apiVersion, DWORD extVersion,
                           LINEDEVCAPS* lineDevCaps) {
    if (!sim::AppOf(lineApp)) return LINEERR_INVALAPPHANDLE;
    auto& lines = sim::comm::Telephony(Dev()).lines;
    if (deviceID >= lines.size()) return LINEERR_BADDEVICEID;
    if (!sim::VersionSupported(apiVersion)) return LINEERR_INCOMPATIBLEAPIVERSION;
    if (extVersion != 0) return LINEERR_INCOMPATIBLEEXTVERSION;
    if (lineDevCaps == nullptr) return LINEERR_INVALPOINTER;
    // A program using an older version has a shorter structure that ends before
    // dwSettableDevStatus. Clearing or filling the full size would write past its block.
    DWORD fixed = apiVersion >= 0x00020000 ? static_cast<DWORD>(sizeof(LINEDEVCAPS))
                                           : static_cast<DWORD>(offsetof(LINEDEVCAPS, dwSettableDevStatus));
    if (lineDevCaps->dwTotalSize < fixed) return LINEERR_STRUCTURETOOSMALL;
    const sim::LineDevice& line = lines[deviceID];
    if (LONG failed = sim::Fault("lineGetDevCaps", line.name)) return failed;
    // Fields not set below therefore read as 0 and not as the program's old memory.
    sim::ClearFixed(lineDevCaps, fixed);
    bool voice = (line.mediaModes & LINEMEDIAMODE_INTERACTIVEVOICE) != 0;
    lineDevCaps->dwPermanentLineID = line.permanentId;
    lineDevCaps->dwStringFormat = LINESTRINGFORMAT_UNICODE;
    lineDevCaps->dwAddressModes = LINEADDRESSMODE_ADDRESSID;
    lineDevCaps->dwNumAddresses = 1;
    lineDevCaps->dwBearerModes = line.bearerModes;
    lineDevCaps->dwMaxRate = (line.bearerModes & LINEBEARERMODE_DATA) != 0 ? 9600 : 0;
    lineDevCaps->dwMediaModes = line.mediaModes;
    lineDevCaps->dwMaxNumActiveCalls = voice ? 2 : 1;  // a voice line takes a waiting call
    // Made after the size check and the clearing. A block with room for only the fixed part still
    // succeeds, with the name left out and dwNeededSize telling how much to allocate.
    sim::VariableParts parts(lineDevCaps, fixed);
    parts.PutText(&lineDevCaps->dwLineNameSize, &lineDevCaps->dwLineNameOffset, line.name);
    parts.Finish(&lineDevCaps->dwNeededSize, &lineDevCaps->dwUsedSize);
    return 0;
}

LONG WINAPI lineOpen(HLINEAPP lineApp, DWORD deviceID, LPHLINE line, DWORD apiVersion, DWORD extVersion,
                     DWORD_PTR callbackInstance, DWORD privileges, DWORD mediaModes, const LINECALLPARAMS*) {
    // The call parameters only matter when a line is chosen by its abilities
    // (LINEMAPPER), which is not modelled; an explicit device ignores them.
    auto app = sim::AppOf(lineApp);
    if (!app) return LINEERR_INVALAPPHANDLE;
    sim::TelephonyState& state = sim::comm::Telephony(Dev());
    // Tested before the range check, which would otherwise report this value as a bad device ID.
    if (deviceID == 0xFFFFFFFF) {
        Dev().NoteUnmodelled("lineOpen", "LINEMAPPER");
        return LINEERR_OPERATIONUNAVAIL;
    }
    if (deviceID >= state.lines.size()) return LINEERR_BADDEVICEID;
    if (line == nullptr) return LINEERR_INVALPOINTER;
    if (!sim::VersionSupported(apiVersion)) return LINEERR_INCOMPATIBLEAPIVERSION;
    if (extVersion != 0) return LINEERR_INCOMPATIBLEEXTVERSION;
    constexpr DWORD kPrivileges = LINECALLPRIVILEGE_NONE | LINECALLPRIVILEGE_MONITOR | LINECALLPRIVILEGE_OWNER;
    if ((privileges & ~kPrivileges) != 0) {
        Dev().NoteUnmodelled("lineOpen", "privileges=" + sim::Hex(privileges, 8));
        return LINEERR_INVALPRIVSELECT;
    }
    // At least one privilege is required, and NONE cannot be combined with another. MONITOR and
    // OWNER may be asked for together.
    if (privileges == 0 || ((privileges & LINECALLPRIVILEGE_NONE) != 0 && privileges != LINECALLPRIVILEGE_NONE))
        return LINEERR_INVALPRIVSELECT;
    const sim::LineDevice& device = state.lines[deviceID];
    // Only an owner must name media modes: at least one, and each offered by the device. For a
    // monitor the value is stored unchecked.
    if ((privileges & LINECALLPRIVILEGE_OWNER) != 0 && (mediaModes == 0 || (mediaModes & ~device.mediaModes) != 0))
        return LINEERR_INVALMEDIAMODE;
    if (LONG failed = sim::Fault("lineOpen", device.name)) return failed;
    // Taken after the last check, so a failed open uses up no handle value and leaves no entry.
    uintptr_t value = state.nextHandle;
    state.nextHandle += 4;
    app->lines[value] = sim::OpenLine{deviceID, apiVersion, privileges, mediaModes, callbackInstance};
    *line = reinterpret_cast<HLINE>(value);
    return 0;
}

LONG WINAPI lineClose(HLINE line) {
    uintptr_t value = reinterpret_cast<uintptr_t>(line);
    sim::LineApp* app = sim::HolderOf(value, &sim::LineApp::lines);
    if (app == nullptr) return LINEERR_INVALLINEHANDLE;
    // Also releases the call handles obtained through this line; the program must not use them
    // afterwards.
    app->CloseLine(value);
    return 0;
}

LONG WINAPI lineGetNewCalls(HLINE line, DWORD addressID, DWORD select, LINECALLLIST* callList) {
    uintptr_t value = reinterpret_cast<uintptr_t>(line);
    sim::LineApp* app = sim::HolderOf(value, &sim::LineApp::lines);
    if (app == nullptr) return LINEERR_INVALLINEHANDLE;
    if (select != LINECALLSELECT_LINE && select != LINECALLSELECT_ADDRESS) return LINEERR_INVALCALLSELECT;
    // Each line has the single address 0, so selecting by address gives the same calls as
    // selecting by line.
    if (select == LINECALLSELECT_ADDRESS && addressID != 0) return LINEERR_INVALADDRESSID;
    if (callList == nullptr) return LINEERR_INVALPOINTER;
    // Also keeps the subtraction for room below from wrapping around.
    if (callList->dwTotalSize < sizeof(LINECALLLIST)) return LINEERR_STRUCTURETOOSMALL;
    sim::TelephonyState& state = sim::comm::Telephony(Dev());
    // HolderOf has just found this key, so the lookup creates no new entry.
    const sim::OpenLine& open = app->lines[value];
    if (LONG failed = sim::Fault("lineGetNewCalls", state.lines[open.device].name)) return failed;

    // The calls on the line that this line handle has no handle to yet; as
    // many as the block holds get one (with monitor privilege), the others
    // stay new for the next ask.
    std::vector<std::shared_ptr<sim::TelephonyCall>> fresh;
    // Newness belongs to a line handle, not to the program: a call already held through one open
    // line is still new to a second one on the same device.
    for (auto& call : state.calls) {
        if (call->line != open.device) continue;
        bool held = false;
        for (auto& [handle, entry] : app->calls)
            if (entry.line == value && entry.call == call) held = true;
        if (!held) fresh.push_back(call);
    }
    constexpr DWORD kFixed = sizeof(LINECALLLIST);
    // Rounds down to whole handles: 10 spare bytes hold two where HCALL is 4 bytes.
    DWORD room = (callList->dwTotalSize - kFixed) / static_cast<DWORD>(sizeof(HCALL));
    DWORD given = std::min(room, static_cast<DWORD>(fresh.size()));
    sim::ClearFixed(callList, kFixed);
    BYTE* at = reinterpret_cast<BYTE*>(callList) + kFixed;
    for (DWORD i = 0; i < given; ++i) {
        uintptr_t handle = state.nextHandle;
        state.nextHandle += 4;
        // The map entry and the count go together, because releasing the handle later subtracts
        // one.
        app->calls[handle] = sim::CallHandle{fresh[i], value, LINECALLPRIVILEGE_MONITOR};
        sim::Count(*fresh[i], LINECALLPRIVILEGE_MONITOR, +1);
        HCALL call = reinterpret_cast<HCALL>(handle);
        // Copied as bytes, so the program's block need not be aligned for HCALL.
        std::memcpy(at + i * sizeof(HCALL), &call, sizeof(HCALL));
    }
    callList->dwCallsNumEntries = given;
    callList->dwCallsSize = given * static_cast<DWORD>(sizeof(HCALL));
    callList->dwCallsOffset = given != 0 ? kFixed : 0;
    // Counts every new call, given or not. With three new calls and room for one, needed covers
    // three handles and used covers one.
    callList->dwNeededSize = kFixed + static_cast<DWORD>(fresh.size() * sizeof(HCALL));
    callList->dwUsedSize = kFixed + callList->dwCallsSize;
    return 0;
}

LONG WINAPI lineGetCallInfo(HCALL call, LINECALLINFO* callInfo) {
    uintptr_t value = reinterpret_cast<uintptr_t>(call);
    sim::LineApp* app = sim::HolderOf(value, &sim::LineApp::calls);
    if (app == nullptr) return LINEERR_INVALCALLHANDLE;
    if (callInfo == nullptr) return LINEERR_INVALPOINTER;
    const sim::CallHandle& handle = app->calls[value];
    // Present as long as the call handle is, because CloseLine removes a line's calls along with
    // it.
    const sim::OpenLine& open = app->lines[handle.line];
    // This call has no version argument, so the one the line was opened with tells where the
    // program's structure ends.
    DWORD fixed = open.version >= 0x00020000 ? static_cast<DWORD>(sizeof(LINECALLINFO))
                                             : static_cast<DWORD>(offsetof(LINECALLINFO, dwCallTreatment));
    if (callInfo->dwTotalSize < fixed) return LINEERR_STRUCTURETOOSMALL;
    const sim::TelephonyCall& info = *handle.call;
    if (LONG failed = sim::Fault("lineGetCallInfo", info.number)) return failed;
    // From here on nothing fails, so an error return leaves the block untouched.
    sim::ClearFixed(callInfo, fixed);
    callInfo->hLine = reinterpret_cast<HLINE>(handle.line);
    callInfo->dwLineDeviceID = info.line;
    callInfo->dwAddressID = 0;
    callInfo->dwBearerMode = info.bearerMode;
    callInfo->dwRate = info.bearerMode == LINEBEARERMODE_DATA ? 9600 : 0;
    callInfo->dwMediaMode = info.mediaMode;
    callInfo->dwCallID = info.id;
    callInfo->dwCallStates = sim::kCallStates;
    callInfo->dwOrigin = info.outgoing ? LINECALLORIGIN_OUTBOUND : LINECALLORIGIN_EXTERNAL;
    callInfo->dwReason = LINECALLREASON_DIRECT;
    callInfo->dwNumOwners = 1 + static_cast<DWORD>(info.owners);  // the phone application owns it too
    callInfo->dwNumMonitors = static_cast<DWORD>(info.monitors);
    callInfo->dwTrunk = 0xFFFFFFFF;
    DWORD partyFlags = info.number.empty() ? LINECALLPARTYID_UNKNOWN : LINECALLPARTYID_ADDRESS;
    sim::VariableParts parts(callInfo, fixed);
    // The call stores one number, the other party's. It is the called ID for an outgoing call and
    // the caller ID for an incoming one; the opposite side is marked unavailable.
    if (info.outgoing) {
        callInfo->dwCallerIDFlags = LINECALLPARTYID_UNAVAIL;
        callInfo->dwCalledIDFlags = partyFlags;
        parts.PutText(&callInfo->dwCalledIDSize, &callInfo->dwCalledIDOffset, info.number);
    } else {
        callInfo->dwCallerIDFlags = partyFlags;
        callInfo->dwCalledIDFlags = LINECALLPARTYID_UNAVAIL;
        parts.PutText(&callInfo->dwCallerIDSize, &callInfo->dwCallerIDOffset, info.number);
    }
    parts.Finish(&callInfo->dwNeededSize, &callInfo->dwUsedSize);
    return 0;
}

LONG WINAPI lineSetCallPrivilege(HCALL call, DWORD callPrivilege) {
    uintptr_t value = reinterpret_cast<uintptr_t>(call);
    sim::LineApp* app = sim::HolderOf(value, &sim::LineApp::calls);
    if (app == nullptr) return LINEERR_INVALCALLHANDLE;
    // Exactly one privilege must be given; a combination equals none of the three and is refused.
    if (callPrivilege != LINECALLPRIVILEGE_NONE && callPrivilege != LINECALLPRIVILEGE_MONITOR &&
        callPrivilege != LINECALLPRIVILEGE_OWNER)
        return LINEERR_INVALCALLPRIVILEGE;
    sim::CallHandle& handle = app->calls[value];
    if (LONG failed = sim::Fault("lineSetCallPrivilege", handle.call->number)) return failed;
    // The old privilege is counted out before the new one is counted in. Going from monitor to
    // owner lowers monitors by 1 and raises owners by 1, and setting the same privilege again
    // changes nothing overall.
    sim::Count(*handle.call, handle.privilege, -1);
    handle.privilege = callPrivilege;
    sim::Count(*handle.call, handle.privilege, +1);
    return 0;
}

LONG WINAPI lineDrop(HCALL call, LPCSTR userUserInfo, DWORD size) {
    uintptr_t value = reinterpret_cast<uintptr_t>(call);
    sim::LineApp* app = sim::HolderOf(value, &sim::LineApp::calls);
    if (app == nullptr) return LINEERR_INVALCALLHANDLE;
    sim::CallHandle& handle = app->calls[value];
    // Handles from lineGetNewCalls start as monitors, so the program must first raise them with
    // lineSetCallPrivilege.
    if (handle.privilege != LINECALLPRIVILEGE_OWNER) return LINEERR_NOTOWNER;
    if (userUserInfo != nullptr && size != 0) return LINEERR_USERUSERINFOTOOBIG;  // the lines carry no user data
    if (handle.call->state == LINECALLSTATE_IDLE) return LINEERR_INVALCALLSTATE;
    sim::Device& device = Dev();
    if (LONG failed = sim::Fault("lineDrop", handle.call->number)) return failed;
    sim::TelephonyState& state = sim::comm::Telephony(device);
    // Advanced only after every check has passed, so a refused drop uses up no request id.
    LONG request = state.nextRequest++;
    // Journaled before the call is ended, so the fields show it as it was when the drop was asked
    // for.
    device.Log("call-drop", sim::comm::CallFields(*handle.call) + " request=" + std::to_string(request));
    sim::comm::EndCallOf(device, handle.call);
    return request;
}

LONG WINAPI lineDeallocateCall(HCALL call) {
    uintptr_t value = reinterpret_cast<uintptr_t>(call);
    sim::LineApp* app = sim::HolderOf(value, &sim::LineApp::calls);
    if (app == nullptr) return LINEERR_INVALCALLHANDLE;
    // Gives up the handle without ending the call. If the call is still in the telephony state, it
    // counts as new again for that line, and lineGetNewCalls will hand out another handle.
    app->ReleaseCall(value);
    return 0;
}
