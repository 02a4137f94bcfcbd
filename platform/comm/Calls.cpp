// The device's line devices and calls: read from the profile, driven by the
// scripted person and by the phone application.
#include <algorithm>
#include <sstream>

#include "comm/TelephonyState.h"
#include "sim/Device.h"

namespace sim {

namespace {

// Ties a media word of the profile to the mode bits it adds to a line.
struct MediaName {
    const char* name;
    DWORD mediaModes;
    DWORD bearerModes;
};

// Voice and fax share the voice bearer, data and digital the data bearer. A "voice+fax" line thus
// gets two media bits but one bearer bit.
const MediaName kMedia[] = {
    {"voice", LINEMEDIAMODE_INTERACTIVEVOICE, LINEBEARERMODE_VOICE},
    {"data", LINEMEDIAMODE_DATAMODEM, LINEBEARERMODE_DATA},
    {"fax", LINEMEDIAMODE_G3FAX, LINEBEARERMODE_VOICE},
    {"digital", LINEMEDIAMODE_DIGITALDATA, LINEBEARERMODE_DATA},
};

// "voice+data Cellular Line": media names joined by '+', a blank, the name.
bool ParseLine(const std::string& text, LineDevice* line) {
    // In "voice+data Cellular Line" the blank is at 10, so media is "voice+data" and the name
    // "Cellular Line". Without a blank the whole text is media, the name stays empty and the line
    // is refused.
    size_t blank = text.find(' ');
    std::string media = text.substr(0, blank);
    std::string name = blank == std::string::npos ? "" : text.substr(text.find_first_not_of(' ', blank));
    if (media.empty() || name.empty()) return false;
    std::stringstream parts(media);
    std::string part;
    while (std::getline(parts, part, '+')) {
        const MediaName* found = nullptr;
        for (const MediaName& known : kMedia)
            if (part == known.name) found = &known;
        // One unknown word refuses the whole line. Bits of earlier words may already be in *line
        // then, so the caller must drop it, as ReadLines does.
        if (found == nullptr) return false;
        line->mediaModes |= found->mediaModes;
        line->bearerModes |= found->bearerModes;
    }
    line->name = Widen(name);
    return true;
}

// Reads "line0", "line1" and so on until a key is missing, so a gap in the numbers ends the list.
// A line's place in state.lines is its device id.
void ReadLines(Device& device, TelephonyState& state) {
    for (int index = 0;; ++index) {
        std::string key = "line" + std::to_string(index);
        if (!device.profile.Has("telephony", key)) break;
        std::string text = device.profile.Get("telephony", key);
        LineDevice line;
        if (!ParseLine(text, &line)) {
            device.LogAs("device", "telephony-error", key + "=" + Quote(text));
            break;  // device ids are consecutive: the lines after a bad one are not reached
        }
        // Derived from the index alone, so it stays the same over restarts while the profile keeps
        // its order: line2 gets 0x00010002.
        line.permanentId = 0x00010000u + static_cast<DWORD>(index);
        state.lines.push_back(line);
    }
}

// The line a new call of this media mode goes to: the first that carries
// only that mode, else the first that carries it at all.
int LineFor(const TelephonyState& state, DWORD mediaMode) {
    int shared = -1;
    for (size_t i = 0; i < state.lines.size(); ++i) {
        DWORD modes = state.lines[i].mediaModes;
        if (modes == mediaMode) return static_cast<int>(i);
        if ((modes & mediaMode) != 0 && shared < 0) shared = static_cast<int>(i);
    }
    return shared;
}

// Adds a call by the scripted person's hand. When no line carries the medium, the refusal is
// journaled and no call is made, so no call id is used up.
void NewCall(Device& device, const char* kind, const std::wstring& number, DWORD mediaMode, bool outgoing) {
    TelephonyState& state = comm::Telephony(device);
    std::string media = mediaMode == LINEMEDIAMODE_INTERACTIVEVOICE ? "voice" : "data";
    int line = LineFor(state, mediaMode);
    if (line < 0) {
        device.LogAs("person", kind, "number=" + Quote(number) + " media=" + media + " refused=no-line");
        return;
    }
    auto call = std::make_shared<TelephonyCall>();
    call->id = state.nextCallId++;
    call->line = static_cast<DWORD>(line);
    call->mediaMode = mediaMode;
    call->bearerMode = mediaMode == LINEMEDIAMODE_INTERACTIVEVOICE ? LINEBEARERMODE_VOICE : LINEBEARERMODE_DATA;
    call->outgoing = outgoing;
    // An outgoing call is connected at once, with no dialling or ringing state between; an
    // incoming one waits as offering until AnswerCall or PhoneAnswer takes it.
    call->state = outgoing ? LINECALLSTATE_CONNECTED : LINECALLSTATE_OFFERING;
    call->number = number;
    state.calls.push_back(call);
    device.LogAs("person", kind, comm::CallFields(*call) + " line=" + std::to_string(line) + " media=" + media);
}

}  // namespace

namespace comm {

// The first use after a boot starts an empty state and reads the lines again, so calls do not
// outlive a restart.
TelephonyState& Telephony(Device& device) {
    if (!device.telephony || device.telephony->bootCount != device.bootCount) {
        device.telephony = std::make_shared<TelephonyState>();
        device.telephony->bootCount = device.bootCount;
        ReadLines(device, *device.telephony);
    }
    return *device.telephony;
}

std::string CallFields(const TelephonyCall& call) {
    return "call=" + std::to_string(call.id) + " number=" + Quote(call.number);
}

// Takes the call off the list and then marks it idle, which other holders of the pointer can still
// see. Pass a pointer of your own, as both callers here do: a reference to the list's own element
// would be changed by the erase.
void EndCallOf(Device& device, const std::shared_ptr<TelephonyCall>& call) {
    auto& calls = Telephony(device).calls;
    calls.erase(std::remove(calls.begin(), calls.end(), call), calls.end());
    call->state = LINECALLSTATE_IDLE;
}

bool PhoneHangUp(Device& device) {
    auto& calls = Telephony(device).calls;
    if (calls.empty()) return false;
    // Starts with the newest call, but the loop lets the last connected one win. With calls 1 and
    // 2 connected and 3 offering, call 2 is hung up; with none connected, the newest goes.
    std::shared_ptr<TelephonyCall> call = calls.back();
    for (auto& candidate : calls)
        if (candidate->state == LINECALLSTATE_CONNECTED) call = candidate;
    device.Log("phone-hangup", CallFields(*call));
    EndCallOf(device, call);
    return true;
}

// Takes the oldest offering call. Calls already connected stay connected; none is put on hold or
// ended.
bool PhoneAnswer(Device& device) {
    for (auto& call : Telephony(device).calls)
        if (call->state == LINECALLSTATE_OFFERING) {
            call->state = LINECALLSTATE_CONNECTED;
            device.Log("phone-answer", CallFields(*call));
            return true;
        }
    return false;
}

}  // namespace comm

// ---- the scripted person ----

void Device::PlaceCall(const std::wstring& number) {
    NewCall(*this, "call-place", number, LINEMEDIAMODE_INTERACTIVEVOICE, true);
    scheduler.RunReady();
}

void Device::PlaceDataCall(const std::wstring& number) {
    NewCall(*this, "call-place", number, LINEMEDIAMODE_DATAMODEM, true);
    scheduler.RunReady();
}

void Device::ReceiveCall(const std::wstring& number) {
    NewCall(*this, "call-receive", number, LINEMEDIAMODE_INTERACTIVEVOICE, false);
    scheduler.RunReady();
}

void Device::AnswerCall() {
    // The oldest offering call is answered. With none, a "call=none" line is written and the
    // scheduler is not run.
    for (auto& call : comm::Telephony(*this).calls)
        if (call->state == LINECALLSTATE_OFFERING) {
            call->state = LINECALLSTATE_CONNECTED;
            LogAs("person", "call-answer", comm::CallFields(*call));
            scheduler.RunReady();
            return;
        }
    LogAs("person", "call-answer", "call=none");
}

void Device::EndCall() {
    auto& calls = comm::Telephony(*this).calls;
    if (calls.empty()) {
        LogAs("person", "call-end", "call=none");
        return;
    }
    // The person ends the oldest call in whatever state it is, unlike PhoneHangUp, which prefers a
    // connected one. The copied pointer keeps the call alive once it leaves the list.
    std::shared_ptr<TelephonyCall> call = calls.front();
    LogAs("person", "call-end", comm::CallFields(*call));
    comm::EndCallOf(*this, call);
    scheduler.RunReady();
}

// Being const, this does not build the state: before the first use after a boot it answers 0.
// Offering calls count as well as connected ones.
int Device::ActiveCalls() const {
    if (!telephony || telephony->bootCount != bootCount) return 0;
    return static_cast<int>(telephony->calls.size());
}

}  // namespace sim
