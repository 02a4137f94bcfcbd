// Days of ordinary use of a phone with the service on it, played by a seeded
// person: bursts of presses of every kind during the day, calls placed,
// received and ended, the configuration reloaded, the clock moved, the device
// left to suspend itself and put to sleep at night. Each use is checked as it
// happens (the action of the gesture ran, and nothing else did), and only the
// journal lines of the use in hand are kept, so a year of use holds no more
// memory than a day.
#pragma once

#include <cstdint>
#include <random>
#include <string>

#include "sim/Device.h"

namespace soak {

// What the person did, added up over the run.
struct Tally {
    long singles = 0, doubles = 0, triples = 0, holds = 0;
    long calls = 0, hangUpsByEnd = 0, reloads = 0, clockMoves = 0, nights = 0, idleSuspends = 0;
    std::string Text() const;
};

class DailyUse {
public:
    // The service's program file; the device is booted, with that file installed.
    static constexpr const wchar_t* kProgram = L"\\Program Files\\Morvik\\Morvik.exe";

    DailyUse(sim::Device& device, uint32_t seed);

    // Writes the language file and the first configuration and starts the service.
    bool Start();
    // Plays one day from the morning wake-up to the next morning; false at
    // the first use that went wrong, with Failure() saying what and where.
    bool PlayDay();
    // The end of the run: a click still runs its action, and a quit ends the
    // service with nothing left behind by any program and no unmodelled call.
    bool Finish();

    const std::string& Failure() const { return failure_; }
    const Tally& Counts() const { return tally_; }
    int Day() const { return day_; }

private:
    enum Gesture { kSingle, kDouble, kTriple, kHold };

    bool Burst();
    bool Use();
    bool PressAppOne();
    bool PressAppTwo();
    bool PressVolume();
    bool PressEnd();
    bool CallBegins();
    bool CallEnds();
    bool Reload();
    bool MoveClock();

    // Plays the gesture on the button and lets the service decide.
    void Play(BYTE key, Gesture gesture);
    // The marker program started since the use began with exactly these
    // arguments, and no other marker.
    bool MarkerRan(const std::string& name);
    bool NoMarkerRan();
    bool Logged(const std::string& text) const;
    // The configuration of the current generation, whose markers carry it.
    std::string Configuration() const;
    std::string Marker(const char* what) const;
    // Posts a control message to the service's window, as the program named would.
    void PostToService(UINT message, const wchar_t* sender);
    bool WakeIfAsleep();
    bool Fail(const std::string& what);
    bool ServiceRuns();
    void BeginUse(const char* what);
    uint32_t Pick(uint32_t count) { return static_cast<uint32_t>(random_() % count); }
    sim::Ms Between(sim::Ms low, sim::Ms high) { return low + random_() % (high - low + 1); }

    sim::Device& device_;
    uint32_t seed_;
    std::mt19937 random_;
    Tally tally_;
    int day_ = 0;
    int generation_ = 0;
    DWORD service_ = 0;
    bool inCall_ = false;
    const char* use_ = "start";
    size_t useStart_ = 0;  // first journal line of the use in hand
    std::string failure_;
};

// Boots a Pocket PC phone in the folder and installs the service by hand.
bool BootWithService(sim::Device& device, const std::string& folder, std::string* error);

}  // namespace soak
