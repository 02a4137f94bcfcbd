/*
 * Makes chosen calls fail and cuts the storage's power on demand. Fire walks the list that Add
 * fills, while Reach spends the byte budget set by CutPowerAfter; both journal through the current
 * device and skip the journal when there is none.
 */
#include "sim/Faults.h"

#include <algorithm>
#include <cctype>

#include "sim/Device.h"

namespace sim {

namespace {
bool SameText(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}
}  // namespace

void Faults::Add(std::string call, std::string subject, int count) {
    faults_.push_back(Fault{std::move(call), std::move(subject), count});
}

void Faults::Clear() {
    faults_.clear();
    RestorePower();
}

bool Faults::Fire(std::string_view call, std::string_view subject) {
    // The first matching fault in the order of Add answers, and one call uses up one count. A
    // spent fault stays in the list at 0 and is passed over; -1 is not counted down.
    for (Fault& fault : faults_) {
        if (fault.remaining == 0 || !SameText(fault.call, call)) continue;
        if (fault.subject != "*" && !SameText(fault.subject, subject)) continue;
        if (fault.remaining > 0) --fault.remaining;
        if (Device* device = Device::Current())
            device->Log("fault", std::string(call) + " " + Quote(std::string(subject)));
        return true;
    }
    return false;
}

bool Faults::Fire(std::string_view call, std::wstring_view subject) {
    if (faults_.empty()) return false;
    return Fire(call, std::string_view(Narrow(subject)));
}

void Faults::CutPowerAfter(uint64_t bytes) {
    powerCut_ = true;
    powerLeft_ = bytes;
    powerLossJournaled_ = false;
}

void Faults::RestorePower() {
    powerCut_ = false;
    powerLeft_ = 0;
    powerLossJournaled_ = false;
}

uint64_t Faults::Reach(uint64_t bytes, std::wstring_view subject) {
    // After CutPowerAfter(100), a change of 60 gets 60, and one of 70 gets the last 40 and is
    // journaled; later ones get 0 without a further line. reached_ goes on counting across cuts
    // and Clear.
    uint64_t reaching = powerCut_ ? std::min(bytes, powerLeft_) : bytes;
    if (powerCut_) powerLeft_ -= reaching;
    reached_ += reaching;
    if (reaching < bytes && !powerLossJournaled_) {
        powerLossJournaled_ = true;
        if (Device* device = Device::Current()) device->Log("fault", "power-lost " + Quote(subject));
    }
    return reaching;
}

}  // namespace sim
