// Telephony's share of the device: the line devices the profile gives and the
// calls that exist on them. Calls are made by the scripted person (placed,
// received, answered, ended by the remote side), by the phone application
// (Talk answers, End hangs up) and by programs through the line API (a drop).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "MorvikPlatform.h"
#include "kernel/Scheduler.h"

namespace sim {

class Device;

// One line device, in device-id order: "[telephony] line<n> = <media> <name>".
struct LineDevice {
    std::wstring name;
    DWORD mediaModes = 0;   // LINEMEDIAMODE_*
    DWORD bearerModes = 0;  // LINEBEARERMODE_*
    DWORD permanentId = 0;
};

struct TelephonyCall {
    DWORD id = 0;          // the device's call id (LINECALLINFO dwCallID)
    DWORD line = 0;        // device id of its line
    DWORD mediaMode = 0;   // one LINEMEDIAMODE_*
    DWORD bearerMode = 0;  // one LINEBEARERMODE_*
    DWORD state = LINECALLSTATE_IDLE;
    bool outgoing = false;
    std::wstring number;   // the other party
    // Line-API handles holding each privilege. The phone application owns
    // every call besides, so a program is never the only owner.
    int owners = 0;
    int monitors = 0;
};

struct TelephonyState {
    uint32_t bootCount = 0;  // the boot the lines were read for
    std::vector<LineDevice> lines;
    // The calls that exist (offering or connected), oldest first. A call that
    // ended leaves this list; handles that programs still hold keep it alive,
    // idle.
    std::vector<std::shared_ptr<TelephonyCall>> calls;
    DWORD nextCallId = 1;
    LONG nextRequest = 1;
    uintptr_t nextHandle = 0x00C00000;  // line and call handles, never kernel handle values
};

namespace comm {

// The device's telephony, (re)made from the profile on first use after a boot.
TelephonyState& Telephony(Device& device);

// Ends a call: it leaves the device's calls and turns idle.
void EndCallOf(Device& device, const std::shared_ptr<TelephonyCall>& call);

// The phone application's buttons: End hangs up the newest connected call (or
// turns a ringing one away); Talk answers the oldest ringing call. Each
// journals as the calling process and answers whether it acted on a call.
bool PhoneHangUp(Device& device);
bool PhoneAnswer(Device& device);

// Journal fields of a call: call=<id> number="<number>".
std::string CallFields(const TelephonyCall& call);

}  // namespace comm
}  // namespace sim
