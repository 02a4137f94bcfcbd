#include "sim/Faults.h"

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

bool Faults::Fire(std::string_view call, std::string_view subject) {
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

}  // namespace sim
