/*
 * Exercises the simulated line devices through the calls that programs use. ServiceWalk runs
 * inside a device process, skips lines that carry no voice, lists the calls on the others and, if
 * asked, drops the voice calls; the tests compare its counters with calls placed from outside.
 * OpenedLine holds one line open for tests that probe single calls, and Block lends both their
 * sized buffers. Handles belong to the process that got them, so a later process must find them
 * refused. The closing tests press or post End and Talk to the phone application instead.
 */
#include <cstring>
#include <vector>

#include "platform/device/DeviceFixture.h"

namespace {

// The resident service's two walks over the line devices, call for call and
// block for block: the check (list and info blocks of 1024 bytes) and the
// drop (512 and 328 bytes, ownership taken and given back around lineDrop).
struct WalkResult {
    // The counters narrow step by step: voiceCalls counts some of callsListed, and dropped some of
    // voiceCalls. The -1 here tells a walk that never ran from one that found nothing.
    LONG initialized = -1;
    DWORD devices = 0;
    int linesOpened = 0;
    int callsListed = 0;
    int voiceCalls = 0;
    int dropped = 0;
};

// lineInitialize is given a callback, but the walks ask for lines and calls themselves, so events
// can be ignored.
void CALLBACK IgnoreLineEvent(DWORD, DWORD, DWORD_PTR, DWORD_PTR, DWORD_PTR, DWORD_PTR) {}

// One buffer that is reused for every structure. Each Prepare overwrites what the last one
// returned, so read a result before preparing the next, or take a second Block.
struct Block {
    alignas(8) BYTE bytes[1024];
    template <class T>
    T* Prepare(DWORD size) {
        // Clears the full 1024 bytes whatever size is asked for, and before the size is stored,
        // which would otherwise be wiped. The size goes into the first DWORD, where line
        // structures keep their total size. It must not exceed 1024, as the callee takes it as the
        // room it may fill.
        std::memset(bytes, 0, sizeof(bytes));
        std::memcpy(bytes, &size, sizeof(size));
        return reinterpret_cast<T*>(bytes);
    }
};

// Copies the bytes because the offset, counted from the start of the list, need not be aligned for
// a handle.
HCALL CallAt(const void* list, DWORD offset) {
    HCALL call;
    std::memcpy(&call, static_cast<const BYTE*>(list) + offset, sizeof(call));
    return call;
}

// A failure on one line or call moves on to the next, so the result shows less found and not an
// error. Only a failed lineInitialize ends the walk, and then initialized holds its code.
WalkResult ServiceWalk(bool drop) {
    WalkResult result;
    HLINEAPP app = nullptr;
    result.initialized = lineInitialize(&app, nullptr, IgnoreLineEvent, nullptr, &result.devices);
    // There is no line application yet, so nothing has to be shut down on this way out.
    if (result.initialized != 0) return result;
    // Two blocks are needed: the call list stays in the first while the second is refilled for
    // each call on it.
    Block block, info;
    for (DWORD device = 0; device < result.devices; ++device) {
        DWORD version = 0;
        LINEEXTENSIONID extension;
        // A failed negotiation does not skip the device; the walk goes on with version 2.0.
        if (lineNegotiateAPIVersion(app, device, 0x20000, 0x20000, &version, &extension) != 0) version = 0x20000;
        LINEDEVCAPS* caps = block.Prepare<LINEDEVCAPS>(1024);
        if (lineGetDevCaps(app, device, version, 0, caps) != 0) continue;
        // Has to be read here, because lineOpen's parameters reuse the block that holds the
        // capabilities.
        if ((caps->dwMediaModes & LINEMEDIAMODE_INTERACTIVEVOICE) == 0) continue;
        HLINE line = nullptr;
        if (lineOpen(app, device, &line, version, 0, 12345, LINECALLPRIVILEGE_MONITOR | LINECALLPRIVILEGE_OWNER,
                     LINEMEDIAMODE_INTERACTIVEVOICE, block.Prepare<LINECALLPARAMS>(180)) != 0)
            continue;
        ++result.linesOpened;
        // This replaces the call parameters in the same block, which lineOpen no longer needs once
        // it has returned.
        LINECALLLIST* list = block.Prepare<LINECALLLIST>(drop ? 512 : 1024);
        if (lineGetNewCalls(line, 0, LINECALLSELECT_LINE, list) == 0) {
            for (DWORD i = 0; i < list->dwCallsNumEntries; ++i) {
                ++result.callsListed;
                // Entry i lies i handle widths past the list's own offset, so the second call is
                // at dwCallsOffset + sizeof(HCALL).
                HCALL call = CallAt(list, list->dwCallsOffset + i * sizeof(HCALL));
                LINECALLINFO* callInfo = info.Prepare<LINECALLINFO>(drop ? 328 : 1024);
                if (lineGetCallInfo(call, callInfo) != 0) continue;
                // A line can carry voice and data together, so the line's media modes do not
                // settle what this call is.
                if ((callInfo->dwMediaMode & LINEMEDIAMODE_INTERACTIVEVOICE) == 0) continue;
                ++result.voiceCalls;
                if (!drop) continue;
                // lineDrop is tried only once ownership is held. It answers with a positive
                // request number, so the test is > 0, while errors are negative.
                if (lineSetCallPrivilege(call, LINECALLPRIVILEGE_OWNER) == 0 && lineDrop(call, nullptr, 0) > 0)
                    ++result.dropped;
                // Runs whether or not the drop worked, so the walk does not remain an owner of a
                // call that goes on.
                lineSetCallPrivilege(call, LINECALLPRIVILEGE_NONE);
            }
        }
        // Closing the line also releases the call handles listed on it, which the loop does not
        // free one by one.
        lineClose(line);
    }
    lineShutdown(app);
    return result;
}

// One line application with the first line opened as the service opens it
// and the calls on it listed.
struct OpenedLine {
    // Create it inside device.Call, since its handles belong to the process that is running; it
    // has to end there too, so that the destructor shuts down in the same process.
    HLINEAPP app = nullptr;
    HLINE line = nullptr;
    std::vector<HCALL> calls;

