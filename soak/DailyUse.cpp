/*
 * Plays a seeded person's days on a simulated phone and checks the outcome against the device and
 * its journal. The order is BootWithService, Start, PlayDay for each day, then Finish. A day
 * consists of bursts and a burst of uses; each use opens with BeginUse, which moves the point from
 * which journal searches begin. inCall_ and generation_ carry over between uses and decide which
 * result is expected. The first failed check stores its text through Fail, and false then travels
 * up to the caller.
 */
#include "soak/DailyUse.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <vector>

#include "config/ControlMessages.h"
#include "emulator/Scenario.h"
#include "sim/Keys.h"

namespace soak {

namespace {

constexpr sim::Ms kSecond = 1000;
constexpr sim::Ms kMinute = 60 * kSecond;
constexpr sim::Ms kHour = 60 * kMinute;
constexpr sim::Ms kDay = 24 * kHour;
// Long enough for any gesture to be decided and its action to have run.
constexpr sim::Ms kSettleMs = 2500;
// The service asks again whether a call is going on once 3 s have passed since
// it last asked; the person waits longer than that after a call begins or ends.
constexpr sim::Ms kCallSettleMs = 4 * kSecond;

constexpr const wchar_t* kFolder = L"\\Program Files\\Morvik\\";
constexpr const wchar_t* kMarker = L"\\Windows\\mark.exe";

// Ends at once: its start, with its arguments, is what the soak looks for.
int MarkerProgram(HINSTANCE, HINSTANCE, LPWSTR, int) { return 0; }

}  // namespace

std::string Tally::Text() const {
    std::ostringstream out;
    out << singles << " single, " << doubles << " double, " << triples << " triple and " << holds
        << " held presses; " << calls << " calls (" << hangUpsByEnd << " hung up with End); " << reloads
        << " reloads; " << clockMoves << " clock moves; " << nights << " nights; " << idleSuspends
        << " idle suspends";
    return out.str();
}

bool BootWithService(sim::Device& device, const std::string& folder, std::string* error) {
    emu::RegisterProductPrograms();
    if (!device.Boot("ppc-phone-wm5", folder, true, error)) return false;
    if (!device.InstallProgram(DailyUse::kProgram, L"Morvik")) {
        *error = "cannot install the service's program file";
        return false;
    }
    return true;
}

// The seed is kept beside the generator so that Fail can print it. Adding or reordering draws
// changes the days a known seed plays.
DailyUse::DailyUse(sim::Device& device, uint32_t seed) : device_(device), seed_(seed), random_(seed) {}

bool DailyUse::Start() {
    sim::Device::RegisterProgram(L"soak-marker", &MarkerProgram);
    BeginUse("start");
    std::ifstream in(MORVIK_LNG_PATH, std::ios::binary);
    std::stringstream language;
    language << in.rdbuf();
    if (!in || language.str().empty()) return Fail(std::string("cannot read the language file ") + MORVIK_LNG_PATH);
    if (!device_.InstallProgram(kMarker, L"soak-marker") ||
        !sim::storage::WriteWholeFile(device_, std::wstring(kFolder) + L"Morvik.lng", language.str()) ||
        !sim::storage::WriteWholeFile(device_, std::wstring(kFolder) + L"Morvik.cfg", Configuration()))
        return Fail("cannot write the service's files");
    service_ = device_.Start(kProgram);
    // It waits for the phone application before it takes its buttons; End is
    // the last of them in the file.
    std::string endTaken = "Morvik.exe hotkey-register ";
    std::string endKey = "key=" + sim::KeyName(VK_TEND);
    // Searches again from the start of the use each time, because lines for other buttons can come
    // before the one for End. Gives up after two simulated minutes.
    bool taken = device_.RunUntil(
        [&] {
            for (size_t line = device_.journal.Find(endTaken, useStart_); line != std::string::npos;
                 line = device_.journal.Find(endTaken, line + 1))
                if (device_.journal.Line(line).find(endKey) != std::string::npos) return true;
            return false;
        },
        2 * kMinute);
    if (!taken) return Fail("the service did not take the End button");
    device_.RunFor(kSecond);
    return ServiceRuns();
}

// Every button and gesture kind: programs on the first application button,
// a keystroke and built-ins on the second, volume up with the call rule,
// End with its hang-up rule.
std::string DailyUse::Configuration() const {
    // The generation goes into each program's arguments, so a service still working from an old
    // file is found out: after one reload it would start g0-app1-single where MarkerRan wants
    // g1-app1-single.
    std::string g = "\\Windows\\mark.exe g" + std::to_string(generation_);
    return "Options 0006\r\n"  // notices, End hangs up
           "VOptions 0001\r\n"  // in a call the volume buttons change the volume
           "Key 40C1 e0001 e0002 e0003 e0004\r\n"
           "Key 40C2 k2043 a000D a0000 a000C\r\n"  // Ctrl+C, the desktop, -, the sound profile
           "Key 0075 e0005 e0006\r\n"
           "Key 0073 e0007\r\n"
           "Exec 0001 " + g + "-app1-single\r\n"
           "Exec 0002 " + g + "-app1-double\r\n"
           "Exec 0003 " + g + "-app1-triple\r\n"
           "Exec 0004 " + g + "-app1-hold\r\n"
           "Exec 0005 " + g + "-volume-single\r\n"
           "Exec 0006 " + g + "-volume-double\r\n"
           "Exec 0007 " + g + "-end\r\n";
}

std::string DailyUse::Marker(const char* what) const { return "g" + std::to_string(generation_) + "-" + what; }

bool DailyUse::PlayDay() {
    // Time counts on across days: day 0 lasts from hour 7 to hour 23, and day 1 begins at hour 31.
    sim::Ms morning = static_cast<sim::Ms>(day_) * kDay + 7 * kHour;
    sim::Ms night = morning + 16 * kHour;
    if (device_.Now() < morning) device_.RunUntil(morning);
    BeginUse("the morning wake-up");
    device_.Wake();
    device_.RunFor(5 * kSecond);
    if (!ServiceRuns()) return false;
    // Bursts at random moments of the day; between them the device is left
    // alone and suspends itself.
    std::vector<sim::Ms> bursts(5 + Pick(10));
    for (sim::Ms& at : bursts) at = Between(morning + kMinute, night - kHour);
    std::sort(bursts.begin(), bursts.end());
    for (sim::Ms at : bursts) {
        if (device_.Now() < at) device_.RunUntil(at);
        if (!Burst()) return false;
    }
    if (device_.Now() < night) device_.RunUntil(night);
    BeginUse("the night");
    if (!WakeIfAsleep()) return false;
    device_.Suspend();
    ++tally_.nights;
    ++day_;
    // Stops at 06:59 of the next day, a minute before its wake-up; day_ has already gone up.
    device_.RunUntil(static_cast<sim::Ms>(day_) * kDay + 7 * kHour - kMinute);
    return true;
}

bool DailyUse::Burst() {
    BeginUse("a wake-up for a burst");
    if (!WakeIfAsleep()) return false;
    for (uint32_t uses = 2 + Pick(10); uses > 0; --uses) {
        if (!Use()) return false;
        device_.RunFor(Between(kSecond, 20 * kSecond));
    }
    // Nobody puts the phone down in the middle of a call.
    return !inCall_ || CallEnds();
}

bool DailyUse::Use() {
    // A long call or a long look at the screen lets the device suspend itself.
    if (!WakeIfAsleep()) return false;
    // The limits are cumulative: out of 100, 35 press the first application button, 20 the second,
    // 15 volume up and 8 End, 12 begin or end a call, 6 reload and 4 move the clock. A roll of 80
    // ends a call if one is going on and begins one otherwise.
    uint32_t roll = Pick(100);
    if (roll < 35) return PressAppOne();
    if (roll < 55) return PressAppTwo();
    if (roll < 70) return PressVolume();
    if (roll < 78) return PressEnd();
    if (roll < 90) return inCall_ ? CallEnds() : CallBegins();
    if (roll < 96) return Reload();
    return MoveClock();
}

// Counts the gesture, plays it and runs the device on, so that callers can check the result on
// return. They call BeginUse first, or older journal lines would count as results of this gesture.
void DailyUse::Play(BYTE key, Gesture gesture) {
    switch (gesture) {
        case kSingle:
            ++tally_.singles;
            device_.Click(key);
            break;
        case kDouble:
            ++tally_.doubles;
            device_.DoubleClick(key);
            break;
        case kTriple:
            ++tally_.triples;
            device_.DoubleClick(key);
            device_.RunFor(100);
            device_.Click(key);
            break;
        case kHold:
            ++tally_.holds;
            device_.Hold(key, Between(900, 3000));
            break;
    }
    device_.RunFor(kSettleMs);
}

bool DailyUse::PressAppOne() {
    // Indexed by Gesture, so the order must follow the enum; the words must also match the Exec
    // lines of Configuration().
    static const char* const kNames[] = {"app1-single", "app1-double", "app1-triple", "app1-hold"};
    Gesture gesture = static_cast<Gesture>(Pick(4));
    BeginUse(kNames[gesture]);
    Play(VK_APP1, gesture);
    return MarkerRan(Marker(kNames[gesture]));
}

bool DailyUse::PressAppTwo() {
    // No triple: the third slot of this button is a0000, which gives no action to look for.
    static const Gesture kGestures[] = {kSingle, kDouble, kHold};
    Gesture gesture = kGestures[Pick(3)];
    if (gesture == kSingle) {
        BeginUse("app2-single: Ctrl+C");
        Play(VK_APP2, gesture);
        return (Logged("Morvik.exe key-inject vk=0x43 down") || Fail("no C went down")) && NoMarkerRan();
    }
    if (gesture == kDouble) {
        BeginUse("app2-double: the desktop");
        Play(VK_APP2, gesture);
        bool desktop = false;
        device_.Call([&] { desktop = GetForegroundWindow() == GetDesktopWindow(); }, L"front.exe");
        return (desktop || Fail("the desktop is not in front")) && NoMarkerRan();
    }
    BeginUse("app2-hold: the sound profile");
    DWORD before = device_.SoundType();
    Play(VK_APP2, gesture);
    DWORD after = device_.SoundType();
    // The hold works as a toggle: vibrate goes to on, and whatever else was set goes to vibrate.
    // That is why before is read ahead of Play.
    DWORD expected = before == SND_SOUNDTYPE_VIBRATE ? SND_SOUNDTYPE_ON : SND_SOUNDTYPE_VIBRATE;
    return (after == expected || Fail("the sound type went from " + std::to_string(before) + " to " +
                                      std::to_string(after))) &&
           NoMarkerRan();
}

// The result depends on inCall_: in a call either gesture must leave a volume line and start no
// marker, as VOptions 0001 asks; outside one the gesture's own marker must run.
bool DailyUse::PressVolume() {
    Gesture gesture = Pick(2) == 0 ? kSingle : kDouble;
    BeginUse(gesture == kSingle ? "volume-single" : "volume-double");
    Play(VK_TVOLUMEUP, gesture);
    if (inCall_)
        return (Logged("shell32.exe volume level=") || Fail("in a call the volume did not change")) && NoMarkerRan();
    return MarkerRan(Marker(gesture == kSingle ? "volume-single" : "volume-double"));
}

bool DailyUse::PressEnd() {
    BeginUse(inCall_ ? "end in a call" : "end");
    Play(VK_TEND, kSingle);
    if (!inCall_) return MarkerRan(Marker("end"));
    ++tally_.hangUpsByEnd;
    // Cleared only after the label and the branch have used it; a burst then does not try to end
    // the same call again.
    inCall_ = false;
    device_.RunFor(kCallSettleMs);
    if (!Logged("Morvik.exe call-drop ") || device_.ActiveCalls() != 0) return Fail("End did not hang up");
    return NoMarkerRan();
}

// Places a call, or lets one ring for 2 to 10 seconds and answers it. Use() comes here only while
// inCall_ is false, so one active call is the right count afterwards.
bool DailyUse::CallBegins() {
    ++tally_.calls;
    if (Pick(2) == 0) {
        BeginUse("a call placed");
        device_.PlaceCall(L"+15550100");
    } else {
        BeginUse("a call received and answered");
        device_.ReceiveCall(L"+15550199");
        device_.RunFor(Between(2 * kSecond, 10 * kSecond));
        device_.AnswerCall();
    }
    inCall_ = true;
    device_.RunFor(kCallSettleMs);
    return device_.ActiveCalls() == 1 || Fail("the call did not begin");
}

// Lets the call go on for a while and then ends it from the far side. The wait afterwards matters:
// without it the service could still treat a following volume press as one in a call.
bool DailyUse::CallEnds() {
    BeginUse("the other side hangs up");
    // Short of the three idle minutes after which the stand-in would suspend
    // the device, which a phone in a call does not do.
    device_.RunFor(Between(10 * kSecond, 150 * kSecond));
    device_.EndCall();
    inCall_ = false;
    device_.RunFor(kCallSettleMs);
    return device_.ActiveCalls() == 0 || Fail("the call did not end");
}

bool DailyUse::Reload() {
    ++tally_.reloads;
    // Raised before Configuration() is called, so that the new file and later Marker() calls carry
    // the same number.
    ++generation_;
    BeginUse("a reload");
    if (!sim::storage::WriteWholeFile(device_, std::wstring(kFolder) + L"Morvik.cfg", Configuration()))
        return Fail("cannot write the configuration");
    PostToService(WM_BTN_RELOAD, L"settings.exe");
    device_.RunFor(kSecond);
    return ServiceRuns();
}

// Summer time, a trip, a correction: the system clock jumps either way.
bool DailyUse::MoveClock() {
    ++tally_.clockMoves;
    BeginUse("a clock move");
    constexpr int64_t kHourMs = static_cast<int64_t>(kHour);
    static const int64_t kMoves[] = {kHourMs, -kHourMs, 9 * kHourMs, -9 * kHourMs, -90 * 1000, 5 * 60 * 1000};
    device_.MoveClock(kMoves[Pick(6)]);
    device_.RunFor(kSecond);
    return ServiceRuns();
}

bool DailyUse::Finish() {
    BeginUse("the last click");
    if (!WakeIfAsleep()) return false;
    if (inCall_ && !CallEnds()) return false;
    // Opened again because CallEnds begins a use of its own, whose lines must not count towards
    // the click.
    BeginUse("the last click");
    Play(VK_APP1, kSingle);
    if (!MarkerRan(Marker("app1-single"))) return false;
    BeginUse("the quit");
    PostToService(WM_BTN_QUIT, L"setup.exe");
    device_.RunFor(5 * kSecond);
    if (device_.Running(service_)) return Fail("the service did not end on quit");
    for (const sim::LeakReport& leak : device_.Leaks())
        if (leak.Any()) return Fail(leak.process + " left something behind");
    if (device_.Unmodelled() != 0) return Fail("the device met a call it does not model");
    return true;
}

// Posts without waiting; the callers then run the device on so that the service can act. A missing
// window is passed over here and shows up later: Finish finds the service still running, and after
// Reload the next marker would carry the old generation.
void DailyUse::PostToService(UINT message, const wchar_t* sender) {
    device_.Call(
        [message] {
            HWND window = FindWindowW(L"MorvikWndClass", L"Morvik Window");
            if (window != nullptr) PostMessageW(window, message, 0, 0);
        },
        sender);
}

// Counts the sleep it finds as an idle suspend. The night's sleep is not counted, because PlayDay
// calls Wake() itself in the morning.
bool DailyUse::WakeIfAsleep() {
    if (device_.Asleep()) {
        ++tally_.idleSuspends;
        device_.Wake();
        device_.RunFor(2 * kSecond);
    }
    return ServiceRuns();
}

bool DailyUse::ServiceRuns() {
    if (!device_.Running(service_)) return Fail("the service is no longer running");
    if (device_.OpenMessageBoxes() > 0) return Fail("a message box is open");
    if (device_.Unmodelled() != 0) return Fail("the device met a call it does not model");
    return true;
}

void DailyUse::BeginUse(const char* what) {
    use_ = what;
    // Nothing before the use in hand is looked at again.
    useStart_ = device_.journal.Size();
    device_.journal.KeepFrom(useStart_);
}

bool DailyUse::Logged(const std::string& text) const {
    return device_.journal.Find(text, useStart_) != std::string::npos;
}

// Walks through the marker's starts in this use. The quotes in wanted make the whole argument text
// match, so a longer one does not pass. right holds the verdict on the last start seen, which is
// enough because it counts only when runs is 1.
bool DailyUse::MarkerRan(const std::string& name) {
    std::string wanted = "args=\"" + name + "\"";
    int runs = 0;
    bool right = false;
    for (size_t line = device_.journal.Find("process-start mark.exe ", useStart_); line != std::string::npos;
         line = device_.journal.Find("process-start mark.exe ", line + 1)) {
        ++runs;
        right = device_.journal.Line(line).find(wanted) != std::string::npos;
    }
    if (runs == 1 && right) return true;
    return Fail("expected one start of the marker " + name + ", saw " + std::to_string(runs));
}

bool DailyUse::NoMarkerRan() { return !Logged("process-start mark.exe ") || Fail("a marker ran"); }

// Keeps the first failure and drops later ones, but returns false each time, so that a check can
// end with it. An example of the clock: 27005000 ms into the day prints as 07:30:05.
bool DailyUse::Fail(const std::string& what) {
    if (!failure_.empty()) return false;
    char clock[32];
    sim::Ms inDay = device_.Now() % kDay;
    std::snprintf(clock, sizeof clock, "%02llu:%02llu:%02llu", static_cast<unsigned long long>(inDay / kHour),
                  static_cast<unsigned long long>(inDay / kMinute % 60),
                  static_cast<unsigned long long>(inDay / kSecond % 60));
    failure_ = "seed " + std::to_string(seed_) + ", day " + std::to_string(day_ + 1) + " at " + clock + ", " + use_ +
               ": " + what + "\nthe journal of that use:\n" + device_.journal.Text(useStart_);
    return false;
}

}  // namespace soak
