// Faults on demand: a test or a profile makes chosen calls fail. A fault names
// the call ("CreateFileW") and a subject the call matches against (a device
// path, a registry key path, a library name, "coredll.dll!UnregisterFunc1",
// a hot key "vk=0x73"); the subject "*" matches anything. Matching ignores
// case. A fault fires `count` times (-1: always) and is journaled when it does.
//
// A power cut is the other kind: the device loses power after a given number
// of further bytes reach storage (platform/storage/README.md says what counts).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

class Faults {
public:
    void Add(std::string call, std::string subject, int count = -1);
    // No more faults, and the power is back.
    void Clear();
    // True when a fault for this call and subject fires now.
    bool Fire(std::string_view call, std::string_view subject);
    bool Fire(std::string_view call, std::wstring_view subject);

    // The power goes after `bytes` more bytes reach storage (0: at once);
    // from then on nothing reaches storage until RestorePower.
    void CutPowerAfter(uint64_t bytes);
    void RestorePower();
    bool PowerLost() const { return powerCut_ && powerLeft_ == 0; }
    // Asked by the storage before a change: how many of `bytes` reach storage
    // before the power goes (all of them when no cut is set). The loss is
    // journaled once, with the subject of the change it cut.
    uint64_t Reach(uint64_t bytes, std::wstring_view subject);
    // Everything that reached storage since the device booted, counted as Reach counts.
    uint64_t BytesReached() const { return reached_; }

private:
    struct Fault {
        std::string call;
        std::string subject;
        int remaining;
    };
    std::vector<Fault> faults_;
    bool powerCut_ = false;
    bool powerLossJournaled_ = false;
    uint64_t powerLeft_ = 0;
    uint64_t reached_ = 0;
};

}  // namespace sim