    // Uses EXPECT throughout because the framework's fatal assertions cannot be used in a
    // constructor. Tests therefore check the size of calls before they index it.
    explicit OpenedLine(DWORD device = 0, DWORD privileges = LINECALLPRIVILEGE_MONITOR | LINECALLPRIVILEGE_OWNER) {
        DWORD devices = 0;
        EXPECT_EQ(lineInitialize(&app, nullptr, IgnoreLineEvent, L"test", &devices), 0);
        Block params;
        // Media modes go with ownership: an owner names interactive voice, while a pure monitor
        // passes 0.
        EXPECT_EQ(lineOpen(app, device, &line, 0x20000, 0, 0, privileges,
                           privileges & LINECALLPRIVILEGE_OWNER ? LINEMEDIAMODE_INTERACTIVEVOICE : 0,
                           params.Prepare<LINECALLPARAMS>(180)),
                  0);
        Block block;
        LINECALLLIST* list = block.Prepare<LINECALLLIST>(1024);
        EXPECT_EQ(lineGetNewCalls(line, 0, LINECALLSELECT_LINE, list), 0);
        // Keeps every handle the line gives out. The calls are no longer new to this line
        // afterwards, so a second lineGetNewCalls on it lists none.
        for (DWORD i = 0; i < list->dwCallsNumEntries; ++i)
            calls.push_back(CallAt(list, list->dwCallsOffset + i * sizeof(HCALL)));
    }
    // Shutting the application down takes its line and calls along, which keeps the leak check in
    // TearDown quiet. It works as well after a test has closed the line itself.
    ~OpenedLine() { EXPECT_EQ(lineShutdown(app), 0); }
};

struct TelephonyTest : ::testing::Test, DeviceFixture {
    void SetUp() override { BootProfile("ppc-phone-wm5"); }
    WalkResult Walk(bool drop) {
        WalkResult result;
        // Runs as Morvik.exe, the name with which the journal lines of the drop walk must begin.
        device.Call([&] { result = ServiceWalk(drop); }, L"Morvik.exe");
        return result;
    }
    // A test that leaves a line application open on purpose sets this; the check for unmodelled
    // calls applies regardless.
    bool leaksExpected = false;
    void TearDown() override {
        if (!leaksExpected) EXPECT_TRUE(device.Leaks().empty()) << device.journal.Text();
        EXPECT_EQ(device.Unmodelled(), 0) << device.journal.Text();
    }
};

// Walks before, during and after one call. The idle walk also fixes the baseline: two line
// devices, of which one is opened.
TEST_F(TelephonyTest, TheServiceFindsAVoiceCallOnlyWhileItExists) {
    WalkResult idle = Walk(false);
    EXPECT_EQ(idle.initialized, 0);
    EXPECT_EQ(idle.devices, 2u);
    EXPECT_EQ(idle.linesOpened, 1) << "only the voice line carries voice";
    EXPECT_EQ(idle.voiceCalls, 0);

    device.PlaceCall(L"+44 20 7946 0000");
    EXPECT_TRUE(Logged("person call-place call=1 number=\"+44 20 7946 0000\" line=0 media=voice"));
    EXPECT_EQ(device.ActiveCalls(), 1);
    EXPECT_EQ(Walk(false).voiceCalls, 1);
    EXPECT_EQ(Walk(false).voiceCalls, 1) << "every walk's fresh line application sees the call anew";

    device.EndCall();
    EXPECT_TRUE(Logged("person call-end call=1 number=\"+44 20 7946 0000\""));
    EXPECT_EQ(device.ActiveCalls(), 0);
    EXPECT_EQ(Walk(false).voiceCalls, 0);
}

TEST_F(TelephonyTest, TheDropWalkHangsUpVoiceCallsAndLeavesDataCalls) {
    device.ReceiveCall(L"5550100");
    device.PlaceDataCall(L"5550199");
    EXPECT_TRUE(Logged("call-place call=2 number=\"5550199\" line=1 media=data"));
    WalkResult result = Walk(true);
    EXPECT_EQ(result.callsListed, 1) << "the data call is on the data line, which the walk skips";
    EXPECT_EQ(result.dropped, 1);
    EXPECT_TRUE(Logged("Morvik.exe call-drop call=1 number=\"5550100\" request=1"));
    EXPECT_EQ(device.ActiveCalls(), 1);
    EXPECT_EQ(Walk(true).dropped, 0);
}

// Leads one call handle through its privileges: monitor, owner, none, owner again, then dropped
// and deallocated. The order matters, as each expected error depends on the state the step before
// has left.
TEST_F(TelephonyTest, DropNeedsOwnershipOfALiveCall) {
    device.PlaceCall(L"100");
    device.Call([&] {
        OpenedLine monitor(0, LINECALLPRIVILEGE_MONITOR);
        ASSERT_EQ(monitor.calls.size(), 1u);
        HCALL call = monitor.calls[0];
        EXPECT_EQ(lineDrop(call, nullptr, 0), LINEERR_NOTOWNER) << "listed calls come with monitor privilege";
        // The privileges are the bits 1, 2 and 4, so 0x8 is the first value outside them.
        EXPECT_EQ(lineSetCallPrivilege(call, 0x8), LINEERR_INVALCALLPRIVILEGE);

        ASSERT_EQ(lineSetCallPrivilege(call, LINECALLPRIVILEGE_OWNER), 0);
        Block block;
        LINECALLINFO* info = block.Prepare<LINECALLINFO>(1024);
        ASSERT_EQ(lineGetCallInfo(call, info), 0);
        EXPECT_EQ(info->dwNumOwners, 2u) << "the phone application and this handle";
        // Ownership is held here, so the refusal is about the user information alone, and the call
        // stays up for the steps below.
        EXPECT_EQ(lineDrop(call, "bye", 3), LINEERR_USERUSERINFOTOOBIG);
        EXPECT_EQ(lineSetCallPrivilege(call, LINECALLPRIVILEGE_NONE), 0);
        EXPECT_EQ(lineDrop(call, nullptr, 0), LINEERR_NOTOWNER) << "NONE gave ownership up";

        ASSERT_EQ(lineSetCallPrivilege(call, LINECALLPRIVILEGE_OWNER), 0);
        // The positive result is the request's number; the call has already ended when lineDrop
        // returns.
        EXPECT_GT(lineDrop(call, nullptr, 0), 0);
        EXPECT_EQ(device.ActiveCalls(), 0);
        // The handle still owns the call, so the error names the call's state and not a lack of
        // ownership.
        EXPECT_EQ(lineDrop(call, nullptr, 0), LINEERR_INVALCALLSTATE) << "the call is idle now";
        ASSERT_EQ(lineGetCallInfo(call, info), 0) << "the handle stays until deallocated";
        EXPECT_EQ(lineDeallocateCall(call), 0);
        EXPECT_EQ(lineGetCallInfo(call, info), LINEERR_INVALCALLHANDLE);
    });
    EXPECT_TRUE(Logged("test.exe call-drop call=1 number=\"100\""));
}

// Places one outgoing and one incoming call, because the direction decides where the other party's
// number is found.
TEST_F(TelephonyTest, CallInformationDescribesTheCall) {
    device.PlaceCall(L"200");
    device.ReceiveCall(L"300");
    device.Call([&] {
        OpenedLine opened;
        ASSERT_EQ(opened.calls.size(), 2u);
        struct Expected {
            DWORD id, origin;
            // Pointers to members let one loop check both: the number is in the called ID for the
            // outgoing call and in the caller ID for the incoming one.
            DWORD LINECALLINFO::*partySize;
            DWORD LINECALLINFO::*partyOffset;
            const wchar_t* number;
        } expected[] = {
            {1, LINECALLORIGIN_OUTBOUND, &LINECALLINFO::dwCalledIDSize, &LINECALLINFO::dwCalledIDOffset, L"200"},
            {2, LINECALLORIGIN_EXTERNAL, &LINECALLINFO::dwCallerIDSize, &LINECALLINFO::dwCallerIDOffset, L"300"},
        };
        for (size_t i = 0; i < 2; ++i) {
            Block block;
            LINECALLINFO* info = block.Prepare<LINECALLINFO>(1024);
            ASSERT_EQ(lineGetCallInfo(opened.calls[i], info), 0);
            EXPECT_EQ(info->dwCallID, expected[i].id);
            HLINE line = info->hLine;  // 4-aligned, as on the device: read by value
            EXPECT_EQ(line, opened.line);
            EXPECT_EQ(info->dwMediaMode, static_cast<DWORD>(LINEMEDIAMODE_INTERACTIVEVOICE));
            EXPECT_EQ(info->dwOrigin, expected[i].origin);
            // This handle is the one monitor, as listed calls come with that privilege.
            EXPECT_EQ(info->dwNumMonitors, 1u);
            // Sizes are in bytes and include the terminator: "200" takes four characters.
            ASSERT_EQ(info->*expected[i].partySize, 4 * sizeof(WCHAR));
            // The offset counts from the start of the structure, which is also the start of the
            // block.
            EXPECT_STREQ(reinterpret_cast<const wchar_t*>(block.bytes + info->*expected[i].partyOffset),
                         expected[i].number);
            EXPECT_EQ(info->dwUsedSize, info->dwNeededSize);
        }
        Block block;
        LINECALLLIST* list = block.Prepare<LINECALLLIST>(1024);
        ASSERT_EQ(lineGetNewCalls(opened.line, 0, LINECALLSELECT_LINE, list), 0);
        EXPECT_EQ(list->dwCallsNumEntries, 0u) << "the line already holds handles to both calls";
    });
}

// A block's total size below its fixed part is refused; above it, variable
// parts go in whole or not at all while dwNeededSize tells what they need.
TEST_F(TelephonyTest, BlocksAreFilledAsFarAsTheirTotalSizeAllows) {
    device.PlaceCall(L"400");
    device.ReceiveCall(L"401");
    device.Call([&] {
        OpenedLine opened;
        Block block;

        // Four bytes short of the fixed part, so the call fails outright.
        LINEDEVCAPS* caps = block.Prepare<LINEDEVCAPS>(sizeof(LINEDEVCAPS) - 4);
        EXPECT_EQ(lineGetDevCaps(opened.app, 0, 0x20000, 0, caps), LINEERR_STRUCTURETOOSMALL);
        caps = block.Prepare<LINEDEVCAPS>(sizeof(LINEDEVCAPS));
        ASSERT_EQ(lineGetDevCaps(opened.app, 0, 0x20000, 0, caps), 0);
        EXPECT_EQ(caps->dwMediaModes, static_cast<DWORD>(LINEMEDIAMODE_INTERACTIVEVOICE));
        EXPECT_EQ(caps->dwUsedSize, sizeof(LINEDEVCAPS));
        // The name did not fit, so its size is 0, yet the needed size includes it: "Cellular Line"
        // is 13 characters and a terminator, or 28 bytes at two bytes each.
        EXPECT_EQ(caps->dwNeededSize, sizeof(LINEDEVCAPS) + sizeof(L"Cellular Line"));
        EXPECT_EQ(caps->dwLineNameSize, 0u);
        caps = block.Prepare<LINEDEVCAPS>(240);
        EXPECT_EQ(lineGetDevCaps(opened.app, 0, 0x10004, 0, caps), 0) << "an older version has a smaller fixed part";

        LINECALLINFO* info = block.Prepare<LINECALLINFO>(sizeof(LINECALLINFO) - 4);
        EXPECT_EQ(lineGetCallInfo(opened.calls[0], info), LINEERR_STRUCTURETOOSMALL);
        info = block.Prepare<LINECALLINFO>(328);
        ASSERT_EQ(lineGetCallInfo(opened.calls[0], info), 0) << "the drop walk's block holds the fixed part";
        EXPECT_EQ(info->dwMediaMode, static_cast<DWORD>(LINEMEDIAMODE_INTERACTIVEVOICE));
        EXPECT_EQ(info->dwCalledIDSize, 0u);
        // The three digits of "400" and their terminator are missing from the block but counted
        // here.
        EXPECT_EQ(info->dwNeededSize, sizeof(LINECALLINFO) + 4 * sizeof(WCHAR));

        LINECALLLIST* list = block.Prepare<LINECALLLIST>(sizeof(LINECALLLIST) - 1);
        EXPECT_EQ(lineGetNewCalls(opened.line, 0, LINECALLSELECT_LINE, list), LINEERR_STRUCTURETOOSMALL);
    });
    // A list with room for one handle of two: the other stays new.
    device.Call([&] {
        // Opens the line by hand because OpenedLine would list both calls at once and leave none
        // new.
        HLINEAPP app = nullptr;
        DWORD devices = 0;
        ASSERT_EQ(lineInitialize(&app, nullptr, IgnoreLineEvent, nullptr, &devices), 0);
        HLINE line = nullptr;
        ASSERT_EQ(lineOpen(app, 0, &line, 0x20000, 0, 0, LINECALLPRIVILEGE_MONITOR, 0, nullptr), 0);
        Block block;
        LINECALLLIST* list = block.Prepare<LINECALLLIST>(sizeof(LINECALLLIST) + sizeof(HCALL));
        ASSERT_EQ(lineGetNewCalls(line, 0, LINECALLSELECT_LINE, list), 0);
        EXPECT_EQ(list->dwCallsNumEntries, 1u);
        // The needed size covers both calls although one entry was delivered, so a program can
        // tell that its list is incomplete.
        EXPECT_EQ(list->dwNeededSize, sizeof(LINECALLLIST) + 2 * sizeof(HCALL));
        HCALL first = CallAt(list, list->dwCallsOffset);
        // The handle was copied out above because this clears the block. The second listing must
        // then bring the call that had no room, not the first one again.
        list = block.Prepare<LINECALLLIST>(1024);
        ASSERT_EQ(lineGetNewCalls(line, 0, LINECALLSELECT_ADDRESS, list), 0);
        ASSERT_EQ(list->dwCallsNumEntries, 1u);
        EXPECT_NE(CallAt(list, list->dwCallsOffset), first);
        // The line's one address is 0, so 1 is already out of range.
        EXPECT_EQ(lineGetNewCalls(line, 1, LINECALLSELECT_ADDRESS, list), LINEERR_INVALADDRESSID);
        EXPECT_EQ(lineGetNewCalls(line, 0, LINECALLSELECT_CALL, list), LINEERR_INVALCALLSELECT);
        EXPECT_EQ(lineShutdown(app), 0);
    });
}

TEST_F(TelephonyTest, VersionsAndOpeningsOutsideWhatTheLinesOffer) {
    device.Call([&] {
        HLINEAPP app = nullptr;
        DWORD devices = 0;
        ASSERT_EQ(lineInitialize(&app, nullptr, IgnoreLineEvent, nullptr, &devices), 0);
        LINEEXTENSIONID extension;
        DWORD version = 0;
        // The range reaches beyond what the line offers on the upper side, and the answer is the
        // highest version both sides share, 2.0.
        EXPECT_EQ(lineNegotiateAPIVersion(app, 0, 0x10004, 0x30000, &version, &extension), 0);
        EXPECT_EQ(version, 0x20000u);
        EXPECT_EQ(lineNegotiateAPIVersion(app, 0, 0x30000, 0x30000, &version, &extension),
                  LINEERR_INCOMPATIBLEAPIVERSION);
        // Device numbers start at 0, so the count itself is the first number without a device.
        EXPECT_EQ(lineNegotiateAPIVersion(app, devices, 0x20000, 0x20000, &version, &extension),
                  LINEERR_BADDEVICEID);

        struct OpenCase {
            DWORD device, version, privileges, mediaModes;
            LONG result;
        } cases[] = {
            {0, 0x20000, LINECALLPRIVILEGE_OWNER, LINEMEDIAMODE_DATAMODEM, LINEERR_INVALMEDIAMODE},
            {0, 0x20000, LINECALLPRIVILEGE_OWNER, 0, LINEERR_INVALMEDIAMODE},
            {1, 0x20000, LINECALLPRIVILEGE_OWNER, LINEMEDIAMODE_DATAMODEM, 0},
            {0, 0x20000, 0, 0, LINEERR_INVALPRIVSELECT},
            {0, 0x20000, LINECALLPRIVILEGE_NONE | LINECALLPRIVILEGE_OWNER, 4, LINEERR_INVALPRIVSELECT},
            {0, 0x30000, LINECALLPRIVILEGE_MONITOR, 0, LINEERR_INCOMPATIBLEAPIVERSION},
            {2, 0x20000, LINECALLPRIVILEGE_MONITOR, 0, LINEERR_BADDEVICEID},
        };
        for (const OpenCase& open : cases) {
            HLINE line = nullptr;
            EXPECT_EQ(lineOpen(app, open.device, &line, open.version, 0, 0, open.privileges, open.mediaModes, nullptr),
                      open.result)
                << "device " << open.device << " privileges " << open.privileges;
        }
        // This also closes the line that the one successful row opened, which the loop leaves
        // open.
        EXPECT_EQ(lineShutdown(app), 0);
        EXPECT_EQ(lineShutdown(app), LINEERR_INVALAPPHANDLE);
        EXPECT_EQ(lineNegotiateAPIVersion(app, 0, 0x20000, 0x20000, &version, &extension), LINEERR_INVALAPPHANDLE);
    });
}

// Lets a process end with its line application open, then tries its handles from another process.
TEST_F(TelephonyTest, HandlesBelongToTheProcessAndALineAppLeftOpenLeaks) {
    leaksExpected = true;
    device.PlaceCall(L"500");
    // Declared outside the lambda so that the handle values outlive the process they belonged to.
    HLINE line = nullptr;
    HCALL call = nullptr;
    device.Call([&] {
        HLINEAPP app = nullptr;
        DWORD devices = 0;
        ASSERT_EQ(lineInitialize(&app, nullptr, IgnoreLineEvent, nullptr, &devices), 0);
        ASSERT_EQ(lineOpen(app, 0, &line, 0x20000, 0, 0, LINECALLPRIVILEGE_OWNER, 4, nullptr), 0);
        Block block;
        LINECALLLIST* list = block.Prepare<LINECALLLIST>(1024);
        ASSERT_EQ(lineGetNewCalls(line, 0, LINECALLSELECT_LINE, list), 0);
        call = CallAt(list, list->dwCallsOffset);
        // Taken and not given back, so the owner count below can show that ownership ends with the
        // process.
        ASSERT_EQ(lineSetCallPrivilege(call, LINECALLPRIVILEGE_OWNER), 0);
    }, L"leaker.exe");
    ASSERT_EQ(device.Leaks().size(), 1u);
    EXPECT_EQ(device.Leaks()[0].process, "leaker.exe");
    // The line and the call were open as well; the application that holds them is counted once.
    EXPECT_EQ(device.Leaks()[0].handles, 1);
    EXPECT_TRUE(Logged("leaker.exe leak handles=1"));

    device.Call([&] {
        EXPECT_EQ(lineClose(line), LINEERR_INVALLINEHANDLE);
        EXPECT_EQ(lineDrop(call, nullptr, 0), LINEERR_INVALCALLHANDLE);
        OpenedLine opened;
        Block block;
        LINECALLINFO* info = block.Prepare<LINECALLINFO>(1024);
        // at() throws if the list is empty, where plain indexing would read outside the vector.
        ASSERT_EQ(lineGetCallInfo(opened.calls.at(0), info), 0);
        EXPECT_EQ(info->dwNumOwners, 1u) << "the ended process's ownership went with it";
        EXPECT_EQ(lineClose(opened.line), 0);
        EXPECT_EQ(lineGetCallInfo(opened.calls[0], info), LINEERR_INVALCALLHANDLE) << "closing took its calls";
    });
    // A process that owned the call has ended, but the call itself goes on.
    EXPECT_EQ(device.ActiveCalls(), 1);
    EXPECT_EQ(device.Leaks().size(), 1u) << "the later process left nothing";
}

// Each fault makes a call of the walk fail; the walk then answers as if no
// voice call existed (or drops nothing).
TEST_F(TelephonyTest, FaultsMakeTheWalksFindNothing) {
    // The two calls marked true are made by the drop walk alone, so the plain walk would not reach
    // them.
    const struct {
        const char* call;
        bool drop;
    } faults[] = {
        {"lineInitialize", false}, {"lineGetDevCaps", false}, {"lineOpen", false},   {"lineGetNewCalls", false},
        {"lineGetCallInfo", false}, {"lineSetCallPrivilege", true}, {"lineDrop", true},
    };
    device.PlaceCall(L"600");
    for (const auto& fault : faults) {
        // Armed for one call, so it is used up within its own round and the next fault meets a
        // healthy walk.
        device.faults.Add(fault.call, "*", 1);
        WalkResult result = Walk(fault.drop);
        // A drop walk may still count the voice call; what must be 0 there is the number dropped.
        EXPECT_EQ(fault.drop ? result.dropped : result.voiceCalls, 0) << fault.call;
        EXPECT_TRUE(Logged(std::string("fault ") + fault.call)) << fault.call;
        EXPECT_EQ(device.ActiveCalls(), 1) << fault.call;
    }
    EXPECT_EQ(Walk(false).voiceCalls, 1) << "each fault fired once";
}

struct ProfileLinesCase {
    const char* profile;
    // The line count also tells whether the device is a phone: with 0 lines the test expects its
    // call to be refused.
    DWORD devices;
};

// Boots in the test body and not in a SetUp, as the profile comes from the parameter.
class TelephonyProfileTest : public ::testing::TestWithParam<ProfileLinesCase>, public DeviceFixture {};

TEST_P(TelephonyProfileTest, PhoneDevicesHaveAVoiceAndADataLineOthersNone) {
    BootProfile(GetParam().profile);
    device.Call([&] {
        HLINEAPP app = nullptr;
        // Starts at 99 so that a count of 0 must have been written by the call.
        DWORD devices = 99;
        ASSERT_EQ(lineInitialize(&app, nullptr, IgnoreLineEvent, nullptr, &devices), 0);
        EXPECT_EQ(devices, GetParam().devices);
        DWORD media[2] = {LINEMEDIAMODE_INTERACTIVEVOICE, LINEMEDIAMODE_DATAMODEM};
        for (DWORD i = 0; i < devices; ++i) {
            Block block;
            LINEDEVCAPS* caps = block.Prepare<LINEDEVCAPS>(1024);
            ASSERT_EQ(lineGetDevCaps(app, i, 0x20000, 0, caps), 0);
            EXPECT_EQ(caps->dwMediaModes, media[i]);
        }
        Block block;
        // Asks for the first number past the last line, which is 0 on a device without lines.
        EXPECT_EQ(lineGetDevCaps(app, devices, 0x20000, 0, block.Prepare<LINEDEVCAPS>(1024)), LINEERR_BADDEVICEID);
        lineShutdown(app);
    });
    device.PlaceCall(L"700");
    EXPECT_EQ(device.ActiveCalls(), GetParam().devices != 0 ? 1 : 0);
    if (GetParam().devices == 0) EXPECT_TRUE(Logged("call-place number=\"700\" media=voice refused=no-line"));
    EXPECT_EQ(device.Unmodelled(), 0);
}

INSTANTIATE_TEST_SUITE_P(Profiles, TelephonyProfileTest,
                         ::testing::Values(ProfileLinesCase{"ppc-phone-wm5", 2}, ProfileLinesCase{"smartphone-wm5", 2},
                                           ProfileLinesCase{"ppc-vga", 2}, ProfileLinesCase{"smartphone-2003", 2},
                                           ProfileLinesCase{"ppc-wm2003", 0},
                                           ProfileLinesCase{"minimal", 0}),
                         [](const ::testing::TestParamInfo<ProfileLinesCase>& info) {
                             // The framework allows letters, digits and underscores in these
                             // names, so "ppc-phone-wm5" becomes "ppc_phone_wm5".
                             std::string name = info.param.profile;
                             for (char& c : name)
                                 if (c == '-') c = '_';
                             return name;
                         });

// A line that carries voice and data: the walk lists a data call there and
// still does not count it, because its call information says data.
TEST(TelephonySharedLineTest, ADataCallOnAVoiceLineIsNoVoiceCall) {
    sim::Device device;
    sim::Profile profile;
    std::string error;
    ASSERT_TRUE(profile.Load(sim::Device::ProfilesFolder() + "/minimal.profile", &error)) << error;
    // The lines have to be set before Boot takes the profile. Each value starts with the media the
    // line carries, joined by a plus sign, and its name follows.
    profile.Set("telephony", "line0", "voice+data Shared Line");
    profile.Set("telephony", "line1", "telex Broken Line");
    ASSERT_TRUE(device.Boot(profile, TestDeviceFolder("telephony"), true, &error)) << error;
    device.PlaceDataCall(L"800");
    WalkResult result;
    // Runs the drop walk, so a data call mistaken for voice would be hung up and show in
    // ActiveCalls.
    device.Call([&] { result = ServiceWalk(true); });
    EXPECT_EQ(result.devices, 1u) << "the unreadable line ends the list";
    EXPECT_EQ(result.callsListed, 1);
    EXPECT_EQ(result.voiceCalls, 0);
    EXPECT_EQ(device.ActiveCalls(), 1);
    EXPECT_NE(device.journal.Find("device telephony-error line1=\"telex Broken Line\""), std::string::npos);
}

// The phone application acts on its End and Talk buttons, pressed by the
// person or posted by a program as the service emulates End.
struct PhoneAppTest : TelephonyTest {
    // Posts End as a press and, 100 ms later, a release. WM_HOTKEY's lParam has the modifiers in
    // its low half, where MOD_KEYUP marks the release, and the key in its high half.
    void PostEnd() {
        device.Call([&] {
            HWND phone = FindWindowW(L"MSCProg", nullptr);
            ASSERT_NE(phone, nullptr);
            PostMessageW(phone, WM_HOTKEY, 0, MAKELPARAM(0, VK_TEND));
            Sleep(100);
            PostMessageW(phone, WM_HOTKEY, 0, MAKELPARAM(MOD_KEYUP, VK_TEND));
        }, L"Morvik.exe");
        // PostMessageW returns before the message is handled, so the phone application needs this
        // time to act on the release.
        device.RunFor(10);
    }
};

TEST_F(PhoneAppTest, EndHangsUpTheConnectedCall) {
    // Lets the phone application start and run before the first key arrives.
    device.RunFor(100);
    device.PlaceCall(L"900");
    device.Click(VK_TEND);
    EXPECT_TRUE(Logged("cprog.exe phone-hangup call=1 number=\"900\""));
    EXPECT_EQ(device.ActiveCalls(), 0);

    device.PlaceCall(L"901");
    PostEnd();
    // Call numbers go on counting within one boot, so the second call is 2 although the first has
    // ended.
    EXPECT_TRUE(Logged("cprog.exe phone-hangup call=2 number=\"901\""));
    EXPECT_EQ(device.ActiveCalls(), 0);

    // The hang-ups above are already in the journal, so the search has to start after them.
    size_t mark = device.journal.Size();
    PostEnd();
    device.Click(VK_TEND);
    EXPECT_FALSE(Logged("phone-hangup", mark)) << "End with no call hangs nothing up";
}

TEST_F(PhoneAppTest, TalkAnswersARingingCallAndEndTurnsOneAway) {
    device.RunFor(100);
    device.ReceiveCall(L"910");
    device.Click(VK_TTALK);
    EXPECT_TRUE(Logged("cprog.exe phone-answer call=1 number=\"910\""));
    // Talk has two uses, and a ringing call takes precedence: it is answered and the dialer stays
    // away.
    EXPECT_FALSE(Logged("phone-dialer state=shown"));

    device.ReceiveCall(L"911");  // waiting behind the connected call
    device.Click(VK_TEND);
    EXPECT_TRUE(Logged("phone-hangup call=1 number=\"910\"")) << "End takes the connected call first";
    // With the connected call gone, the same key now turns away the one still waiting.
    device.Click(VK_TEND);
    EXPECT_TRUE(Logged("phone-hangup call=2 number=\"911\""));
    EXPECT_EQ(device.ActiveCalls(), 0);

    // With no call left, the person's answer is still journaled, as call=none.
    device.AnswerCall();
    EXPECT_TRUE(Logged("person call-answer call=none"));
    device.Click(VK_TTALK);
    EXPECT_TRUE(Logged("phone-dialer state=shown")) << "Talk with no call brings the dialer up";
}

}  // namespace
